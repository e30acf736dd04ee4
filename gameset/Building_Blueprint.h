#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Unit_Blueprint.h"

#include <cstdint>
#include <map>

class Building_Marker_Blueprint;
class Character_Blueprint;
class Client_Building;
class Footprint_Blueprint;
class Server_Building;
class Upgrade_Blueprint;

// A kind of building: a placed structure that players build, own and use.
// Its building type decides its part in settlements and walls.
class Building_Blueprint : public Manifestor_Of<Client_Building, Server_Building>, public Unit_Blueprint {
 public:
  // The codes other subsystems test; the words of BUILDING_TYPE in order.
  enum Building_Type : int32_t {
    INDEPENDANT = 0,
    RURAL = 1,
    CIVIC = 2,
    RURAL_CENTER = 3,
    CIVIC_CENTER = 4,
    WALL = 5,
    WALL_CORNER_IN = 6,
    WALL_CORNER_OUT = 7,
    WALL_CROSSROADS = 8,
    GATEHOUSE = 9,
    AFFILIATED = 10,
    TOWER = 11,
    TOWER_CORNER_IN = 12,
    TOWER_CORNER_OUT = 13,
  };
  enum Display_Category : int32_t { NO_DISPLAY_CATEGORY = 0, MILITARY = 1, ECONOMIC = 2, ALIGNMENT = 3 };
  static constexpr uint32_t CREATE_GATEHOUSE_WHEN_AUTOWALLING = 1;
  static constexpr uint32_t SPAWNS_UNITS_ON_WATER = 2;

  // Unlike other bodies, nothing is built on a building unless it says so.
  explicit Building_Blueprint(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Building"; }
  // Its own words, then the unit's, which include those of every entity kind.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Both ask the city managers once the body stands inside the play area;
  // the server test moves the position by the footprint's origin first.
  // extra is passed on to the local client's city manager; on the server
  // it is the placing player's city manager.
  bool Client_Position_Allowed(const Vec3<float> &position, float facing, int32_t extra) const override;
  bool Server_Position_Allowed(const Vec3<float> &position, float facing, int32_t cityManager) const override;

  // Offers the command of each offered upgrade, finds the spawned character,
  // then resolves the unit.
  void Late_Resolve() override;

  // Null when no USE_FOOTPRINT line named a footprint.
  const Footprint_Blueprint *Get_Footprint() const { return footprint; }
  // Computing a footprint's tiles keeps them in the footprint.
  Footprint_Blueprint *Get_Footprint() { return footprint; }
  int32_t Get_Building_Type() const { return buildingType; }
  int32_t Get_Display_Category() const { return displayCategory; }
  uint32_t Get_Flags() const { return flags; }
  bool Get_Create_Gatehouse_When_Autowalling() const { return (flags & CREATE_GATEHOUSE_WHEN_AUTOWALLING) != 0; }
  bool Get_Spawns_Units_On_Water() const { return (flags & SPAWNS_UNITS_ON_WATER) != 0; }
  // The site by which a computer player replaces the building; null when none.
  const Building_Marker_Blueprint *Get_AI_Replacement_Marker() const { return aiReplacementMarker; }
  // Each upgrade once, in blueprint id order.
  const std::map<int32_t, Upgrade_Blueprint *> &Get_Offered_Upgrades() const { return offeredUpgrades; }
  // The character of the first offered spawn command that names one; null
  // when none does.
  const Character_Blueprint *Get_Spawned_Character() const { return spawnedCharacter; }

  static inline Manifestor_Mapper<Building_Blueprint, Client_Building, Server_Building> Registry;

 private:
  void Parse_Display_Category(Text_File_Parser &parser);
  void Parse_Use_Footprint(Text_File_Parser &parser);
  void Parse_Building_Type(Text_File_Parser &parser);
  void Parse_Offers_Upgrade(Text_File_Parser &parser);
  void Offer_Upgrade_Commands();
  void Find_Spawned_Character();

  Footprint_Blueprint *footprint = nullptr;
  int32_t buildingType = INDEPENDANT;
  int32_t displayCategory = NO_DISPLAY_CATEGORY;
  uint32_t flags = 0;
  Building_Marker_Blueprint *aiReplacementMarker = nullptr;
  std::map<int32_t, Upgrade_Blueprint *> offeredUpgrades;
  Character_Blueprint *spawnedCharacter = nullptr;
};
