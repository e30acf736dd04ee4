/*
 * Reads a character's script block and answers which tiles it may stand on, how fast it moves and
 * which orders it takes. Parsing gathers a terrain mask and a gradient limit, and Late_Resolve
 * replaces a limit still at its unset marker, so it has to run before the tile tests are relied
 * on. The server, client and position checks all end in Tile_Test; they differ in the landscape
 * they ask and in how they look up the tile's steepest normal.
 */
#include "gameset/Character_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Animation_Extents.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Movement_Band_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// The speed of a character without an equation, and the least the server ever answers.
constexpr float MINIMUM_MOVEMENT_SPEED = 0.75f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
// Just over a right angle as a float, so that the cosine is a hair below 0
// and even a vertical normal passes.
constexpr float UNLIMITED_GRADIENT = 1.5707964f;
// A limit set by the script is the cosine of 0 to 90 degrees, between about 0 and 1, so -1 cannot
// be mistaken for one.
constexpr float UNSET_GRADIENT = -1.0f;

// The cover terrain where there is one, else the ground.
const Terrain_Blueprint *Tile_Terrain(const Landscape_Tile &tile) {
  return tile.overrideTerrain != nullptr ? tile.overrideTerrain : tile.groundTerrain;
}

// A missing terrain shares no bit, so callers may pass null and get a refusal.
bool Shares_Bit(const uint64_t mask, const Terrain_Blueprint *terrain) {
  return terrain != nullptr && (mask & terrain->Get_Mask()) != 0;
}

}  // namespace

Character_Blueprint::Character_Blueprint(Text_File_Parser &parser)
    : Manifestor_Blueprint(parser), Unit_Blueprint(parser) {
  Default_Can_Be_Built_Upon(false);
  Default_Ignores_Friendly_Missile_Collision(true);
}

Character_Blueprint::~Character_Blueprint() = default;

bool Character_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  // The unit layer reaches the words every entity kind shares through its
  // physical layer; asking them here as well would read a declined
  // ADD_INDICATOR line twice.
  return Parse_Reference_Keyword(parser) || Parse_Value_Keyword(parser) || Unit_Blueprint::Parse_Keyword(parser);
}

// The words that name other blueprints or read blocks of their own.
bool Character_Blueprint::Parse_Reference_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_CAN_BUILD: Parse_Can_Build(parser); return true;
    case GSK_MOVEMENT_BAND: Parse_Movement_Band(parser); return true;
    case GSK_CAN_TRAVERSE: Parse_Can_Traverse(parser); return true;
    // The commands and the equation are stored as the lookup returns them, null included, and the
    // line counts as claimed either way. The methods below that use them therefore test for null
    // first.
    case GSK_FORMATION_ATTACK_COMMAND:
      formationAttackCommand = Command_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_DEFAULT_ATTACK_COMMAND:
      defaultAttackCommand = Command_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_MOVEMENT_SPEED_EQUATION:
      movementSpeedEquation = Equation_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_AI_SPAWN_LOCATION_SELECTOR:
      // The first selector stays; a later line is claimed unread.
      if (spawnLocationSelector == nullptr) {
        spawnLocationSelector = Object_Finder_Blueprint::Parse_Reference(parser);
      }
      return true;
    default: return false;
  }
}

bool Character_Blueprint::Parse_Value_Keyword(Text_File_Parser &parser) {
  // The plain float words only choose a target in the switch and share the one read after it. A
  // case that breaks must have set the pointer, or that read would go through null.
  float *value = nullptr;
  switch (parser.Get_Keyword()) {
    case GSK_MAX_GRADIENT: Parse_Max_Gradient(parser); return true;
    case GSK_CHARACTER_TYPE: Parse_Character_Type(parser); return true;
    case GSK_WHEEL_ON_FACING: parser.Read_Bool(wheelOnFacing, CONSUME); return true;
    case GSK_FORMATION_SEPERATION_X: value = &formationSeparationX; break;
    case GSK_FORMATION_SEPERATION_Y: value = &formationSeparationY; break;
    case GSK_IDEAL_TURN_RADIUS: value = &idealTurnRadius; break;
    case GSK_MINIMUM_TURN_RADIUS: value = &minimumTurnRadius; break;
    case GSK_MINIMUM_ROTATE_TIME: value = &minimumRotateTime; break;
    case GSK_PREFERRED_SPACING: value = &preferredSpacing; break;
    case GSK_SCALE_HEALTH_INDICATOR_BY: value = &healthIndicatorScale; break;
    default: return false;
  }
  parser.Read_Float(*value, CONSUME);
  return true;
}

void Character_Blueprint::Parse_Can_Build(Text_File_Parser &parser) {
  Building_Blueprint *const building = Building_Blueprint::Registry.Find_From_Parser(parser);
  // Each building is kept once, in the order of first mention; a name that is not found adds
  // nothing.
  if (building != nullptr &&
      std::find(buildableBuildings.begin(), buildableBuildings.end(), building) == buildableBuildings.end()) {
    buildableBuildings.push_back(building);
  }
}

void Character_Blueprint::Parse_Movement_Band(Text_File_Parser &parser) {
  auto band = std::make_unique<Movement_Band_Blueprint>(parser);
  // A band that did not read is dropped, so indices count good bands and not script lines: of
  // good, bad, good, the third becomes index 1.
  if (band->OK) {
    movementBands.push_back(std::move(band));
  }
}

void Character_Blueprint::Parse_Can_Traverse(Text_File_Parser &parser) {
  Terrain_Blueprint *const terrain = Terrain_Blueprint::Registry.Find_From_Parser(parser);
  if (terrain != nullptr) {
    // Lines add up. The tile tests ask the mask, not the set, so a terrain put only into the set
    // would not become passable.
    terrainMask |= terrain->Get_Mask();
    traversableTerrains.insert(terrain);
  }
}

void Character_Blueprint::Parse_Max_Gradient(Text_File_Parser &parser) {
  float degrees = 0.0f;
  parser.Read_Float(degrees, CONSUME);
  // The limit is kept as a cosine so that Tile_Test can compare it directly with a normal's y. It
  // falls as the allowed slope grows: 0 degrees gives 1, 60 gives 0.5 and 90 about 0; 120 is
  // clamped and counts as 90.
  degrees = std::clamp(degrees, 0.0f, 90.0f);
  gradientLimit = std::cos(degrees * DEGREES_TO_RADIANS);
}

// An unknown word leaves the type as it was.
void Character_Blueprint::Parse_Character_Type(Text_File_Parser &parser) {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_INDEPENDANT: characterType = INDEPENDANT; break;
    case GSK_AFFILIATED: characterType = AFFILIATED; break;
    case GSK_CIVIC: characterType = CIVIC; break;
    case GSK_RURAL: characterType = RURAL; break;
    default: break;
  }
}

void Character_Blueprint::Late_Resolve() {
  // An exact float comparison works here because the marker is assigned as it stands and not
  // computed.
  if (gradientLimit == UNSET_GRADIENT) {
    gradientLimit = std::cos(UNLIMITED_GRADIENT);
  }
  // The set stands for "anywhere"; the mask stays as the lines made it.
  if (traversableTerrains.empty()) {
    auto iterator = Terrain_Blueprint::Registry.Begin();
    while (Terrain_Blueprint *const terrain = Terrain_Blueprint::Registry.Get_Next(iterator)) {
      traversableTerrains.insert(terrain);
    }
  }
  // The unit layer resolves first, so the indicator is sized from the appearance and scale as they
  // stand afterwards.
  Unit_Blueprint::Late_Resolve();
  Size_Health_Indicator();
}

// Both extents are scaled by the x scale: the indicator spans the model's
// width, not its depth.
void Character_Blueprint::Size_Health_Indicator() {
  const Appearance_Blueprint *const appearance = Get_Default_Appearance();
  // Without an appearance or measurable extents the indicator keeps the size it had.
  if (appearance == nullptr) {
    return;
  }
  const Animation_resource *const animation = appearance->Get_Animation_Or_Default(0);
  float greatestX = 0.0f;
  float greatestZ = 0.0f;
  if (!Animation_Extents::Get(animation, greatestX, greatestZ)) {
    return;
  }
  const float scaleX = Compute_Object_Scale().x;
  // The script's scale is a fraction added to 1. With x scale 2, extents 1.5 and 0.5 and a script
  // scale of 0, the size is (1 + 3) * 1 * 0.55 = 2.2; a script scale of 0.5 makes it 3.3.
  healthIndicatorSize = (scaleX * greatestZ + scaleX * greatestX) * (healthIndicatorScale + 1.0f) * 0.55f;
}

// The qualified call goes straight to the physical layer, so an override in the unit layer would
// not run. The tile is looked up only once that layer agrees.
bool Character_Blueprint::Client_Position_Allowed(const Vec3<float> &position, const float facing,
                                                  const int32_t extra) const {
  return Physical_Object_Blueprint::Client_Position_Allowed(position, facing, extra) &&
         Stands_On(Client_Landscape::Current(), position);
}

bool Character_Blueprint::Server_Position_Allowed(const Vec3<float> &position, const float facing,
                                                  const int32_t extra) const {
  return Physical_Object_Blueprint::Server_Position_Allowed(position, facing, extra) &&
         Stands_On(Server_Landscape::Current(), position);
}

// No grid or no tile under the position refuses.
bool Character_Blueprint::Stands_On(Landscape_Tile_Grid *const grid, const Vec3<float> &position) const {
  // Only x and z pick the tile; the height plays no part.
  const Landscape_Tile *const tile = grid == nullptr ? nullptr : grid->Get_Tile_At_Position(position.x, position.z);
  return tile != nullptr && Can_Traverse_Grid_Tile(*tile, grid);
}

bool Character_Blueprint::Offers_Command(const Command_Blueprint *const command) const {
  // Without the null test, a null command would match a character that has no formation attack
  // command and be offered.
  if (command != nullptr && command == formationAttackCommand) {
    return true;
  }
  return Order_Processor_Blueprint::Offers_Command(command);
}

bool Character_Blueprint::Accepts_Order(const Order_Blueprint *const order) const {
  // Compares the order behind the command, so another command that issues the same order is
  // accepted as well.
  if (order != nullptr && formationAttackCommand != nullptr && order == formationAttackCommand->Get_Order()) {
    return true;
  }
  return Order_Processor_Blueprint::Accepts_Order(order);
}

const Movement_Band_Blueprint *Character_Blueprint::Get_Movement_Band(const int32_t index) const {
  if (index < 0 || index >= Get_Movement_Band_Count()) {
    return nullptr;
  }
  return movementBands[static_cast<size_t>(index)].get();
}

// Picks the band whose natural speed is closest, above or below. With bands at 1 and 4, speed 2
// picks the first and 3 the second; 2.5 is a tie, which the strict comparison leaves with the
// earlier band. Null when there are no bands.
const Movement_Band_Blueprint *Character_Blueprint::Select_Movement_Band(const float speed) const {
  const Movement_Band_Blueprint *nearest = nullptr;
  float nearestDistance = 0.0f;
  for (const auto &band : movementBands) {
    const float distance = std::fabs(band->Get_Natural_Movement_Speed() - speed);
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = band.get();
      nearestDistance = distance;
    }
  }
  return nearest;
}

float Character_Blueprint::Get_Movement_Speed(Server_Side_Object &object) const {
  if (movementSpeedEquation == nullptr) {
    return MINIMUM_MOVEMENT_SPEED;
  }
  const float speed = static_cast<float>(movementSpeedEquation->Evaluate_Server(object));
  // Lifts any lower result, so 0.3 becomes 0.75.
  return std::max(speed, MINIMUM_MOVEMENT_SPEED);
}

float Character_Blueprint::Get_Movement_Speed_Client(Client_Side_Object &object) const {
  if (movementSpeedEquation == nullptr) {
    return MINIMUM_MOVEMENT_SPEED;
  }
  const float speed = static_cast<float>(movementSpeedEquation->Evaluate_Client(object));
  // Only a result that is not above zero is replaced, so 0.3 stays 0.3 here while the server
  // answers 0.75.
  return speed > 0.0f ? speed : MINIMUM_MOVEMENT_SPEED;
}

// Asks about the cover terrain alone where there is one; the ground beneath it only matters to the
// water rule.
bool Character_Blueprint::Can_Traverse_Terrain(const Landscape_Tile &tile) const {
  return Shares_Bit(terrainMask, Tile_Terrain(tile));
}

// Shallow water is only as good as the ground under it, unless the
// character crosses deep water anyway.
bool Character_Blueprint::Passes_Water_Rule(const Landscape_Tile &tile, const Terrain_Blueprint &terrain,
                                            const Landscape_Tile_Grid &grid) const {
  if (Shares_Bit(terrainMask, grid.Get_Water())) {
    return true;
  }
  // Shallow water is recognised by identity, not by mask. Any other terrain was already settled by
  // Can_Traverse_Terrain.
  if (&terrain != grid.Get_Shallow_Water()) {
    return true;
  }
  // A character that may cross shallow water and grass but not rock wades over grass and is
  // refused over rock.
  return Shares_Bit(terrainMask, tile.groundTerrain);
}

bool Character_Blueprint::Tile_Test(const Landscape_Tile &tile, const float normalY,
                                    const Landscape_Tile_Grid &grid) const {
  // The normal's y shrinks as the slope steepens: with a limit of 0.5, a tile at 0.8 passes and
  // one at exactly 0.5 is refused. The terrain test has to stay ahead of the return below, because
  // it also rules out the null that is dereferenced there.
  if (normalY <= gradientLimit || !Can_Traverse_Terrain(tile)) {
    return false;
  }
  return Passes_Water_Rule(tile, *Tile_Terrain(tile), grid);
}

bool Character_Blueprint::Can_Traverse_Server_Tile(const Landscape_Tile &tile) const {
  return Can_Traverse_Grid_Tile(tile, Server_Landscape::Current());
}

bool Character_Blueprint::Can_Traverse_Client_Tile(const Landscape_Tile &tile) const {
  return Can_Traverse_Grid_Tile(tile, Client_Landscape::Current());
}

bool Character_Blueprint::Can_Traverse_Grid_Tile(const Landscape_Tile &tile, const Landscape_Tile_Grid *const grid) const {
  // A null grid refuses, so callers can hand over Current() untested.
  return grid != nullptr && Tile_Test(tile, grid->Get_Steepest_Normal(tile).y, *grid);
}

// The normal is looked up by column and row instead of from the tile. They must be the tile's own,
// since nothing here checks that they agree.
bool Character_Blueprint::Can_Traverse_Server_Tile_At(const Landscape_Tile &tile, const int32_t column,
                                                      const int32_t row) const {
  const Server_Landscape *const landscape = Server_Landscape::Current();
  return landscape != nullptr && Tile_Test(tile, landscape->Get_Steepest_Normal_At(column, row).y, *landscape);
}

// A tile marked 0 is refused before anything is written.
bool Character_Blueprint::Info_Test(const Landscape_Tile &tile, const float steepestNormalY, float &normalY,
                                    int32_t &terrainCost, const Landscape_Tile_Grid &grid) const {
  if (tile.pathfindingState == 0) {
    return false;
  }
  const Terrain_Blueprint *const terrain = Tile_Terrain(tile);
  // Cost and normal are written even when the tile is then refused, so only the return value tells
  // whether it can be crossed. A tile without terrain costs 0 and fails the terrain test.
  terrainCost = terrain == nullptr ? 0 : terrain->Get_Cost();
  normalY = steepestNormalY;
  return Tile_Test(tile, steepestNormalY, grid);
}

// Without a landscape, or for a tile marked 0, both outputs keep the caller's values, so they mean
// nothing after false unless the caller set them.
bool Character_Blueprint::Test_Tile_With_Info(const Landscape_Tile &tile, float &normalY,
                                              int32_t &terrainCost) const {
  const Server_Landscape *const landscape = Server_Landscape::Current();
  return landscape != nullptr &&
         Info_Test(tile, landscape->Get_Steepest_Normal(tile).y, normalY, terrainCost, *landscape);
}

// Gives the same answer as Test_Tile_With_Info as long as column and row are those of the tile,
// because only the lookup of the normal differs.
bool Character_Blueprint::Test_Tile_At_With_Info(const Landscape_Tile &tile, float &normalY, int32_t &terrainCost,
                                                 const int32_t column, const int32_t row) const {
  const Server_Landscape *const landscape = Server_Landscape::Current();
  return landscape != nullptr &&
         Info_Test(tile, landscape->Get_Steepest_Normal_At(column, row).y, normalY, terrainCost, *landscape);
}
