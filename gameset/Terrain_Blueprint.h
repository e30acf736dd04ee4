#pragma once

#include "gameset/Item_Value_Map.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// A type of ground (grass, forest, water ...). Each terrain takes a bit of
// its own at construction, so that sets of terrains are 64-bit masks; only
// the first 64 terrains of a game set get distinct bits, the rest get 0.
// Each also claims tile texture groups of the maps' texture databases.
class Terrain_Blueprint : public Named_Blueprint {
 public:
  // A texture group of a map's texture database: its id there and its name.
  struct Map_Texture_Group {
    int32_t id;
    std::string name;
  };

  explicit Terrain_Blueprint(Text_File_Parser &parser);
  explicit Terrain_Blueprint(const std::string &name);

  const char *Get_Type_Name() const override { return "Terrain"; }
  // STARTS_WITH_ITEM, ASSOCIATE_TILE_TEXTURE_GROUP and TERRAIN_COST, then
  // the named blueprint's keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  uint64_t Get_Mask() const { return mask; }
  int32_t Get_Cost() const { return cost; }
  float Get_Starting_Amount(const int16_t item) const { return startingItems.Get_Value(item); }
  const Item_Value_Map &Get_Starting_Items() const { return startingItems; }
  const std::vector<int32_t> &Get_Texture_Groups() const { return textureGroups; }

  // Gives the next terrains the bits from 1 upwards again.
  static void Reset_Mask_Counter() { nextMask = 1; }
  // The new group's index; -1 when the name is taken (compared exactly).
  static int32_t Register_Texture_Group(const std::string &name, Terrain_Blueprint &terrain);
  static const Name_Registry &Texture_Group_Names() { return groupNames; }
  // The terrain that claimed a group; null for an index that names none.
  static Terrain_Blueprint *Get_Group_Terrain(int32_t index);

  // Maps the groups of a newly built landscape's texture database, in its
  // order, to the groups the terrains claimed; a group no terrain claimed
  // falls to the first, the "Default" terrain's.
  static void Rebuild_Texture_Map(std::span<const Map_Texture_Group> mapGroups);
  // The terrain of a map texture group; the "Default" terrain for a group
  // the texture map does not hold. Null only while no group is registered.
  static Terrain_Blueprint *Find_For_Texture_Group(int32_t mapGroupId);

  // Deletes every terrain and forgets every texture group.
  static void Destroy_All();

  static inline Named_Blueprint_Mapper<Terrain_Blueprint> Registry;

 private:
  void Take_Mask();

  void Parse_Associate_Texture_Group(Text_File_Parser &parser);

  Item_Value_Map startingItems;
  std::vector<int32_t> textureGroups;
  int32_t cost = 0;
  uint64_t mask = 0;

  static inline uint64_t nextMask = 1;
  static inline Name_Registry groupNames;
  static inline std::vector<Terrain_Blueprint *> groupTerrains;
  static inline std::map<int32_t, int32_t> textureMap;
};
