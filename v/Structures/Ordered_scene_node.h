#pragma once

#include "v/Structures/Scene_node.h"

#include <cstddef>
#include <map>

struct Mesh_handle;

// Keeps renderables that share a mesh next to each other among its children,
// and groups with like materials near each other, so that one walk over the
// children changes material state rarely. The first renderable added with a
// mesh stands for its group until it is removed.
class Ordered_scene_node : public Scene_node {
 public:
  using Scene_node::Scene_node;
  ~Ordered_scene_node() override;

  void add_child(Hierarchy *child) override;
  void remove_child(Hierarchy *child) override;

  size_t Group_Count() const { return groups.size(); }

 private:
  // Groups are ordered by the mesh's load serial so that the order of the
  // children does not depend on where meshes were allocated.
  struct Key_order {
    bool operator()(const Mesh_handle *a, const Mesh_handle *b) const;
  };
  using Group_map = std::map<const Mesh_handle *, Child_list::iterator, Key_order>;

  // Null for a node that is not a renderable or has no mesh.
  static const Mesh_handle *Mesh_Key(const Hierarchy *child);
  Child_list::iterator Closest_Group(const Mesh_handle *key);

  Group_map groups;
  std::map<const Hierarchy *, Group_map::iterator> representatives;
};
