#pragma once

#include <cstdint>
#include <list>

// A node of the engine's drawing tree: a parent and an ordered list of
// children. A node owns its children: deleting it deletes its subtree, unless
// a subclass takes a child out first. A node hangs under one parent at most;
// callers remove it from the old parent before adding it to another.
class Hierarchy {
 public:
  using Child_list = std::list<Hierarchy *>;

  // What the node is, for parents that treat some children alike.
  enum Kind : uint32_t { PLAIN = 0, RENDERABLE = 1 };

  explicit Hierarchy(Kind kind = PLAIN) : kind(kind) {}
  // Leaves its parent, then deletes its children.
  virtual ~Hierarchy();
  Hierarchy(const Hierarchy &) = delete;
  Hierarchy &operator=(const Hierarchy &) = delete;

  // Takes the child over, in front of the first child.
  virtual void add_child(Hierarchy *child);
  // Hands the child back to the caller, detached.
  virtual void remove_child(Hierarchy *child);
  virtual void set_parent(Hierarchy *newParent) { parent = newParent; }

  Kind Get_Kind() const { return kind; }
  Hierarchy *Parent() const { return parent; }
  const Child_list &Children() const { return children; }
  // The sibling after this node, or null when it is the last or detached.
  Hierarchy *Next_Sibling() const;
  void Delete_Children();

 protected:
  // Links the child into the list before the place and takes it over.
  void Insert_Child(Child_list::iterator place, Hierarchy *child);
  // Unlinks the child; nothing for a node that is not one of ours.
  void Unlink_Child(Hierarchy *child);
  Child_list::iterator End_Of_Children() { return children.end(); }
  // The child's entry in this node's list; valid while it hangs here.
  static Child_list::iterator Entry_Of(const Hierarchy *child) { return child->entry; }

 private:
  const Kind kind;
  Hierarchy *parent = nullptr;
  Child_list::iterator entry;
  Child_list children;
};
