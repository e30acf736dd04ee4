/*
 * Collects terrains by name into a set ordered by id and answers membership. Since By_Id alone
 * decides equality, two terrains with the same id count as one.
 */
#include "gameset/Terrain_Blueprint_List.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Terrain_Blueprint.h"

bool Terrain_Blueprint_List::By_Id::operator()(const Terrain_Blueprint *left, const Terrain_Blueprint *right) const {
  return left->Get_Id() < right->Get_Id();
}

bool Terrain_Blueprint_List::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_USE_TERRAIN_BLUEPRINT: {
      Terrain_Blueprint *const terrain = Terrain_Blueprint::Registry.Find_From_Parser(parser);
      // A name that finds no terrain adds nothing, yet the keyword counts as handled.
      if (terrain != nullptr) {
        terrains.insert(terrain);
      }
      return true;
    }
    case END_OF_BLOCK:
      if (terrains.empty()) {
        OK = false;
      }
      return false;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

bool Terrain_Blueprint_List::Contains(const Terrain_Blueprint *terrain) const {
  // The null test comes first because By_Id dereferences both sides.
  return terrain != nullptr && terrains.find(terrain) != terrains.end();
}
