#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Terrain_Blueprint_List.h"
#include "gameset/Unit_Blueprint.h"

#include <cstdint>
#include <memory>
#include <vector>

class Building_Blueprint;
class Client_Character;
class Client_Side_Object;
class Command_Blueprint;
class Equation_Blueprint;
class Landscape_Tile_Grid;
class Movement_Band_Blueprint;
class Object_Finder_Blueprint;
class Server_Character;
class Server_Side_Object;
struct Landscape_Tile;

// A kind of character: a unit that walks the map, works and fights. It knows
// the ground it may cross, how it moves and turns, how it keeps its place in
// a formation and what it builds.
class Character_Blueprint : public Manifestor_Of<Client_Character, Server_Character>, public Unit_Blueprint {
 public:
  // Its affiliation to settlements.
  static constexpr int32_t INDEPENDANT = 0;
  static constexpr int32_t AFFILIATED = 1;
  static constexpr int32_t CIVIC = 2;
  static constexpr int32_t RURAL = 3;

  // Characters are never built upon.
  explicit Character_Blueprint(Text_File_Parser &parser);
  ~Character_Blueprint() override;

  const char *Get_Type_Name() const override { return "Character"; }
  // Its own words, then the unit's, which include those of every entity kind.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  bool Needs_Late_Resolve() const override { return true; }
  // Fills in the gradient limit and the traversable terrains left unsaid,
  // resolves the unit and sizes the health indicator from the default look.
  void Late_Resolve() override;

  // The body's bounds test, then the tile under the position.
  bool Client_Position_Allowed(const Vec3<float> &position, float facing, int32_t extra) const override;
  bool Server_Position_Allowed(const Vec3<float> &position, float facing, int32_t extra) const override;

  // A character also takes the command it attacks with in formation, and
  // the order that command issues.
  bool Offers_Command(const Command_Blueprint *command) const override;
  bool Accepts_Order(const Order_Blueprint *order) const override;

  // The band whose natural speed is nearest; the first of equally near ones.
  const Movement_Band_Blueprint *Select_Movement_Band(float speed) const;
  // At least 0.75 on the server; on the client 0.75 stands in for a value
  // that is not above 0.
  float Get_Movement_Speed(Server_Side_Object &object) const;
  float Get_Movement_Speed_Client(Client_Side_Object &object) const;

  // Whether the character may stand on a tile of the server's or client's
  // grid: not too steep, of a terrain it crosses, and not shallow water over
  // ground it cannot cross unless it crosses deep water too.
  bool Can_Traverse_Server_Tile(const Landscape_Tile &tile) const;
  bool Can_Traverse_Client_Tile(const Landscape_Tile &tile) const;
  // The slope taken from the server's grid at the column and row.
  bool Can_Traverse_Server_Tile_At(const Landscape_Tile &tile, int32_t column, int32_t row) const;
  // The terrain alone.
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) const;
  // The server tile test for the path finder, which also learns the
  // terrain's cost and the slope; a tile marked 0 is refused unread.
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &normalY, int32_t &terrainCost) const;
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &normalY, int32_t &terrainCost, int32_t column,
                              int32_t row) const;

  int32_t Get_Character_Type() const { return characterType; }
  int32_t Get_Movement_Band_Count() const { return static_cast<int32_t>(movementBands.size()); }
  // Null outside 0 .. count - 1.
  const Movement_Band_Blueprint *Get_Movement_Band(int32_t index) const;
  const Terrain_Blueprint_List::Terrain_Set &Get_Traversable_Terrains() const { return traversableTerrains; }
  uint64_t Get_Terrain_Mask() const { return terrainMask; }
  // The cosine of the steepest slope it can cross.
  float Get_Gradient_Limit() const { return gradientLimit; }
  const Equation_Blueprint *Get_Movement_Speed_Equation() const { return movementSpeedEquation; }
  Object_Finder_Blueprint *Get_Spawn_Location_Selector() const { return spawnLocationSelector; }
  bool Get_Wheel_On_Facing() const { return wheelOnFacing; }
  float Get_Minimum_Turn_Radius() const { return minimumTurnRadius; }
  float Get_Ideal_Turn_Radius() const { return idealTurnRadius; }
  float Get_Minimum_Rotate_Time() const { return minimumRotateTime; }
  float Get_Formation_Separation_X() const { return formationSeparationX; }
  float Get_Formation_Separation_Y() const { return formationSeparationY; }
  float Get_Preferred_Spacing() const { return preferredSpacing; }
  Command_Blueprint *Get_Formation_Attack_Command() const { return formationAttackCommand; }
  Command_Blueprint *Get_Default_Attack_Command() const { return defaultAttackCommand; }
  // In the order of the CAN_BUILD lines, each once.
  const std::vector<Building_Blueprint *> &Get_Buildable_Buildings() const { return buildableBuildings; }
  float Get_Health_Indicator_Size() const { return healthIndicatorSize; }
  float Get_Health_Indicator_Scale() const { return healthIndicatorScale; }

  static inline Manifestor_Mapper<Character_Blueprint, Client_Character, Server_Character> Registry;

 private:
  bool Parse_Reference_Keyword(Text_File_Parser &parser);
  bool Parse_Value_Keyword(Text_File_Parser &parser);
  void Parse_Can_Build(Text_File_Parser &parser);
  void Parse_Movement_Band(Text_File_Parser &parser);
  void Parse_Can_Traverse(Text_File_Parser &parser);
  void Parse_Max_Gradient(Text_File_Parser &parser);
  void Parse_Character_Type(Text_File_Parser &parser);
  void Size_Health_Indicator();

  bool Tile_Test(const Landscape_Tile &tile, float normalY, const Landscape_Tile_Grid &grid) const;
  // The tile test on one side's grid; false without a grid.
  bool Can_Traverse_Grid_Tile(const Landscape_Tile &tile, const Landscape_Tile_Grid *grid) const;
  bool Stands_On(Landscape_Tile_Grid *grid, const Vec3<float> &position) const;
  bool Passes_Water_Rule(const Landscape_Tile &tile, const Terrain_Blueprint &terrain,
                         const Landscape_Tile_Grid &grid) const;
  bool Info_Test(const Landscape_Tile &tile, float steepestNormalY, float &normalY, int32_t &terrainCost,
                 const Landscape_Tile_Grid &grid) const;

  int32_t characterType = INDEPENDANT;
  std::vector<std::unique_ptr<Movement_Band_Blueprint>> movementBands;
  Terrain_Blueprint_List::Terrain_Set traversableTerrains;
  uint64_t terrainMask = 0;
  float gradientLimit = -1.0f;
  const Equation_Blueprint *movementSpeedEquation = nullptr;
  Object_Finder_Blueprint *spawnLocationSelector = nullptr;
  bool wheelOnFacing = false;
  float minimumTurnRadius = 0.0f;
  float idealTurnRadius = 0.5f;
  float minimumRotateTime = 0.0f;
  float formationSeparationX = 2.8f;
  float formationSeparationY = 2.8f;
  float preferredSpacing = 1.2f;
  Command_Blueprint *formationAttackCommand = nullptr;
  Command_Blueprint *defaultAttackCommand = nullptr;
  std::vector<Building_Blueprint *> buildableBuildings;
  float healthIndicatorSize = 1.0f;
  float healthIndicatorScale = 0.0f;
};
