/*
 * Reads a building's tile layout from the script and turns it into tiles on the map. Parsing fills
 * the tiles, the origin and the wall corners; a placement then turns each offset to the facing,
 * adds the base tile and derives the wall ends and the wall anchor. Much of the result goes into
 * the one Footprint_Placement_State, so a computation for another footprint overwrites it. Order
 * matters: Compute_Tiles sets the base tile that the wall ends need, the anchor needs both, and
 * the placement checks judge the tiles computed last.
 */
#include "gameset/Footprint_Blueprint.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Building_Placement_Check.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Ground_Height_Query.h"
#include "gameset/Terrain_Blueprint_List.h"
#include "terrain/Cardinal_Angles.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Five world units to a tile. Tile_Centre goes back the other way with Landscape::TILE_SIZE, so
// both must describe the same grid.
constexpr float TILES_PER_WORLD_UNIT = 0.2f;

// The position of a word is the number stored in the tile, BLOCKED being 0 and PASSABLE 4, so
// reordering the list changes what footprints mean.
constexpr std::array<const char *, 5> PATHFINDING_WORDS = {
    "BLOCKED", "CANNOT_BE_CONSTRUCTED_UPON", "BLOCKED_BY_CITY_PERIMETER", "HAS_FORMATION", "PASSABLE"};

constexpr std::array<Tile_Coordinate, 8> NEIGHBOUR_OFFSETS = {
    {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};

// NONE is a facing off the four grid directions. Rotated leaves an offset unturned for it, while
// the wall anchor and the origin offset handle it like HALF_PI.
enum class Facing_Class { ZERO, PI, THREE_HALF_PI, HALF_PI, NONE };

// Tested in this order, so an angle near two directions takes the first.
Facing_Class Classify(const float facing) {
  if (Angle_Near_Zero(facing)) {
    return Facing_Class::ZERO;
  }
  if (Angle_Near_Pi(facing)) {
    return Facing_Class::PI;
  }
  if (Angle_Near_Three_Half_Pi(facing)) {
    return Facing_Class::THREE_HALF_PI;
  }
  if (Angle_Near_Half_Pi(facing)) {
    return Facing_Class::HALF_PI;
  }
  return Facing_Class::NONE;
}

// Sums and negations of tile coordinates stay on the 16-bit grid rather than
// wrapping to the far side of it.
int16_t Saturate(const int64_t value) {
  // Examples: 32767 + 1 stays 32767, and the negation of -32768, which has no 16-bit counterpart,
  // becomes 32767.
  return static_cast<int16_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

Tile_Coordinate Add(const Tile_Coordinate a, const Tile_Coordinate b) {
  return {Saturate(int64_t{a.x} + b.x), Saturate(int64_t{a.z} + b.z)};
}

// World units to the tile that holds them, truncated toward zero.
int16_t World_To_Tile(const float worldCoordinate) {
  // A coordinate of 12 gives 2.4 and so tile 2; -3 gives -0.6 and so tile 0, which therefore also
  // takes positions just below zero.
  const float tile = std::trunc(worldCoordinate * TILES_PER_WORLD_UNIT);
  // A NaN would pass through the clamp unchanged, and converting it to an integer is undefined;
  // the clamp does the same duty for values too large for 16 bits.
  if (std::isnan(tile)) {
    return 0;
  }
  const float lowest = std::numeric_limits<int16_t>::min();
  const float highest = std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(std::clamp(tile, lowest, highest));
}

// Half a tile past the tile's lower edge: tile 2 has its centre at 2.5 tile sizes.
float Tile_Centre(const int16_t tile) { return static_cast<float>(tile) * Landscape::TILE_SIZE + 0.5f * Landscape::TILE_SIZE; }

// Playable tiles along one axis of the landscape; 0 without one.
int64_t Playable_Tiles(const uint32_t tiles, const uint32_t edge) {
  // The edge is taken off both sides, so 100 tiles with an edge of 10 leave 80. The signed 64-bit
  // sum keeps an edge wider than the map from wrapping to a huge count.
  return std::max<int64_t>(int64_t{tiles} - 2 * int64_t{edge}, 0);
}

// Tile 0 is the first playable tile, so with 80 of them the valid range is 0 to 79. Without a
// landscape no tile is playable.
bool Is_Playable_Tile(const int64_t x, const int64_t z) {
  const Landscape *const landscape = Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  return x >= 0 && z >= 0 && x < Playable_Tiles(landscape->Width(), landscape->Edge()) &&
         z < Playable_Tiles(landscape->Height(), landscape->Edge());
}

// With 80 playable tiles, -3 becomes 0 and 95 becomes 79. The inner max keeps the upper bound from
// falling below the lower one when there are no playable tiles; the result is then 0.
int16_t Clamp_To_Playable(const int16_t value, const int64_t playable) {
  return Saturate(std::clamp<int64_t>(value, 0, std::max<int64_t>(playable - 1, 0)));
}

bool Contains(const std::vector<Tile_Coordinate> &list, const Tile_Coordinate tile) {
  return std::find(list.begin(), list.end(), tile) != list.end();
}

int32_t Pathfinding_From_Word(const std::string &word) {
  for (size_t index = 0; index < PATHFINDING_WORDS.size(); ++index) {
    if (word == PATHFINDING_WORDS[index]) {
      return static_cast<int32_t>(index);
    }
  }
  return Footprint_Tile::UNKNOWN_PATHFINDING;
}

// Leaves the value alone and returns false when no character is left, so that a missing number is
// not mistaken for a written 0.
bool Read_Present_Int(Text_File_Parser &parser, int32_t &value) {
  if (parser.Peek_Character() == '\0') {
    return false;
  }
  parser.Read_Int(value, CONSUME);
  return true;
}

}  // namespace

// Besides setting the default wall corners, this zeroes the extension and the extents in the
// shared placement state, so constructing any footprint discards a wall extension chosen earlier.
Footprint_Blueprint::Footprint_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {
  wallOriginTopLeft = {{{-4, -4}, {-5, -5}, {-6, -6}}};
  wallOriginBottomRight = {{{4, 4}, {5, 5}, {6, 6}}};
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  state.wallExtension = 0;
  state.extentWidth = 0;
  state.extentDepth = 0;
}

bool Footprint_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_TILE_OFFSET:
      Parse_Tile_Offset(parser);
      return true;
    case GSK_ORIGIN:
      parser.Read_Float(origin.x, CONSUME);
      parser.Read_Float(origin.y, CONSUME);
      return true;
    case GSK_MAX_FOUNDATION_HEIGHT_DIFFERENTIAL:
      parser.Read_Float(maxFoundationHeightDifferential, CONSUME);
      return true;
    case GSK_WALL_ORIGIN_DEFAULT:
      Parse_Wall_Origin(parser, WALL_ORIGIN_DEFAULT);
      return true;
    case GSK_WALL_ORIGIN_MIN:
      Parse_Wall_Origin(parser, WALL_ORIGIN_MIN);
      return true;
    case GSK_WALL_ORIGIN_MAX:
      Parse_Wall_Origin(parser, WALL_ORIGIN_MAX);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

// Expects two numbers and then a block. The tile joins the list only after its whole block has
// been read, so the list never holds a half-read tile.
void Footprint_Blueprint::Parse_Tile_Offset(Text_File_Parser &parser) {
  int32_t x = 0;
  int32_t z = 0;
  if (!Read_Present_Int(parser, x) || !Read_Present_Int(parser, z)) {
    return;
  }
  Footprint_Tile tile;
  if (!Store_Coordinate(x, tile.offset.x) || !Store_Coordinate(z, tile.offset.z)) {
    return;
  }
  // Two tiles at one offset make the whole footprint invalid. The test uses the offsets as
  // written, before any turning.
  if (Has_Tile_At(tile.offset)) {
    OK = false;
    return;
  }
  // A file that ends inside the tile block has lost the rest of the
  // footprint, maybe with its own end word swallowed on the way.
  if (!Parse_Tile_Block(parser, tile)) {
    OK = false;
    return;
  }
  tiles.push_back(tile);
}

// Each way out pairs Begin_Block with End_Block, and only reaching the end word counts as success.
// Being static, it cannot mark the footprint invalid; the caller does so on false.
bool Footprint_Blueprint::Parse_Tile_Block(Text_File_Parser &parser, Footprint_Tile &tile) {
  parser.Begin_Block(GSK_END_TILE_OFFSET);
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    Parse_Tile_Keyword(parser, tile);
  }
  parser.End_Block();
  return false;
}

// Unknown keywords are passed over. An unknown SET_PATHFINDING word is stored as
// UNKNOWN_PATHFINDING, whereas an unknown DEFORM_TERRAIN word keeps the deformation the tile had.
// The two flag words only ever set their bit: a value of 0 leaves it as it stands.
void Footprint_Blueprint::Parse_Tile_Keyword(Text_File_Parser &parser, Footprint_Tile &tile) {
  std::string word;
  int32_t value = 0;
  switch (parser.Get_Keyword()) {
    case GSK_USE_TERRAIN_BLUEPRINT_LIST:
      tile.allowedTerrains = Terrain_Blueprint_List::Registry.Find_From_Parser(parser);
      break;
    case GSK_SET_PATHFINDING:
      parser.Read_Word(word, CONSUME);
      tile.pathfinding = Pathfinding_From_Word(word);
      break;
    case GSK_DEFORM_TERRAIN:
      parser.Read_Word(word, CONSUME);
      if (word == "LEAVE_AS_IS") {
        tile.deformation = Footprint_Tile::LEAVE_AS_IS;
      } else if (word == "FLATTEN") {
        tile.deformation = Footprint_Tile::FLATTEN;
      }
      break;
    case GSK_SPAWN:
      parser.Read_Int(value, CONSUME);
      if (value != 0) {
        tile.flags |= Footprint_Tile::SPAWN_POINT;
      }
      break;
    case GSK_WALL_GAP:
      parser.Read_Int(value, CONSUME);
      if (value != 0) {
        tile.flags |= Footprint_Tile::WALL_GAP;
      }
      break;
    default:
      break;
  }
}

// The keyword has already chosen the entry; the first word chooses the corner. An unknown corner
// returns before its numbers are read.
void Footprint_Blueprint::Parse_Wall_Origin(Text_File_Parser &parser, const Wall_Origin_Entry entry) {
  std::string corner;
  parser.Read_Word(corner, CONSUME);
  Wall_Origin *wallOrigin = nullptr;
  if (corner == "TOP_LEFT") {
    wallOrigin = &wallOriginTopLeft;
  } else if (corner == "BOTTOM_RIGHT") {
    wallOrigin = &wallOriginBottomRight;
  } else {
    return;
  }
  int32_t x = 0;
  int32_t z = 0;
  if (!Read_Present_Int(parser, x) || !Read_Present_Int(parser, z)) {
    return;
  }
  Tile_Coordinate offset;
  // Both coordinates must fit before the entry is written, so a bad second number cannot leave a
  // corner half changed.
  if (Store_Coordinate(x, offset.x) && Store_Coordinate(z, offset.z)) {
    (*wallOrigin)[entry] = offset;
  }
}

bool Footprint_Blueprint::Has_Tile_At(const Tile_Coordinate offset) const {
  for (const Footprint_Tile &tile : tiles) {
    if (tile.offset == offset) {
      return true;
    }
  }
  return false;
}

// The range is tested before the cast because 40000 cut to 16 bits would become -25536, a tile far
// on the other side. On failure the coordinate keeps its value.
bool Footprint_Blueprint::Store_Coordinate(const int32_t value, int16_t &coordinate) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    OK = false;
    return false;
  }
  coordinate = static_cast<int16_t>(value);
  return true;
}

namespace {

// Quarter turns on the grid: the offset (2, 1) becomes (-2, -1) for PI, (1, -2) for THREE_HALF_PI
// and (-1, 2) for HALF_PI. Add_Origin_Offset applies the same turns to the origin, so the two must
// change together.
Tile_Coordinate Rotated(const Tile_Coordinate offset, const Facing_Class turn) {
  const int64_t x = offset.x;
  const int64_t z = offset.z;
  switch (turn) {
    case Facing_Class::PI:
      return {Saturate(-x), Saturate(-z)};
    case Facing_Class::THREE_HALF_PI:
      return {Saturate(z), Saturate(-x)};
    case Facing_Class::HALF_PI:
      return {Saturate(-z), Saturate(x)};
    case Facing_Class::ZERO:
    case Facing_Class::NONE:
      break;
  }
  return offset;
}

}  // namespace

Tile_Coordinate Footprint_Blueprint::Rotate(const Tile_Coordinate offset, const float facing) {
  return Rotated(offset, Classify(facing));
}

void Footprint_Blueprint::Compute_Tiles(const Vec3<float> &position, const float facing) {
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  // Sets the extents to 0 first, which is what they stay at for a footprint without tiles.
  Clear_Tiles();
  // The bounds start inside out, so the first tile replaces both of them.
  Tile_Coordinate lowest = {std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::max()};
  Tile_Coordinate highest = {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::min()};
  // The preview computes the tiles every frame: the facing is classified
  // once, and each tile is turned and placed in one pass.
  const Facing_Class turn = Classify(facing);
  const Tile_Coordinate base = {World_To_Tile(position.x), World_To_Tile(position.z)};
  computedTiles.resize(tiles.size());
  for (size_t index = 0; index < tiles.size(); ++index) {
    const Tile_Coordinate rotated = Rotated(tiles[index].offset, turn);
    computedTiles[index] = Add(rotated, base);
    // The bounds are taken from the turned offsets before the base is added, so tiles held at the
    // limit of the 16-bit grid do not shrink the extent.
    lowest = {std::min(lowest.x, rotated.x), std::min(lowest.z, rotated.z)};
    highest = {std::max(highest.x, rotated.x), std::max(highest.z, rotated.z)};
  }
  // Offsets from -2 to 3 give a width of 6, both ends counted. Without tiles the inside-out bounds
  // would give -65534.
  if (!tiles.empty()) {
    state.extentWidth = int32_t{highest.x} - lowest.x + 1;
    state.extentDepth = int32_t{highest.z} - lowest.z + 1;
  }
  state.baseTile = base;
}

// Reads the base tile from the placement state, so Compute_Tiles must have run for the same
// position.
void Footprint_Blueprint::Compute_Wall_End_Tiles(const float facing) const {
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  const int64_t extension = state.wallExtension;
  const Tile_Coordinate topLeft = wallOriginTopLeft[WALL_ORIGIN_DEFAULT];
  const Tile_Coordinate bottomRight = wallOriginBottomRight[WALL_ORIGIN_DEFAULT];
  const Tile_Coordinate first =
      Add(Rotate({Saturate(topLeft.x + extension), Saturate(topLeft.z + extension)}, facing), state.baseTile);
  const Tile_Coordinate second =
      Add(Rotate({Saturate(bottomRight.x - extension), Saturate(bottomRight.z - extension)}, facing), state.baseTile);
  // Turning can swap the corners: for PI, (-5, -5) becomes (5, 5). Taking the minimum and maximum
  // on each axis keeps wallEndA the low corner and wallEndB the high one, which
  // Compute_Wall_Anchor relies on.
  state.wallEndA = {std::min(first.x, second.x), std::min(first.z, second.z)};
  state.wallEndB = {std::max(first.x, second.x), std::max(first.z, second.z)};

  const Landscape *const landscape = Landscape::Current();
  if (landscape == nullptr) {
    // Without a landscape there are no bounds to apply, and the wall ends stay as computed.
    return;
  }
  const int64_t playableX = Playable_Tiles(landscape->Width(), landscape->Edge());
  const int64_t playableZ = Playable_Tiles(landscape->Height(), landscape->Edge());
  for (Tile_Coordinate *end : {&state.wallEndA, &state.wallEndB}) {
    end->x = Clamp_To_Playable(end->x, playableX);
    end->z = Clamp_To_Playable(end->z, playableZ);
  }
}

int32_t Footprint_Blueprint::Adjust_Wall_Extension(const int32_t step) const {
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  if (step == 0) {
    state.wallExtension = 0;
    return 0;
  }
  // Added in 64 bits so that a large step cannot overflow before the range is tested.
  const int64_t extension = int64_t{state.wallExtension} + step;
  const Tile_Coordinate maxBottomRight = wallOriginBottomRight[WALL_ORIGIN_MAX];
  const Tile_Coordinate defaultBottomRight = wallOriginBottomRight[WALL_ORIGIN_DEFAULT];
  const Tile_Coordinate defaultTopLeft = wallOriginTopLeft[WALL_ORIGIN_DEFAULT];
  const Tile_Coordinate minTopLeft = wallOriginTopLeft[WALL_ORIGIN_MIN];
  // Both axes must allow the new extension, so the tighter one decides. A step that goes too far
  // is dropped whole instead of being cut to the limit, and the old extension is returned.
  if (extension <= int64_t{maxBottomRight.x} - defaultBottomRight.x &&
      extension <= int64_t{maxBottomRight.z} - defaultBottomRight.z &&
      extension >= int64_t{defaultTopLeft.x} - minTopLeft.x && extension >= int64_t{defaultTopLeft.z} - minTopLeft.z) {
    state.wallExtension = static_cast<int32_t>(extension);
  }
  return state.wallExtension;
}

void Footprint_Blueprint::Compute_Placement_Client(const Vec3<float> &position, const float facing,
                                                   const Ground_Height_Query *const scene) {
  // Each step reads what the one before it left behind: the base tile, then the wall ends, then
  // the anchor. No origin footprint is passed here, so the client's anchor stays at the centre of
  // its tile.
  Compute_Tiles(position, facing);
  Compute_Wall_End_Tiles(facing);
  Compute_Wall_Anchor(facing, nullptr, scene);
}

void Footprint_Blueprint::Compute_Placement_Server(const Vec3<float> &position, const float facing,
                                                   const Footprint_Blueprint *const buildingFootprint,
                                                   const Ground_Height_Query &landscape) {
  Compute_Tiles(position, facing);
  Compute_Wall_End_Tiles(facing);
  // The origin comes from the building's footprint handed in, not from this one, whose tiles and
  // wall corners are used.
  Compute_Wall_Anchor(facing, buildingFootprint, &landscape);
}

void Footprint_Blueprint::Compute_Wall_Anchor(const float facing, const Footprint_Blueprint *const originFootprint,
                                              const Ground_Height_Query *const heights) {
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  Tile_Coordinate anchorTile;
  // Picks the middle of one side of the wall's box. With base tile (10, 10) and ends (5, 5) and
  // (15, 15), ZERO gives (10, 5), PI (10, 15), THREE_HALF_PI (5, 10) and the rest (15, 10).
  switch (Classify(facing)) {
    case Facing_Class::ZERO:
      anchorTile = {state.baseTile.x, state.wallEndA.z};
      break;
    case Facing_Class::PI:
      anchorTile = {state.baseTile.x, state.wallEndB.z};
      break;
    case Facing_Class::THREE_HALF_PI:
      anchorTile = {state.wallEndA.x, state.baseTile.z};
      break;
    case Facing_Class::HALF_PI:
    case Facing_Class::NONE:
      anchorTile = {state.wallEndB.x, state.baseTile.z};
      break;
  }
  Vec3<float> anchor = {Tile_Centre(anchorTile.x), 0.0f, Tile_Centre(anchorTile.z)};
  if (originFootprint != nullptr) {
    originFootprint->Add_Origin_Offset(anchor, facing);
  }
  // The height is asked for only after the origin offset, so that it belongs to the final point
  // and not to the tile's centre.
  anchor.y = heights != nullptr ? heights->Height_At(anchor.x, anchor.z) : 0.0f;
  state.wallAnchor = anchor;
}

// Turns the origin with the building before adding it: an origin of (2, 1) at HALF_PI moves the
// position by -1 in x and +2 in z.
void Footprint_Blueprint::Add_Origin_Offset(Vec3<float> &position, const float facing) const {
  if (origin.x == 0.0f && origin.y == 0.0f) {
    return;
  }
  switch (Classify(facing)) {
    case Facing_Class::ZERO:
      position.x += origin.x;
      position.z += origin.y;
      break;
    case Facing_Class::PI:
      position.x -= origin.x;
      position.z -= origin.y;
      break;
    case Facing_Class::THREE_HALF_PI:
      position.x += origin.y;
      position.z -= origin.x;
      break;
    case Facing_Class::HALF_PI:
    case Facing_Class::NONE:
      position.x -= origin.y;
      position.z += origin.x;
      break;
  }
}

// Mirrors Add_Origin_Offset case by case with the signs reversed. Both must be changed together,
// and be given the same facing, for one to undo the other.
void Footprint_Blueprint::Remove_Origin_Offset(Vec3<float> &position, const float facing) const {
  if (origin.x == 0.0f && origin.y == 0.0f) {
    return;
  }
  switch (Classify(facing)) {
    case Facing_Class::ZERO:
      position.x -= origin.x;
      position.z -= origin.y;
      break;
    case Facing_Class::PI:
      position.x += origin.x;
      position.z += origin.y;
      break;
    case Facing_Class::THREE_HALF_PI:
      position.x -= origin.y;
      position.z += origin.x;
      break;
    case Facing_Class::HALF_PI:
    case Facing_Class::NONE:
      position.x += origin.y;
      position.z -= origin.x;
      break;
  }
}

// Afterwards the computed tiles no longer run parallel to the footprint's own until the next
// Compute_Tiles. The base tile, wall ends and anchor in the placement state are left as they were.
void Footprint_Blueprint::Clear_Tiles() {
  computedTiles.clear();
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  state.extentWidth = 0;
  state.extentDepth = 0;
}

bool Footprint_Blueprint::Check_Building_Placement(const Vec3<float> &position, const float facing,
                                                   std::wstring *const message, const int32_t buildingType) {
  // The check looks at computed tiles, so they must be brought to this position first. The client
  // passes 0 for the city manager.
  Compute_Tiles(position, facing);
  return Building_Placement_Check(*this, Placement_Check_Services::CLIENT, buildingType, 0, message)
      .Check_Computed_Tiles();
}

bool Footprint_Blueprint::Check_Tiles(const Vec3<float> &position, const float facing, const int32_t buildingType,
                                      const int32_t cityManager, const char **const refusalKey) {
  Compute_Tiles(position, facing);
  // Kept as a named object because the refusal key is asked of the same check after it has run.
  Building_Placement_Check check(*this, Placement_Check_Services::SERVER, buildingType, cityManager, nullptr);
  const bool accepted = check.Check_Computed_Tiles();
  if (refusalKey != nullptr) {
    *refusalKey = accepted ? nullptr : check.Refusal_Key();
  }
  return accepted;
}

// Computes no tiles itself, so Compute_Tiles or one of the checks must already have run for the
// position in question.
bool Footprint_Blueprint::Extends_Beyond_Cities_Client(const int32_t buildingType) const {
  return Building_Placement_Check(*this, Placement_Check_Services::CLIENT, buildingType, 0, nullptr)
      .Extends_Beyond_Cities();
}

bool Footprint_Blueprint::Extends_Beyond_Cities_Server(const int32_t buildingType, const int32_t cityManager) const {
  return Building_Placement_Check(*this, Placement_Check_Services::SERVER, buildingType, cityManager, nullptr)
      .Extends_Beyond_Cities();
}

// The tile itself goes into both lists untested; only its neighbours must be playable and not yet
// listed. For a tile at (0, 0) the five neighbours with a negative coordinate drop out.
void Footprint_Blueprint::Register_Tiles(const Tile_Coordinate tile) {
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  state.registeredTiles.push_back(tile);
  state.registeredTilesAndNeighbours.push_back(tile);
  for (const Tile_Coordinate offset : NEIGHBOUR_OFFSETS) {
    // Summed in 64 bits so that the neighbour of a tile at 32767 is tested as 32768 and does not
    // wrap to the far side.
    const int64_t x = int64_t{tile.x} + offset.x;
    const int64_t z = int64_t{tile.z} + offset.z;
    if (!Is_Playable_Tile(x, z)) {
      continue;
    }
    const Tile_Coordinate neighbour = {static_cast<int16_t>(x), static_cast<int16_t>(z)};
    // Tiles registered side by side share neighbours, and this search keeps a shared one from
    // being added again.
    if (!Contains(state.registeredTilesAndNeighbours, neighbour)) {
      state.registeredTilesAndNeighbours.push_back(neighbour);
    }
  }
}
