#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <string>
#include <vector>

// A type of ground (grass, forest, water ...). Each terrain takes a bit of
// its own at construction, so that sets of terrains are 64-bit masks; only
// the first 64 terrains of a game set get distinct bits, the rest get 0.
// Each also claims tile texture groups of the maps' texture databases.
class Terrain_Blueprint : public Named_Blueprint {
 public:
  explicit Terrain_Blueprint(Text_File_Parser &parser);
  explicit Terrain_Blueprint(const std::string &name);

  uint64_t Get_Mask() const { return mask; }
  const std::vector<int32_t> &Get_Texture_Groups() const { return textureGroups; }

  // Gives the next terrains the bits from 1 upwards again.
  static void Reset_Mask_Counter() { nextMask = 1; }
  // The new group's index; -1 when the name is taken (compared exactly).
  static int32_t Register_Texture_Group(const std::string &name, Terrain_Blueprint &terrain);
  static const Name_Registry &Texture_Group_Names() { return groupNames; }
  // The terrain that claimed a group; null for an index that names none.
  static Terrain_Blueprint *Get_Group_Terrain(int32_t index);

  // Deletes every terrain and forgets every texture group.
  static void Destroy_All();

  static inline Named_Blueprint_Mapper<Terrain_Blueprint> Registry;

 private:
  void Take_Mask();

  uint64_t mask = 0;
  std::vector<int32_t> textureGroups;

  static inline uint64_t nextMask = 1;
  static inline Name_Registry groupNames;
  static inline std::vector<Terrain_Blueprint *> groupTerrains;
};
