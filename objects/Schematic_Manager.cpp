/*
 * Owns a set of overlay renderables, ordered by creation serial, and deletes them together. Adding
 * one also brings its place in the scene into line with the shown flag.
 */
#include "objects/Schematic_Manager.h"

#include "objects/Schematic.h"
#include "terrain/Client_Landscape.h"
#include "v/Structures/Scene_manager.h"

Schematic_Manager::~Schematic_Manager() { Clear(); }

void Schematic_Manager::Add(Renderable *const renderable) {
  if (renderable == nullptr) {
    return;
  }
  // Adding the same renderable again leaves the set unchanged, so it is deleted only once.
  renderables.insert(renderable);
  Scene_manager *const scene = Client_Landscape::Scene();
  if (shown) {
    if (renderable->Parent() == nullptr && scene != nullptr) {
      scene->Add_Renderable(*renderable);
    }
  } else if (renderable->Parent() != nullptr) {
    if (scene != nullptr) {
      scene->Remove_Renderable(*renderable);
    } else {
      renderable->Parent()->remove_child(renderable);
    }
  }
}

Schematic *Schematic_Manager::Find(const Client_Side_Object *const object) const {
  for (Renderable *const renderable : renderables) {
    auto *const schematic = dynamic_cast<Schematic *>(renderable);
    if (schematic != nullptr && schematic->Represented_Object() == object) {
      return schematic;
    }
  }
  return nullptr;
}

// The lookup reads the renderable's creation serial, so it must still be alive here.
void Schematic_Manager::Remove(Renderable *const renderable) { renderables.erase(renderable); }

void Schematic_Manager::Clear() {
  // The set is emptied before the deletions, so no member points to a deleted renderable
  // meanwhile.
  const std::set<Renderable *, By_Creation> held = std::move(renderables);
  renderables.clear();
  for (Renderable *const renderable : held) {
    delete renderable;
  }
}
