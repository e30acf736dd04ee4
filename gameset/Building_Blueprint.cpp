/*
 * Reads building blocks, decides whether a building may stand at a position, and completes the
 * links that depend on other blueprints. Parse_Keyword takes the building's own words and passes
 * the rest to the unit layer; Late_Resolve later offers the commands of the upgrades and looks for
 * the character that the building spawns. Both position tests need the physical layer and the
 * installed Building_Placement_Services to agree, and refuse everything while no services are
 * installed.
 */
#include "gameset/Building_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Building_Placement_Services.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "terrain/Landscape.h"

namespace {

struct Type_Word {
  int32_t keyword;
  Building_Blueprint::Building_Type type;
};

// Parse_Building_Type searches this table, so a building type without a row here cannot be set
// from a block.
constexpr Type_Word TYPE_WORDS[] = {
    {GSK_INDEPENDANT, Building_Blueprint::INDEPENDANT},
    {GSK_RURAL, Building_Blueprint::RURAL},
    {GSK_CIVIC, Building_Blueprint::CIVIC},
    {GSK_RURAL_CENTER, Building_Blueprint::RURAL_CENTER},
    {GSK_CIVIC_CENTER, Building_Blueprint::CIVIC_CENTER},
    {GSK_WALL, Building_Blueprint::WALL},
    {GSK_WALL_CORNER_IN, Building_Blueprint::WALL_CORNER_IN},
    {GSK_WALL_CORNER_OUT, Building_Blueprint::WALL_CORNER_OUT},
    {GSK_WALL_CROSSROADS, Building_Blueprint::WALL_CROSSROADS},
    {GSK_GATEHOUSE, Building_Blueprint::GATEHOUSE},
    {GSK_AFFILIATED, Building_Blueprint::AFFILIATED},
    {GSK_TOWER, Building_Blueprint::TOWER},
    {GSK_TOWER_CORNER_IN, Building_Blueprint::TOWER_CORNER_IN},
    {GSK_TOWER_CORNER_OUT, Building_Blueprint::TOWER_CORNER_OUT},
};

}  // namespace

// Both position tests call this before they refuse, so that missing services show in the trace
// instead of looking like a bad position.
void Building_Placement_Services::Trace_Missing(const std::string &name) {
  Diagnostic_Trace("Placement of \"%s\" refused: no building placement services are installed\n", name.c_str());
}

Building_Blueprint::Building_Blueprint(Text_File_Parser &parser)
    : Manifestor_Blueprint(parser), Unit_Blueprint(parser) {
  Default_Can_Be_Built_Upon(false);
}

bool Building_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_DISPLAY_CATEGORY: Parse_Display_Category(parser); return true;
    case GSK_USE_FOOTPRINT: Parse_Use_Footprint(parser); return true;
    case GSK_BUILDING_TYPE: Parse_Building_Type(parser); return true;
    // The flag words add their bits, 1 and 2, so a building with both has flags 3. Repeating a
    // line changes nothing, and no word here clears a bit.
    case GSK_CREATE_GATEHOUSE_WHEN_AUTOWALLING: flags |= CREATE_GATEHOUSE_WHEN_AUTOWALLING; return true;
    case GSK_SPAWNS_UNITS_ON_WATER: flags |= SPAWNS_UNITS_ON_WATER; return true;
    case GSK_AI_REPLACE_VIA_BUILDING_MARKER:
      // Unlike the footprint, the marker is replaced by each later line, even with null when the
      // lookup finds nothing.
      aiReplacementMarker = Building_Marker_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_OFFERS_UPGRADE: Parse_Offers_Upgrade(parser); return true;
    default: break;
  }
  // The unit layer reaches the words every entity kind shares through its
  // physical layer; asking them here as well would read a declined
  // ADD_INDICATOR line twice.
  return Unit_Blueprint::Parse_Keyword(parser);
}

void Building_Blueprint::Parse_Display_Category(Text_File_Parser &parser) {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_MILITARY: displayCategory = MILITARY; break;
    case GSK_ECONOMIC: displayCategory = ECONOMIC; break;
    case GSK_ALIGNMENT: displayCategory = ALIGNMENT; break;
    // An unknown word is consumed and leaves the category as it was, so the last known word
    // counts.
    default: break;
  }
}

// The first footprint found stays; a name without one leaves room for a
// later line.
void Building_Blueprint::Parse_Use_Footprint(Text_File_Parser &parser) {
  if (footprint == nullptr) {
    footprint = Footprint_Blueprint::Registry.Find_From_Parser(parser);
  }
}

// Once a building has a type other than INDEPENDANT it keeps it.
void Building_Blueprint::Parse_Building_Type(Text_File_Parser &parser) {
  // INDEPENDANT is also the starting value, so naming it does not settle the type: INDEPENDANT
  // followed by WALL gives WALL, while WALL followed by TOWER stays WALL.
  if (buildingType != INDEPENDANT) {
    return;
  }
  const int32_t keyword = parser.Read_Keyword(CONSUME);
  for (const Type_Word &word : TYPE_WORDS) {
    if (word.keyword == keyword) {
      buildingType = word.type;
      return;
    }
  }
}

void Building_Blueprint::Parse_Offers_Upgrade(Text_File_Parser &parser) {
  Upgrade_Blueprint *const upgrade = Upgrade_Blueprint::Registry.Find_From_Parser(parser);
  if (upgrade != nullptr) {
    offeredUpgrades.emplace(upgrade->Get_Id(), upgrade);
  }
}

// The services are asked only after the physical layer accepts the position. Unlike the server
// test, this one passes the position on unchanged, without taking off the footprint's origin.
bool Building_Blueprint::Client_Position_Allowed(const Vec3<float> &position, const float facing,
                                                 const int32_t extra) const {
  Building_Placement_Services *const placement = Building_Placement_Services::Get();
  if (placement == nullptr) {
    Building_Placement_Services::Trace_Missing(Get_Name());
    return false;
  }
  if (!Physical_Object_Blueprint::Client_Position_Allowed(position, facing, extra)) {
    return false;
  }
  return placement->Client_Check_Placement(*this, position, facing, extra,
                                           Building_Placement_Services::BUILDING_PLACEMENT);
}

// The city manager checks the tiles from the building's own position, so
// the footprint's origin is taken off before the bounds test as well.
bool Building_Blueprint::Server_Position_Allowed(const Vec3<float> &position, const float facing,
                                                 const int32_t cityManager) const {
  Building_Placement_Services *const placement = Building_Placement_Services::Get();
  if (placement == nullptr) {
    Building_Placement_Services::Trace_Missing(Get_Name());
    return false;
  }
  // Remove_Origin_Offset changes its argument in place, so it works on a copy; without a footprint
  // the copy stays equal to the given position.
  Vec3<float> tilePosition = position;
  if (footprint != nullptr) {
    footprint->Remove_Origin_Offset(tilePosition, facing);
  }
  // This comes before the bounds test, so the candidate is set even when that test then refuses
  // the position.
  placement->Set_Placement_Candidate(cityManager, *this, facing);
  if (!Physical_Object_Blueprint::Server_Position_Allowed(tilePosition, facing, cityManager)) {
    // The coordinates traced are those after the origin was taken off, so they can differ from the
    // position the caller asked for.
    Diagnostic_Trace("Placement of \"%s\" for player %d at (%g, %g) refused: %s\n", Get_Name().c_str(), cityManager,
                     static_cast<double>(tilePosition.x), static_cast<double>(tilePosition.z),
                     Landscape::Current() == nullptr ? "no landscape is loaded" : "outside the play area");
    return false;
  }
  return placement->Server_Check_Placement(cityManager, *this, tilePosition, facing,
                                           Building_Placement_Services::BUILDING_PLACEMENT);
}

void Building_Blueprint::Late_Resolve() {
  // The upgrade commands are offered before the search, so that a spawn command among them can
  // supply the spawned character too.
  Offer_Upgrade_Commands();
  Find_Spawned_Character();
  Unit_Blueprint::Late_Resolve();
}

void Building_Blueprint::Offer_Upgrade_Commands() {
  for (const auto &[id, upgrade] : offeredUpgrades) {
    Offer(upgrade->Get_Offering_Command());
  }
}

// A spawn command is named "Spawn " and the unit it makes, so the name less
// that prefix finds the character.
void Building_Blueprint::Find_Spawned_Character() {
  static constexpr size_t SPAWN_PREFIX_LENGTH = 6;
  // The search ends at the first command that yields a character; a spawn command whose name
  // matches none leaves the pointer null, and the next one is tried.
  for (int32_t i = 0; i < Get_Offered_Command_Count() && spawnedCharacter == nullptr; ++i) {
    const Command_Blueprint *const command = Get_Offered_Command(i);
    const Order_Blueprint *const order = command->Get_Order();
    // The length test keeps substr within the name, as it throws when the start lies past the end.
    if (order == nullptr || order->Get_Class_Type() != ORDER_CLASS_SPAWN ||
        command->Get_Name().size() < SPAWN_PREFIX_LENGTH) {
      continue;
    }
    // The prefix is dropped by length alone: "Spawn Archer" less 6 characters looks up "Archer".
    spawnedCharacter = Character_Blueprint::Registry.Find_By_Name(std::string_view(command->Get_Name()).substr(SPAWN_PREFIX_LENGTH));
  }
}
