#pragma once

#include "gameset/Well_Known_Item_Ids.h"

#include <functional>
#include <string>

class Client_Side_Object;

// What the information panel and the overlay numbers read of the object the
// player looks at: its sort, its blueprint's name, and item values of its
// own and of its player (0 for an item it does not bear). A formation
// stands for its first member.
struct Shown_Object {
  enum Kind { NONE, CHARACTER, BUILDING, CONTAINER };
  using Items = std::function<float(Well_Known_Item_Ids::Item)>;

  Kind kind = NONE;
  std::string name;
  Items items;
  Items playerItems;
  // What a worker carries of "Food", "Wood", "Gold" and "Stone": the item
  // "Carried " and that name where the game set declares one, else the
  // item itself. Empty: the items themselves.
  Items carried;

  float Item(const Well_Known_Item_Ids::Item item) const { return items ? items(item) : 0.0f; }
  float Player_Item(const Well_Known_Item_Ids::Item item) const { return playerItems ? playerItems(item) : 0.0f; }
  float Carried(const Well_Known_Item_Ids::Item item) const { return carried ? carried(item) : Item(item); }
  bool Flag(const Well_Known_Item_Ids::Item item) const { return Item(item) != 0.0f; }
  bool Is(const Kind sort) const { return kind == sort; }

  // NONE for null, an empty formation or an object of no other sort.
  static Shown_Object Of(Client_Side_Object *object);
};
