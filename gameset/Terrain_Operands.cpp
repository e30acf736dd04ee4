/*
 * Answers questions about ground and movement as numbers for equations. The constructor reads the
 * finders a and b that the question needs, and Evaluate_Server or Evaluate_Client later runs them
 * from the context object. Traverse, Tile_Item and Water are templates shared by both sides;
 * overloads chosen by the object's type supply the matching tile grid and passability test. A
 * missing object, place or tile gives 0.
 */
#include "gameset/Terrain_Operands.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Object_Places.h"
#include "gameset/Operand_Sides.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_Tile.h"
#include "terrain/Landscape_Tile_Grid.h"
#include "terrain/Server_Landscape.h"

#include <cmath>

namespace {


// The unnamed parameter only selects the overload, so that a template reaches the landscape of its
// own side.
Landscape_Tile_Grid *Grid_Of(Server_Side_Object &) { return Server_Landscape::Current(); }
Landscape_Tile_Grid *Grid_Of(Client_Side_Object &) { return Client_Landscape::Current(); }

// The part arrives as an untyped pointer, so the cast is unchecked: the flag must name the side
// the part really belongs to.
__attribute__((no_sanitize("vptr"))) const Manifestor_Blueprint *Blueprint_Of(void *const part, const bool client) {
  return client ? static_cast<Client_Manifestation *>(part)->Blueprint()
                : static_cast<Server_Manifestation *>(part)->Blueprint();
}

// The blueprint of a character; null for any other object.
template <typename Object>
const Character_Blueprint *Character_Of(Object &object) {
  // The manifestation is fetched only for an object that answers as a character; the cast then
  // gives null if its blueprint is of another kind.
  void *const part = Answers(object, Object_Interface::CHARACTER) ? Part_Of(object, Object_Interface::MANIFESTATION)
                                                                  : nullptr;
  return part == nullptr ? nullptr
                         : dynamic_cast<const Character_Blueprint *>(
                               Blueprint_Of(part, std::is_same_v<Object, Client_Side_Object>));
}

bool Can_Stand(const Character_Blueprint &character, const Landscape_Tile &tile, Server_Side_Object &) {
  return character.Can_Traverse_Server_Tile(tile);
}
bool Can_Stand(const Character_Blueprint &character, const Landscape_Tile &tile, Client_Side_Object &) {
  return character.Can_Traverse_Client_Tile(tile);
}

}  // namespace

Terrain_Operand::Terrain_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, const Question question)
    : Game_Operand(equation), question(question) {
  Pass_Word(parser);
  // The item name stands before the finder in the text, so it has to be read first.
  if (question == Question::TILE_ITEM) {
    if (Reading()) {
      item = Item_Declaration_Registry::Parse_Item_Index(parser);
      if (item < 0) {
        Fail();
      }
    }
    a = Read_Finder(parser);
    return;
  }
  a = Read_Finder(parser);
  // For the other questions b stays null, and their evaluation must not use it.
  if (question == Question::ACCESSIBLE || question == Question::TRAVERSE ||
      question == Question::TRAVERSE_NEIGHBOURING) {
    b = Read_Finder(parser);
  }
}

float Terrain_Operand::Evaluate_Server(Server_Side_Object &context) {
  switch (question) {
    case Question::ACCESSIBLE: {
      Vec3<float> from{};
      Vec3<float> to{};
      if (!a->Average_Position_Server(context, from) || !b->Average_Position_Server(context, to)) {
        return 0.0f;
      }
      Finder_Role_Sources &sources = Finder_Role_Sources::Current();
      // Two places in region 3 give 1; one in region 3 and one in region 4 give 0.
      return sources.Region_At(from.x, from.z) == sources.Region_At(to.x, to.z) ? 1.0f : 0.0f;
    }
    case Question::TRAVERSE:
    case Question::TRAVERSE_NEIGHBOURING:
      return Traverse(context);
    case Question::TILE_ITEM:
      return Tile_Item(context);
    case Question::WATER:
      return Water(context);
    case Question::SPEED: {
      Server_Side_Object *const object = First_Found(*a, context);
      const Character_Blueprint *const character = object != nullptr ? Character_Of(*object) : nullptr;
      return character != nullptr ? character->Get_Movement_Speed(*object) : 0.0f;
    }
  }
  return 0.0f;
}

float Terrain_Operand::Evaluate_Client(Client_Side_Object &context) {
  switch (question) {
    case Question::ACCESSIBLE:
      // Regions are compared on the server only; here the finders are not even run.
      return 0.0f;
    case Question::TRAVERSE:
    case Question::TRAVERSE_NEIGHBOURING:
      return Traverse(context);
    case Question::TILE_ITEM:
      return Tile_Item(context);
    case Question::WATER:
      return Water(context);
    case Question::SPEED: {
      Client_Side_Object *const object = First_Found(*a, context);
      const Character_Blueprint *const character = object != nullptr ? Character_Of(*object) : nullptr;
      return character != nullptr ? character->Get_Movement_Speed_Client(*object) : 0.0f;
    }
  }
  return 0.0f;
}

// The place comes first in the text (a) and the characters second (b).
template <typename Object>
float Terrain_Operand::Traverse(Object &context) const {
  Vec3<float> place{};
  if (!Average_Position(*a, context, place)) {
    return 0.0f;
  }
  std::list<Object *> movers;
  Landscape_Tile_Grid *const grid = Grid_Of(context);
  if (!Find_Objects(*b, context, movers) || grid == nullptr) {
    return 0.0f;
  }
  const auto column = static_cast<int32_t>(place.x * Landscape_Tile_Grid::TILES_PER_UNIT);
  const auto row = static_cast<int32_t>(place.z * Landscape_Tile_Grid::TILES_PER_UNIT);
  // The casts above truncate towards zero, so a slightly negative place would land in column or
  // row 0. The sign is tested on the place itself to keep it off the map.
  const Landscape_Tile *const tile = place.x < 0.0f || place.z < 0.0f ? nullptr : grid->Get_Tile(column, row);
  if (tile == nullptr) {
    return 0.0f;
  }
  if (question == Question::TRAVERSE) {
    // Only the first object found is asked, and one that is not a character passes with 1. Taking
    // the front relies on Find_Objects returning true only for a filled list.
    const Character_Blueprint *const character = Character_Of(*movers.front());
    return character == nullptr || Can_Stand(*character, *tile, context) ? 1.0f : 0.0f;
  }
  // The first character in the list decides alone: objects before it that are not characters are
  // skipped, and characters after it are never asked. With a building, then two soldiers, the
  // first soldier settles the answer.
  for (Object *const mover : movers) {
    const Character_Blueprint *const character = Character_Of(*mover);
    if (character == nullptr) {
      continue;
    }
    // Nine tiles are tried, the middle one included, and one that can be stood on is enough. At
    // column 0 the offset asks for column -1, hence the null test.
    for (int32_t dz = -1; dz <= 1; ++dz) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const Landscape_Tile *const near = grid->Get_Tile(column + dx, row + dz);
        if (near != nullptr && Can_Stand(*character, *near, context)) {
          return 1.0f;
        }
      }
    }
    return 0.0f;
  }
  // Reached only when none of the objects found is a character, which passes just as it does for
  // the single tile.
  return 1.0f;
}

template <typename Object>
float Terrain_Operand::Tile_Item(Object &context) const {
  Object *const object = First_Found(*a, context);
  // The first tile the body takes, not the one under its position: a
  // building's position is its footprint's middle.
  const Landscape_Tile *const tile =
      object != nullptr && Answers(*object, Object_Interface::PHYSICAL) ? object->First_Occupied_Tile() : nullptr;
  if (tile == nullptr) {
    return 0.0f;
  }
  // An override terrain hides the ground terrain completely; the two amounts are not added.
  const Terrain_Blueprint *const terrain = tile->overrideTerrain != nullptr ? tile->overrideTerrain : tile->groundTerrain;
  return terrain != nullptr ? terrain->Get_Starting_Amount(item) : 0.0f;
}

// Unlike Tile_Item, this looks at the tile under the object's position, and it uses the current
// landscape whichever side asks.
template <typename Object>
float Terrain_Operand::Water(Object &context) const {
  Object *const object = First_Found(*a, context);
  Vec3<float> place{};
  const Landscape *const landscape = Landscape::Current();
  if (object == nullptr || landscape == nullptr || !Answers(*object, Object_Interface::PHYSICAL) ||
      !Position_Of(*object, place)) {
    return 0.0f;
  }
  int32_t column = 0;
  int32_t row = 0;
  landscape->Get_Grid_Coordinates(place.x, place.z, column, row);
  // Every class of tile other than DRY counts as water.
  return landscape->Lakes().Classify_Tile(column, row) != Lake_Map::DRY ? 1.0f : 0.0f;
}
