/*
 * Holds the table that ties block words to blueprint registries, and searches it by word or by
 * blueprint id. Each row carries the functions for the passes, the id lookup and the teardown, so
 * a caller can handle a block without knowing its class. The searches walk the rows from the front
 * and return the first match. Added kinds go to the end of the same list, so they are found and
 * emptied after the built-in ones.
 */
#include "gameset/Blueprint_Kinds.h"

#include "core/Text_File_Parser.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Camera_Path_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Clip_3D_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Equilibrium_Profile_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Landscape_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Mission_Objectives_Blueprint.h"
#include "gameset/Narration_Blueprint.h"
#include "gameset/Object_Creation_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Assignment_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Package_Blueprint.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "gameset/Sound_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "gameset/Terrain_Blueprint_List.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "gameset/User_Blueprint.h"

namespace {

// The list is built on the first call, so a kind added early in the program's start still lands
// behind the built-in rows. The order of the rows is also the order of teardown: moving a row
// changes which blueprints still exist while others are being deleted.
std::vector<Blueprint_Kind> &Kinds() {
  // A row given only two words has 0 for both extension words. Two rows only take part in
  // teardown: the reaction profiles and the item declarations have no block words and null pass
  // functions, yet must be emptied at their place in the order. Terrain_Blueprint supplies its own
  // Destroy_All instead of the registry's, and spells out the two zeros to reach that last
  // parameter.
  static std::vector<Blueprint_Kind> kinds = {
      Blueprint_Kind_Of<Character_Blueprint>(GSK_CHARACTER, GSK_END_CHARACTER, GSK_CHARACTER_EXTENSION, GSK_END_CHARACTER_EXTENSION),
      Blueprint_Kind_Of<Building_Blueprint>(GSK_BUILDING, GSK_END_BUILDING, GSK_BUILDING_EXTENSION, GSK_END_BUILDING_EXTENSION),
      Blueprint_Kind_Of<Missile_Blueprint>(GSK_MISSILE, GSK_END_MISSILE, GSK_MISSILE_EXTENSION, GSK_END_MISSILE_EXTENSION),
      Blueprint_Kind_Of<Container_Blueprint>(GSK_CONTAINER, GSK_END_CONTAINER, GSK_CONTAINER_EXTENSION, GSK_END_CONTAINER_EXTENSION),
      Blueprint_Kind_Of<Prop_Blueprint>(GSK_PROP, GSK_END_PROP, GSK_PROP_EXTENSION, GSK_END_PROP_EXTENSION),
      Blueprint_Kind_Of<Marker_Blueprint>(GSK_MARKER, GSK_END_MARKER, GSK_MARKER_EXTENSION, GSK_END_MARKER_EXTENSION),
      Blueprint_Kind_Of<Building_Marker_Blueprint>(GSK_BUILDING_MARKER, GSK_END_BUILDING_MARKER, GSK_BUILDING_MARKER_EXTENSION, GSK_END_BUILDING_MARKER_EXTENSION),
      Blueprint_Kind_Of<City_Blueprint>(GSK_CITY, GSK_END_CITY, GSK_CITY_EXTENSION, GSK_END_CITY_EXTENSION),
      Blueprint_Kind_Of<Town_Blueprint>(GSK_TOWN, GSK_END_TOWN, GSK_TOWN_EXTENSION, GSK_END_TOWN_EXTENSION),
      Blueprint_Kind_Of<Formation_Blueprint>(GSK_FORMATION, GSK_END_FORMATION, GSK_FORMATION_EXTENSION, GSK_END_FORMATION_EXTENSION),
      Blueprint_Kind_Of<Army_Blueprint>(GSK_ARMY, GSK_END_ARMY, GSK_ARMY_EXTENSION, GSK_END_ARMY_EXTENSION),
      Blueprint_Kind_Of<Player_Blueprint>(GSK_PLAYER, GSK_END_PLAYER, GSK_PLAYER_EXTENSION, GSK_END_PLAYER_EXTENSION),
      Blueprint_Kind_Of<Level_Blueprint>(GSK_LEVEL, GSK_END_LEVEL, GSK_LEVEL_EXTENSION, GSK_END_LEVEL_EXTENSION),
      Blueprint_Kind_Of<Task_Blueprint>(GSK_TASK, GSK_END_TASK),
      Blueprint_Kind_Of<Order_Blueprint>(GSK_ORDER, GSK_END_ORDER),
      Blueprint_Kind_Of<Command_Blueprint>(GSK_COMMAND, GSK_END_COMMAND),
      Blueprint_Kind_Of<Reaction_Blueprint>(GSK_REACTION, GSK_END_REACTION),
      Teardown_Only_Kind([] { Reaction_Profile_Blueprint::Registry.Destroy_All(); }),
      Blueprint_Kind_Of<Package_Receipt_Trigger_Blueprint>(GSK_PACKAGE_RECEIPT_TRIGGER, GSK_END_PACKAGE_RECEIPT_TRIGGER),
      Blueprint_Kind_Of<Action_Sequence_Blueprint>(GSK_ACTION_SEQUENCE, GSK_END_ACTION_SEQUENCE),
      Blueprint_Kind_Of<Order_Assignment_Blueprint>(GSK_ORDER_ASSIGNMENT, GSK_END_ORDER_ASSIGNMENT),
      Blueprint_Kind_Of<Object_Creation_Blueprint>(GSK_OBJECT_CREATION, GSK_END_OBJECT_CREATION),
      Blueprint_Kind_Of<Terrain_Blueprint>(GSK_TERRAIN, GSK_END_TERRAIN, 0, 0, Terrain_Blueprint::Destroy_All),
      Blueprint_Kind_Of<Terrain_Blueprint_List>(GSK_TERRAIN_BLUEPRINT_LIST, GSK_END_TERRAIN_BLUEPRINT_LIST),
      Blueprint_Kind_Of<Terrain_Zone_Blueprint>(GSK_TERRAIN_ZONE, GSK_END_TERRAIN_ZONE),
      Blueprint_Kind_Of<Landscape_Blueprint>(GSK_LANDSCAPE, GSK_END_LANDSCAPE, GSK_LANDSCAPE_EXTENSION, GSK_END_LANDSCAPE_EXTENSION),
      Blueprint_Kind_Of<Object_Finder_Blueprint>(GSK_OBJECT_FINDER_DEFINITION, GSK_END_OBJECT_FINDER_DEFINITION),
      Blueprint_Kind_Of<Equation_Blueprint>(GSK_EQUATION, GSK_END_EQUATION),
      Blueprint_Kind_Of<Package_Blueprint>(GSK_PACKAGE, GSK_END_PACKAGE),
      Blueprint_Kind_Of<Footprint_Blueprint>(GSK_FOOTPRINT, GSK_END_FOOTPRINT),
      Teardown_Only_Kind(Item_Declaration_Registry::Clear),
      Blueprint_Kind_Of<Sound_Blueprint>(GSK_SOUND, GSK_END_SOUND),
      Blueprint_Kind_Of<Condition_Blueprint>(GSK_CONDITION, GSK_END_CONDITION),
      Blueprint_Kind_Of<Narration_Blueprint>(GSK_NARRATION, GSK_END_NARRATION),
      Blueprint_Kind_Of<CGameTextWindowBlueprint>(GSK_GAME_TEXT_WINDOW, GSK_GAME_TEXT_WINDOW_END),
      Blueprint_Kind_Of<Upgrade_Blueprint>(GSK_UPGRADE, GSK_END_UPGRADE),
      Blueprint_Kind_Of<User_Blueprint>(GSK_USER, GSK_END_USER, GSK_USER_EXTENSION, GSK_END_USER_EXTENSION),
      Blueprint_Kind_Of<Clip_3D_Blueprint>(GSK_3D_CLIP, GSK_END_3D_CLIP),
      Blueprint_Kind_Of<Mission_Objectives_Blueprint>(GSK_MISSION_OBJECTIVES, GSK_END_MISSION_OBJECTIVES),
      Blueprint_Kind_Of<Camera_Path_Blueprint>(GSK_CAMERA_PATH, GSK_END_CAMERA_PATH),
      Blueprint_Kind_Of<Equilibrium_Profile_Blueprint>(GSK_EQUILIBRIUM_PROFILE, GSK_END_EQUILIBRIUM_PROFILE),
  };
  return kinds;
}

}  // namespace

// This is the live list, not a copy. Adding a kind may move the rows, so iterators and the
// pointers returned by the two word searches must not be kept across Add_Blueprint_Kind.
const std::vector<Blueprint_Kind> &Blueprint_Kinds() { return Kinds(); }

// Duplicates are not looked for: when two kinds share a block word, Find_Block_Kind returns the
// earlier one, while both stay in the list for teardown.
void Add_Blueprint_Kind(const Blueprint_Kind &kind) { Kinds().push_back(kind); }

const Blueprint_Kind *Find_Block_Kind(const int32_t word) {
  for (const Blueprint_Kind &kind : Blueprint_Kinds()) {
    // Teardown-only rows have the block word 0. Without the first test, a search for 0 could
    // return such a row, whose firstPass is null.
    if (kind.blockWord != 0 && kind.blockWord == word) {
      return &kind;
    }
  }
  return nullptr;
}

const Blueprint_Kind *Find_Extension_Kind(const int32_t word) {
  for (const Blueprint_Kind &kind : Blueprint_Kinds()) {
    // Kinds without extension blocks, such as Task_Blueprint, hold 0 here and are passed over. An
    // extension word leads to the same row as the kind's block word, so the end of the block is
    // then extensionClosingWord, not closingWord.
    if (kind.extensionWord != 0 && kind.extensionWord == word) {
      return &kind;
    }
  }
  return nullptr;
}

// An id alone does not tell its kind, because blueprints of every kind take their ids from the one
// table of the game set. So the registries are asked in turn until one knows the id.
int32_t Find_Kind_Word_Of(const int32_t blueprintId) {
  for (const Blueprint_Kind &kind : Blueprint_Kinds()) {
    // The null test must come first, since teardown-only rows have no findById to call. An id that
    // belongs to a reaction profile therefore gives 0, just like an id that no registry holds.
    if (kind.findById != nullptr && kind.findById(blueprintId) != nullptr) {
      return kind.blockWord;
    }
  }
  return 0;
}
