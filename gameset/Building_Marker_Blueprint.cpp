/*
 * Reads a building site's definition from the game set text and answers whether that site may be
 * placed. Parsing fills the building, foundation, party and order pointers; a reference that does
 * not resolve clears OK, and so does the later comparison of building and foundation types. The
 * position tests ask the installed placement services about the building first and the foundation
 * second, and both must be accepted. The pointers stay null until their keyword has been read, so
 * the tests and the preview look for null before using them.
 */
#include "gameset/Building_Marker_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Placement_Services.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Stampdown_Preview.h"
#include "v/Structures/Renderable.h"

namespace {

bool Server_Accepts(Building_Placement_Services &placement, const int32_t cityManager,
                    const Building_Blueprint &building, const Vec3<float> &position, const float facing) {
  // The checks read the building type of the candidate, so each building is
  // recorded before its own check.
  placement.Set_Placement_Candidate(cityManager, building, facing);
  return placement.Server_Check_Placement(cityManager, building, position, facing,
                                          Building_Placement_Services::BUILDING_PLACEMENT);
}

}  // namespace

template <typename T>
T *Building_Marker_Blueprint::Require(T *const blueprint) {
  // OK is only cleared here, so a good reference read later does not undo an earlier failure.
  if (blueprint == nullptr) {
    OK = false;
  }
  return blueprint;
}

bool Building_Marker_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  // The site's words are tried first so that BUILDING_TYPE is taken here; the first parser to
  // return true ends the chain.
  return Parse_Site_Keyword(parser) || Item_Bearer_Blueprint::Parse_Keyword(parser) ||
         Manifestor_Blueprint::Parse_Keyword(parser);
}

// BUILDING_TYPE names a building here, where a building's own block gives
// a type word.
bool Building_Marker_Blueprint::Parse_Site_Keyword(Text_File_Parser &parser) {
  // A known keyword returns true even when its reference is null, because the failure travels
  // through OK and not through the result.
  switch (parser.Get_Keyword()) {
    case GSK_BUILDING_TYPE: building = Require(Building_Blueprint::Registry.Find_From_Parser(parser)); return true;
    case GSK_FOUNDATION_TYPE: foundation = Require(Building_Blueprint::Registry.Find_From_Parser(parser)); return true;
    case GSK_CONSTRUCTION_PARTY: constructionParty = Require(Object_Finder_Blueprint::Parse_Reference(parser)); return true;
    case GSK_CONSTRUCTION_ORDER: constructionOrder = Require(Order_Blueprint::Registry.Find_From_Parser(parser)); return true;
    default: return false;
  }
}

void Building_Marker_Blueprint::Late_Resolve() {
  // Require runs only when a keyword is read, so a building or foundation that was never named is
  // caught here; the null tests also guard the type comparison.
  if (building == nullptr || foundation == nullptr ||
      building->Get_Building_Type() != foundation->Get_Building_Type()) {
    OK = false;
  }
}

bool Building_Marker_Blueprint::Client_Position_Allowed(const Vec3<float> &position, const float facing,
                                                        const int32_t extra) const {
  Building_Placement_Services *const placement = Building_Placement_Services::Get();
  if (placement == nullptr) {
    Building_Placement_Services::Trace_Missing(Get_Name());
  }
  if (placement == nullptr || building == nullptr || foundation == nullptr) {
    return false;
  }
  const int32_t flag = Building_Placement_Services::BUILDING_PLACEMENT;
  return placement->Client_Check_Placement(*building, position, facing, extra, flag) &&
         placement->Client_Check_Placement(*foundation, position, facing, extra, flag);
}

bool Building_Marker_Blueprint::Server_Position_Allowed(const Vec3<float> &position, const float facing,
                                                        const int32_t cityManager) const {
  Building_Placement_Services *const placement = Building_Placement_Services::Get();
  if (placement == nullptr) {
    Building_Placement_Services::Trace_Missing(Get_Name());
  }
  if (placement == nullptr || building == nullptr || foundation == nullptr) {
    return false;
  }
  // A refused building ends the test, which leaves the building and not the foundation as the last
  // recorded candidate.
  return Server_Accepts(*placement, cityManager, *building, position, facing) &&
         Server_Accepts(*placement, cityManager, *foundation, position, facing);
}

std::unique_ptr<Renderable> Building_Marker_Blueprint::Make_Stampdown_Preview() const {
  return Make_Stampdown_Preview_Of(Get_Preview_Animation());
}

Animation_resource *Building_Marker_Blueprint::Get_Preview_Animation() const {
  if (building != nullptr) {
    return building->Get_Default_Animation();
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet == nullptr ? nullptr : gameSet->Get_Default_Animation();
}
