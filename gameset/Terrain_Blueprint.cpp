#include "gameset/Terrain_Blueprint.h"

Terrain_Blueprint::Terrain_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) { Take_Mask(); }

Terrain_Blueprint::Terrain_Blueprint(const std::string &name) : Named_Blueprint(name) { Take_Mask(); }

void Terrain_Blueprint::Take_Mask() {
  mask = nextMask;
  nextMask <<= 1;
}

int32_t Terrain_Blueprint::Register_Texture_Group(const std::string &name, Terrain_Blueprint &terrain) {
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

void Terrain_Blueprint::Destroy_All() {
  Registry.Destroy_All();
  groupNames.Clear();
  groupTerrains.clear();
}
