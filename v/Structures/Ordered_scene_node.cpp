/*
 * Picks where each child goes by its mesh. groups maps a mesh to the list position of one child
 * standing for it, and representatives maps that child back to its groups entry, so the two maps
 * must change together. Children without a mesh key bypass both.
 */
#include "v/Structures/Ordered_scene_node.h"

#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Renderable.h"

#include <limits>

// Equal serials fall back to the address, so two distinct handles never collapse into one group.
bool Ordered_scene_node::Key_order::operator()(const Mesh_handle *a, const Mesh_handle *b) const {
  return a->serial != b->serial ? a->serial < b->serial : a < b;
}

Ordered_scene_node::~Ordered_scene_node() {
  representatives.clear();
  groups.clear();
}

const Mesh_handle *Ordered_scene_node::Mesh_Key(const Hierarchy *const child) {
  if (child == nullptr || child->Get_Kind() != RENDERABLE) {
    return nullptr;
  }
  return static_cast<const Renderable *>(child)->Mesh_Key();
}

Hierarchy::Child_list::iterator Ordered_scene_node::Closest_Group(const Mesh_handle *const key) {
  uint32_t best = std::numeric_limits<uint32_t>::max();
  auto place = groups.end();
  for (auto group = groups.begin(); group != groups.end(); ++group) {
    const uint32_t distance = key->mesh->Material_Distance(*group->first->mesh);
    // Strictly less, so on a tie the group earliest in key order wins.
    if (distance < best) {
      best = distance;
      place = group;
      if (distance == 0) {
        break;
      }
    }
  }
  // The first group goes to the end of the list, after the plain nodes.
  return place == groups.end() ? End_Of_Children() : place->second;
}

void Ordered_scene_node::add_child(Hierarchy *const child) {
  const Mesh_handle *const key = Mesh_Key(child);
  if (key == nullptr) {
    Scene_node::add_child(child);
    return;
  }
  const auto group = groups.find(key);
  if (group != groups.end()) {
    Insert_Child(group->second, child);
    return;
  }
  Insert_Child(Closest_Group(key), child);
  representatives[child] = groups.emplace(key, Entry_Of(child)).first;
}

// Only a representative touches the maps. The next sibling is read before the base class unlinks
// the child, and takes over the group if it has the same mesh.
void Ordered_scene_node::remove_child(Hierarchy *const child) {
  const auto represented = representatives.find(child);
  if (represented != representatives.end()) {
    const Mesh_handle *const key = represented->second->first;
    Hierarchy *const next = child->Next_Sibling();
    // This uses the iterator stored in represented, so it must come before that entry is erased.
    groups.erase(represented->second);
    representatives.erase(represented);
    if (next != nullptr && Mesh_Key(next) == key) {
      representatives[next] = groups.emplace(key, Entry_Of(next)).first;
    }
  }
  Scene_node::remove_child(child);
}
