/*
 * Turns a class keyword into an object class code, and a code with a name into a blueprint.
 * Keywords are matched through a table and codes through a switch over the blueprint registries,
 * so a new class needs a row, a case and an enum value. The blueprint headers are needed in full,
 * because each result is converted to its Manifestor_Blueprint base.
 */
#include "gameset/Object_Class_Code.h"

#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "gameset/Town_Blueprint.h"

namespace {

struct Class_Keyword {
  int32_t keyword;
  Object_Class_Code code;
};

// OBJECT_CLASS_NONE has no row, since it is the answer when the search runs out.
constexpr Class_Keyword CLASS_KEYWORDS[] = {
    {GSK_CHARACTER, OBJECT_CLASS_CHARACTER},       {GSK_BUILDING, OBJECT_CLASS_BUILDING},
    {GSK_MISSILE, OBJECT_CLASS_MISSILE},           {GSK_CONTAINER, OBJECT_CLASS_CONTAINER},
    {GSK_PROP, OBJECT_CLASS_PROP},                 {GSK_MARKER, OBJECT_CLASS_MARKER},
    {GSK_FORMATION, OBJECT_CLASS_FORMATION},       {GSK_CITY, OBJECT_CLASS_CITY},
    {GSK_BUILDING_MARKER, OBJECT_CLASS_BUILDING_MARKER}, {GSK_TOWN, OBJECT_CLASS_TOWN},
    {GSK_ARMY, OBJECT_CLASS_ARMY},                 {GSK_PLAYER, OBJECT_CLASS_PLAYER},
    {GSK_TERRAIN_ZONE, OBJECT_CLASS_TERRAIN_ZONE},
};

}  // namespace

// Takes the first row that matches: GSK_TOWN passes nine rows and stops at the tenth.
Object_Class_Code Object_Class::From_Keyword(const int32_t keyword) {
  for (const Class_Keyword &entry : CLASS_KEYWORDS) {
    if (entry.keyword == keyword) {
      return entry.code;
    }
  }
  return OBJECT_CLASS_NONE;
}

// Only the registry of the given code is searched, so two classes can use the same name without a
// clash.
const Manifestor_Blueprint *Object_Class::Find_Blueprint(const Object_Class_Code code, const std::string_view name) {
  switch (code) {
    case OBJECT_CLASS_CHARACTER:
      return Character_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_BUILDING:
      return Building_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_MISSILE:
      return Missile_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_CONTAINER:
      return Container_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_PROP:
      return Prop_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_MARKER:
      return Marker_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_FORMATION:
      return Formation_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_CITY:
      return City_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_BUILDING_MARKER:
      return Building_Marker_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_TOWN:
      return Town_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_ARMY:
      return Army_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_PLAYER:
      return Player_Blueprint::Registry.Find_By_Name(name);
    case OBJECT_CLASS_TERRAIN_ZONE:
      return Terrain_Zone_Blueprint::Registry.Find_By_Name(name);
    // Spelled out instead of using a default, so a compiler that warns about unhandled enum values
    // can point to a class without a case.
    case OBJECT_CLASS_NONE:
      break;
  }
  return nullptr;
}
