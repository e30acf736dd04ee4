/*
 * Reads terrains from the game set and links the texture groups of maps to them. A registered
 * group gets an index shared by groupNames and groupTerrains; Rebuild_Texture_Map turns a map's
 * own ids into those indices, and Find_For_Texture_Group follows them back to a terrain. The
 * terrains must therefore have claimed their groups before the map is rebuilt.
 */
#include "gameset/Terrain_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Bearer_Blueprint.h"

Terrain_Blueprint::Terrain_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) { Take_Mask(); }

Terrain_Blueprint::Terrain_Blueprint(const std::string &name) : Named_Blueprint(name) { Take_Mask(); }

void Terrain_Blueprint::Take_Mask() {
  mask = nextMask;
  // The masks run 1, 2, 4 and so on; the shift out of the top bit leaves 0, which stays until
  // Reset_Mask_Counter.
  nextMask <<= 1;
}

bool Terrain_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_STARTS_WITH_ITEM:
      Parse_Starting_Item(parser, startingItems);
      return true;
    case GSK_ASSOCIATE_TILE_TEXTURE_GROUP:
      Parse_Associate_Texture_Group(parser);
      return true;
    case GSK_TERRAIN_COST:
      parser.Read_Int(cost, CONSUME);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Terrain_Blueprint::Parse_Associate_Texture_Group(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  // The first terrain to name a group keeps it.
  Register_Texture_Group(name, *this);
}

int32_t Terrain_Blueprint::Register_Texture_Group(const std::string &name, Terrain_Blueprint &terrain) {
  // A refused name touches neither list, so name index and terrain position stay in step.
  if (groupNames.Find(name, true) >= 0) {
    return -1;
  }
  const int32_t index = groupNames.Add(name);
  groupTerrains.push_back(&terrain);
  terrain.textureGroups.push_back(index);
  return index;
}

Terrain_Blueprint *Terrain_Blueprint::Get_Group_Terrain(const int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(groupTerrains.size())) {
    return nullptr;
  }
  return groupTerrains[static_cast<size_t>(index)];
}

void Terrain_Blueprint::Rebuild_Texture_Map(const std::span<const Map_Texture_Group> mapGroups) {
  textureMap.clear();
  for (const Map_Texture_Group &group : mapGroups) {
    const int32_t index = groupNames.Find(group.name, true);
    textureMap[group.id] = index < 0 ? 0 : index;
  }
}

Terrain_Blueprint *Terrain_Blueprint::Find_For_Texture_Group(const int32_t mapGroupId) {
  const auto found = textureMap.find(mapGroupId);
  return Get_Group_Terrain(found == textureMap.end() ? 0 : found->second);
}

// The static lists hold plain pointers and indices into the deleted terrains, so they are emptied
// too. The mask counter keeps its value.
void Terrain_Blueprint::Destroy_All() {
  Registry.Destroy_All();
  textureMap.clear();
  groupNames.Clear();
  groupTerrains.clear();
}
