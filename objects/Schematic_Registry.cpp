/*
 * Keeps two maps from network id to an owned renderable, one for group symbols and one for object
 * schematics, plus a stack of groups being drawn. Both setters go through Store, which replaces,
 * deletes and shows or hides. The stack only borrows its pointers, so whatever deletes a
 * renderable also has to take it out of the open groups.
 */
#include "objects/Schematic_Registry.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "objects/Schematic.h"
#include "terrain/Client_Landscape.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

#include <algorithm>

namespace {

// Top_Group returns a reference, so the empty result needs an object that outlives the call.
const std::vector<Schematic_Registry::Group_Entry> NO_GROUP;

}  // namespace

Schematic_Registry::~Schematic_Registry() { Delete_All_Schematics(); }

void Schematic_Registry::Store(Entry_Map &map, Client_Side_Object &object, Renderable *const renderable) {
  Entry &entry = map[object.Network_Id()];
  // Registering the same renderable again must not delete it. Registering null deletes the old one
  // but keeps the entry, which still counts.
  if (entry.renderable != nullptr && entry.renderable != renderable) {
    // The replaced one may still be listed in a group being drawn.
    for (std::vector<Group_Entry> &group : groups) {
      std::erase_if(group, [&](const Group_Entry &member) { return member.renderable == entry.renderable; });
    }
    delete entry.renderable;
  }
  entry = {&object, renderable};
  if (renderable != nullptr) {
    Show_Or_Hide(*renderable);
  }
}

// Does nothing if the renderable is already where the flag wants it, so it can be repeated freely.
void Schematic_Registry::Show_Or_Hide(Renderable &renderable) const {
  Scene_manager *const scene = Client_Landscape::Scene();
  if (shown) {
    if (renderable.Parent() == nullptr && scene != nullptr) {
      scene->Add_Renderable(renderable);
    }
  } else if (Hierarchy *const holder = renderable.Parent()) {
    holder->remove_child(&renderable);
    renderable.on_removed_from_scene();
  }
}

void Schematic_Registry::Set_Group_Schematic(Client_Side_Object &object, Renderable *const renderable) {
  Store(groupSchematics, object, renderable);
  // Runs after Store, which has by then removed the replaced symbol from the open groups.
  if (!groups.empty() && renderable != nullptr) {
    groups.back().push_back({&object, renderable});
  }
}

void Schematic_Registry::Set_Object_Schematic(Client_Side_Object &object, Renderable *const renderable) {
  Store(objectSchematics, object, renderable);
}

void Schematic_Registry::Delete_All(Entry_Map &map) {
  // The map is emptied first, so it never holds deleted pointers while the loop runs.
  Entry_Map held = std::move(map);
  map.clear();
  for (auto &[id, entry] : held) {
    delete entry.renderable;
  }
}

// Groups being drawn would list deleted renderables; they are emptied, but
// stay open for their drawers to drop.
void Schematic_Registry::Delete_All_Schematics() {
  Delete_All(groupSchematics);
  Delete_All(objectSchematics);
  for (std::vector<Group_Entry> &group : groups) {
    group.clear();
  }
}

Renderable *Schematic_Registry::Find_Schematic(const int32_t networkId) const {
  const Client *const client = Client::Instance();
  // An entry can outlast its client object; asking the client first hides such leftovers.
  if (client == nullptr || client->Find_Object(networkId) == nullptr) {
    return nullptr;
  }
  const auto entry = objectSchematics.find(networkId);
  return entry != objectSchematics.end() ? entry->second.renderable : nullptr;
}

void Schematic_Registry::Push_Group() { groups.emplace_back(); }

void Schematic_Registry::Drop_Group() {
  if (!groups.empty()) {
    groups.pop_back();
  }
}

bool Schematic_Registry::Group_Centre(Vec3<float> &position, float &height) const {
  if (groups.empty() || groups.back().empty()) {
    return false;
  }
  Vec3<float> sum = {0.0f, 0.0f, 0.0f};
  // Starting at 0 means heights of -3 and -1 give 0. Heights of 2 and 6 give a greatest height of
  // 6 and a mean y of 4.
  float highest = 0.0f;
  for (const Group_Entry &member : groups.back()) {
    const Vec3<float> &place = member.renderable->position;
    sum = {sum.x + place.x, sum.y + place.y, sum.z + place.z};
    highest = std::max(highest, place.y);
  }
  const float count = static_cast<float>(groups.back().size());
  position = {sum.x / count, sum.y / count, sum.z / count};
  height = highest;
  return true;
}

const std::vector<Schematic_Registry::Group_Entry> &Schematic_Registry::Top_Group() const {
  return groups.empty() ? NO_GROUP : groups.back();
}

void Schematic_Registry::Set_Shown(const bool on) {
  shown = on;
  // What is already registered is moved in or out of the scene at once; later registrations follow
  // the flag in Store.
  for (const Entry_Map *const map : {&groupSchematics, &objectSchematics}) {
    for (const auto &[id, entry] : *map) {
      if (entry.renderable != nullptr) {
        Show_Or_Hide(*entry.renderable);
      }
    }
  }
}
