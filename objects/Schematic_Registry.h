#pragma once

#include "core/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class Client_Side_Object;
class Renderable;

// One player's strategic overlay on the client: the symbol of each of its
// groups (the player, villages, cities, armies, formations) and the arrows
// joining a group's symbol to its members. It owns every renderable
// registered; a second one registered for an object deletes the first. The
// player rebuilds it by deleting everything and asking its groups to
// register again.
//
// A group draws itself by pushing a group, letting its members register
// (nested groups under their own pushed group), taking the centre of what
// they registered, placing its own symbol above it with an arrow to each,
// dropping the group and registering its symbol as a group schematic, which
// joins the enclosing group.
class Schematic_Registry {
 public:
  // What a group gathered: the object each symbol was registered under, and
  // the symbol.
  struct Group_Entry {
    Client_Side_Object *object;
    Renderable *renderable;
  };

  Schematic_Registry() = default;
  ~Schematic_Registry();
  Schematic_Registry(const Schematic_Registry &) = delete;
  Schematic_Registry &operator=(const Schematic_Registry &) = delete;

  // Takes the renderable over as the object's group symbol and adds it to
  // the group being drawn, if any.
  void Set_Group_Schematic(Client_Side_Object &object, Renderable *renderable);
  // Takes the renderable over as what stands for the object (an arrow to it).
  void Set_Object_Schematic(Client_Side_Object &object, Renderable *renderable);
  // Deletes every registered renderable; groups being drawn are kept.
  void Delete_All_Schematics();
  // What stands for the client object of that network id; null when the
  // client holds no such object or none is registered. The caller may
  // change it (its colour, say).
  Renderable *Find_Schematic(int32_t networkId) const;

  void Push_Group();
  // The group's symbols stay registered. Nothing happens without a group.
  void Drop_Group();
  // The mean place of the top group's symbols, and the greatest of their
  // heights and 0. False (nothing written) when no group is open or the top
  // one is empty.
  bool Group_Centre(Vec3<float> &position, float &height) const;
  // The symbols of the group being drawn, in the order registered; empty
  // without a group.
  const std::vector<Group_Entry> &Top_Group() const;

  // Registered renderables are in the client's scene while shown.
  bool Shown() const { return shown; }
  void Set_Shown(bool on);
  size_t Group_Schematic_Count() const { return groupSchematics.size(); }
  size_t Object_Schematic_Count() const { return objectSchematics.size(); }

 private:
  struct Entry {
    Client_Side_Object *object;
    Renderable *renderable;
  };
  // By network id, so that the overlay is built in the same order in every
  // run.
  using Entry_Map = std::map<int32_t, Entry>;

  void Store(Entry_Map &map, Client_Side_Object &object, Renderable *renderable);
  void Show_Or_Hide(Renderable &renderable) const;
  static void Delete_All(Entry_Map &map);

  Entry_Map groupSchematics;
  Entry_Map objectSchematics;
  std::vector<std::vector<Group_Entry>> groups;
  bool shown = true;
};
