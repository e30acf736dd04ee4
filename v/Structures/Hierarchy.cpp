/*
 * Keeps the links between parents and children and deletes whole subtrees. Each child stores its
 * own list iterator, so unlinking and finding the next sibling need no search. That iterator is
 * valid only while the child is linked.
 */
#include "v/Structures/Hierarchy.h"

Hierarchy::~Hierarchy() {
  if (parent != nullptr) {
    parent->remove_child(this);
  }
  Delete_Children();
}

void Hierarchy::add_child(Hierarchy *const child) { Insert_Child(children.begin(), child); }

void Hierarchy::remove_child(Hierarchy *const child) {
  if (child == nullptr || child->parent != this) {
    return;
  }
  // Unlink first: Unlink_Child checks the parent pointer, which the next call clears.
  Unlink_Child(child);
  child->set_parent(nullptr);
}

void Hierarchy::Insert_Child(const Child_list::iterator place, Hierarchy *const child) {
  child->entry = children.insert(place, child);
  child->set_parent(this);
}

void Hierarchy::Unlink_Child(Hierarchy *const child) {
  if (child->parent == this) {
    children.erase(child->entry);
    child->entry = Child_list::iterator();
  }
}

Hierarchy *Hierarchy::Next_Sibling() const {
  if (parent == nullptr) {
    return nullptr;
  }
  const auto next = std::next(entry);
  return next == parent->children.end() ? nullptr : *next;
}

void Hierarchy::Delete_Children() {
  // Each child's destructor takes it out of the list.
  while (!children.empty()) {
    Hierarchy *const child = children.front();
    // An entry that now names another parent is dropped without deleting it, since that node is
    // not owned here.
    if (child->parent != this) {
      children.pop_front();
      continue;
    }
    delete child;
  }
}
