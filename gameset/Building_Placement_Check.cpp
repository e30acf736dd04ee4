/*
 * Decides whether a building may stand on the tiles its footprint computed last, and names a
 * refusal by a string table key. The constructor fetches the candidate for its side, so that must
 * be recorded in the services beforehand. Each tile goes through an occupant rule chosen by
 * building type, then terrain, then height. The height range grows from tile to tile, so an object
 * serves a single run. The client carries on after a failure to colour decals, while the server
 * stops. A separate test tells whether a civic building reaches beyond the cities.
 */
#include "gameset/Building_Placement_Check.h"

#include "core/CStringTable.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Terrain_Blueprint_List.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "terrain/Cardinal_Angles.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

const char *const CANNOT_BUILD_HERE = "BUILDING_PLACEMENT_CANNOT_BUILD_HERE";
const char *const WALL_GAP = "BUILDING_PLACEMENT_WALL_GAP";
const char *const TOWERS_ADJACENT = "BUILDING_PLACEMENT_TOWERS_CANNOT_BE_NEXT_TO_EACH_OTHER";
const char *const INVALID_TERRAIN = "BUILDING_PLACEMENT_INVALID_TERRAIN_TYPE";
const char *const TOO_STEEP = "BUILDING_PLACEMENT_TOO_STEEP";
const char *const OVERLAPS_NEIGHBOUR = "BUILDING_PLACEMENT_OVERLAPS_NEIGHBOURING_BUILDING";
// Rules return null for no objection, so their results are compared as pointers and not as text.
const char *const PASS = nullptr;

// Ground this uneven under a flattened tile reaches the buildings around it.
constexpr float NEIGHBOUR_REACH_HEIGHT = 2.5f;

constexpr std::array<Tile_Coordinate, 8> NEIGHBOUR_OFFSETS = {
    {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};

using Type = Building_Blueprint::Building_Type;

// This and the tower test below are range tests, so they depend on the wall kinds, and likewise
// the tower kinds, staying contiguous in the enum.
bool Is_Wall_Piece(const int32_t type) { return type >= Type::WALL && type <= Type::WALL_CROSSROADS; }
bool Is_Tower(const int32_t type) { return type >= Type::TOWER && type <= Type::TOWER_CORNER_OUT; }
bool Is_Civic(const int32_t type) { return type == Type::CIVIC || type == Type::CIVIC_CENTER; }
bool Is_Wall_Gap(const Footprint_Tile &record) { return (record.flags & Footprint_Tile::WALL_GAP) != 0; }

int32_t Type_Of(const Placement_Occupant &occupant) {
  // Callers dereference the building after a wall or tower match, so -1 must stay outside those
  // ranges.
  return occupant.building != nullptr ? occupant.building->Get_Building_Type() : -1;
}

int64_t Playable_Tiles(const uint32_t tiles, const uint32_t edge) {
  // The edge is taken off both sides, in signed 64 bits so that a large edge cannot wrap: 128
  // tiles with an edge of 8 leave 112, while 10 with an edge of 6 give -2, raised to 0.
  return std::max<int64_t>(int64_t{tiles} - 2 * int64_t{edge}, 0);
}

bool Is_Playable(const int64_t x, const int64_t z) {
  const Landscape *const landscape = Landscape::Current();
  return landscape != nullptr && x >= 0 && z >= 0 && x < Playable_Tiles(landscape->Width(), landscape->Edge()) &&
         z < Playable_Tiles(landscape->Height(), landscape->Edge());
}

// The neighbour as a tile when it lies on the playable grid.
bool Playable_Neighbour(const Tile_Coordinate tile, const Tile_Coordinate offset, Tile_Coordinate &neighbour) {
  // Widened before adding, so 32767 + 1 is tested as 32768 and not as a wrapped negative;
  // narrowing waits until the tile is known to be playable.
  const int64_t x = int64_t{tile.x} + offset.x;
  const int64_t z = int64_t{tile.z} + offset.z;
  if (!Is_Playable(x, z)) {
    return false;
  }
  neighbour = {static_cast<int16_t>(x), static_cast<int16_t>(z)};
  return true;
}

int16_t Saturate(const int32_t value) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Unlike Playable_Neighbour this does not ask about the grid, so the result may lie off it; at the
// 16-bit limit the coordinate stays where it is.
Tile_Coordinate Offset_Tile(const Tile_Coordinate tile, const Tile_Coordinate offset) {
  return {Saturate(int32_t{tile.x} + offset.x), Saturate(int32_t{tile.z} + offset.z)};
}

bool Contains(const std::vector<Tile_Coordinate> &tiles, const Tile_Coordinate tile) {
  return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

}  // namespace

// The height range starts inverted, so the first tile tested replaces both ends. The message
// buffer is dropped on the server, which makes Write_Message record only the key there.
Building_Placement_Check::Building_Placement_Check(const Footprint_Blueprint &checkedFootprint,
                                                   const Placement_Check_Services::Side checkSide, const int32_t type,
                                                   const int32_t manager, std::wstring *const messageBuffer)
    : footprint(checkedFootprint),
      side(checkSide),
      buildingType(type),
      cityManager(manager),
      message(checkSide == Placement_Check_Services::CLIENT ? messageBuffer : nullptr),
      services(Placement_Check_Services::Get()),
      highest(std::numeric_limits<float>::lowest()),
      lowest(std::numeric_limits<float>::max()) {
  if (side == Placement_Check_Services::CLIENT) {
    grid = Client_Landscape::Current();
  } else {
    grid = Server_Landscape::Current();
  }
  if (services != nullptr) {
    candidate = side == Placement_Check_Services::CLIENT ? services->Get_Client_Candidate()
                                                         : services->Get_Server_Candidate(cityManager);
    occupantsAreTilesOwn = services->Occupants_Are_Tiles_Own();
  }
  // Without a landscape both extents stay 0, and Find_Tile then finds no tile at all.
  if (const Landscape *const landscape = Landscape::Current()) {
    playableX = Playable_Tiles(landscape->Width(), landscape->Edge());
    playableZ = Playable_Tiles(landscape->Height(), landscape->Edge());
  }
}

bool Building_Placement_Check::Check_Computed_Tiles() {
  const std::vector<Tile_Coordinate> &computed = footprint.Get_Computed_Tiles();
  const std::vector<Footprint_Tile> &records = footprint.Get_Tiles();
  // Nothing to test counts as accepted, even with no services or landscape, because this comes
  // before those are looked at.
  if (computed.empty()) {
    return true;
  }
  // Tiles and records are paired by index further on, so differing counts are refused before the
  // loop.
  if (services == nullptr || grid == nullptr || Landscape::Current() == nullptr || computed.size() != records.size()) {
    Write_Message(CANNOT_BUILD_HERE);
    return false;
  }
  const bool client = side == Placement_Check_Services::CLIENT;
  // The heights of the whole footprint in one call, into room kept from the
  // last check (taken out for the check, so a check run meanwhile takes its
  // own); only the tiles that reach the height rule count.
  static thread_local std::vector<float> spareHeights;
  std::vector<float> heights;
  heights.swap(spareHeights);
  // One buffer holds both arrays: for 3 tiles, entries 0 to 2 are the highest corners and 3 to 5
  // the lowest. A reused buffer may still hold old heights until the services fill it.
  heights.resize(2 * computed.size());
  float *const tileHighest = heights.data();
  float *const tileLowest = heights.data() + computed.size();
  services->Get_Tile_Height_Ranges(side, computed.data(), computed.size(), tileHighest, tileLowest);
  const bool accepted = Check_Tiles(computed, records, tileHighest, tileLowest, client);
  // Hands the buffer back for the next check on this thread; pointers into it must not be used
  // after this.
  spareHeights.swap(heights);
  return accepted;
}

bool Building_Placement_Check::Check_Tiles(const std::vector<Tile_Coordinate> &computed,
                                           const std::vector<Footprint_Tile> &records, const float *const tileHighest,
                                           const float *const tileLowest, const bool client) {
  bool failed = false;
  bool outside = false;
  for (size_t index = 0; index < computed.size(); ++index) {
    const Landscape_Tile *const tile = Find_Tile(computed[index]);
    if (tile == nullptr) {
      // The server is done at the first tile off the grid, while the client goes on so that the
      // remaining tiles still get their decals.
      if (!client) {
        refusalKey = CANNOT_BUILD_HERE;
        return false;
      }
      outside = true;
      continue;
    }
    Check_Tile(*tile, computed[index], records[index], tileHighest[index], tileLowest[index], failed);
    if (!client && failed) {
      return false;
    }
    // The failed flag is never reset between tiles: if the third of five tiles fails, the first
    // two decals are green and the last three red.
    if (client) {
      services->Add_Placement_Decal(computed[index], failed ? Colour::Red : Colour::Green);
    }
  }
  // Decals added before or after the missing tile may be green, so all are turned red once the
  // loop is over.
  if (outside) {
    services->Make_Placement_Decals_Red();
    return false;
  }
  return !failed;
}

void Building_Placement_Check::Check_Tile(const Landscape_Tile &tile, const Tile_Coordinate computed,
                                          const Footprint_Tile &record, const float tileHighest,
                                          const float tileLowest, bool &failed) {
  const char *key = Tile_Rule(tile, computed, record);
  if (key == PASS) {
    key = Terrain_Rule(tile, record);
  }
  // Returning here keeps this tile's heights out of the running range, so only tiles that pass the
  // occupant and terrain rules count towards steepness.
  if (key != PASS) {
    Write_Message(key);
    failed = true;
    return;
  }
  key = Height_Rule(computed, record, tileHighest, tileLowest);
  if (key != PASS) {
    // A height refusal does not replace the text of an earlier failure, whereas an occupant or
    // terrain refusal above does.
    if (!failed) {
      Write_Message(key);
    }
    failed = true;
  }
}

const char *Building_Placement_Check::Tile_Rule(const Landscape_Tile &tile, const Tile_Coordinate computed,
                                                const Footprint_Tile &record) {
  if (buildingType < Type::INDEPENDANT || buildingType > Type::TOWER_CORNER_OUT) {
    return CANNOT_BUILD_HERE;
  }
  if (Is_Civic(buildingType)) {
    // A null key can mean either that a wall was found and allowed or that no wall was found. The
    // decided flag tells them apart, and only the second goes on to the general rule.
    bool decided = false;
    const char *const key = Civic_Wall_Rule(tile, computed, record, decided);
    if (decided) {
      return key;
    }
  }
  switch (buildingType) {
    case Type::GATEHOUSE:
      return Gatehouse_Rule(computed, record);
    case Type::TOWER:
      return Tower_Rule(computed);
    case Type::TOWER_CORNER_IN:
    case Type::TOWER_CORNER_OUT:
      return Corner_Tower_Rule(computed);
    default:
      return General_Rule(tile, computed, record);
  }
}

// Civic buildings may stand against a wall, and across it where the city
// manager lets the wall have a gap.
const char *Building_Placement_Check::Civic_Wall_Rule(const Landscape_Tile &tile, const Tile_Coordinate computed,
                                                      const Footprint_Tile &record, bool &decided) {
  // Only blocked tiles are searched for a wall; on others the general rule judges.
  if (tile.pathfindingState != Footprint_Tile::BLOCKED &&
      tile.pathfindingState != Footprint_Tile::BLOCKED_BY_CITY_PERIMETER) {
    return PASS;
  }
  for (const Placement_Occupant &occupant : services->Get_Occupants(side, computed)) {
    if (!Is_Wall_Piece(Type_Of(occupant))) {
      continue;
    }
    decided = true;
    // The first wall piece settles the tile. A record that is not a gap merely stands against the
    // wall and passes; a gap record needs the wall's acceptance.
    if (!Is_Wall_Gap(record) || Accepts(occupant.networkId)) {
      return PASS;
    }
    return WALL_GAP;
  }
  return PASS;
}

const char *Building_Placement_Check::General_Rule(const Landscape_Tile &tile, const Tile_Coordinate computed,
                                                   const Footprint_Tile &record) {
  // Saves asking the services about a tile that is known to be empty.
  if (Known_Bare(tile)) {
    return PASS;
  }
  for (const Placement_Occupant &occupant : services->Get_Occupants(side, computed)) {
    if (occupant.isCharacter) {
      // A character is in the way only where the building would block movement; elsewhere in the
      // footprint it is ignored.
      if (record.pathfinding == Footprint_Tile::BLOCKED) {
        return CANNOT_BUILD_HERE;
      }
      continue;
    }
    if (occupant.canBeBuiltUpon || Is_Wall_Gap(record)) {
      continue;
    }
    // Civic buildings may share a tile with a gatehouse, and this settles the tile without looking
    // at later occupants.
    if (Type_Of(occupant) == Type::GATEHOUSE && Is_Civic(buildingType)) {
      return PASS;
    }
    return CANNOT_BUILD_HERE;
  }
  return PASS;
}

const char *Building_Placement_Check::Gatehouse_Rule(const Tile_Coordinate computed, const Footprint_Tile &record) {
  for (const Placement_Occupant &occupant : services->Get_Occupants(side, computed)) {
    // The first building met decides: it must be a wall piece of the same race and cardinal
    // facing. A tile with no building can still pass, so a gatehouse does not need a wall.
    if (occupant.building != nullptr) {
      const bool onWall = Is_Wall_Piece(Type_Of(occupant)) && Same_Race(*occupant.building) &&
                          Angles_Same_Cardinal(occupant.facing, candidate.facing);
      return onWall ? PASS : CANNOT_BUILD_HERE;
    }
    if (occupant.isCharacter) {
      if (record.pathfinding == Footprint_Tile::BLOCKED) {
        return CANNOT_BUILD_HERE;
      }
      continue;
    }
    if (!occupant.canBeBuiltUpon) {
      return CANNOT_BUILD_HERE;
    }
  }
  return PASS;
}

const char *Building_Placement_Check::Tower_Rule(const Tile_Coordinate computed) {
  for (const Placement_Occupant &occupant : services->Get_Occupants(side, computed)) {
    const int32_t type = Type_Of(occupant);
    // A type match implies a building, since Type_Of gives -1 without one, so the dereference is
    // sound.
    if ((type == Type::WALL || type == Type::WALL_CROSSROADS) && Same_Race(*occupant.building)) {
      const char *const key = Tower_Neighbour_Rule(computed);
      if (key != PASS) {
        return key;
      }
      // A wall facing another way does not pass by itself: it falls to the test below, which
      // refuses unless it can be built upon, in which case the search goes on.
      if (Angles_Same_Cardinal(occupant.facing, candidate.facing)) {
        return PASS;
      }
    }
    if (!occupant.canBeBuiltUpon) {
      return CANNOT_BUILD_HERE;
    }
  }
  // Reached when no suitable wall was found, so a tower cannot stand on open ground.
  return CANNOT_BUILD_HERE;
}

const char *Building_Placement_Check::Tower_Neighbour_Rule(const Tile_Coordinate computed) {
  for (const Tile_Coordinate offset : NEIGHBOUR_OFFSETS) {
    Tile_Coordinate neighbour;
    if (!Playable_Neighbour(computed, offset, neighbour)) {
      // At the rim of the playable grid the client refuses, while the server skips the neighbour
      // and tests the others.
      if (side == Placement_Check_Services::CLIENT) {
        return CANNOT_BUILD_HERE;
      }
      continue;
    }
    for (const Placement_Occupant &occupant : services->Get_Occupants(side, neighbour)) {
      if (Is_Tower(Type_Of(occupant)) && Same_Race(*occupant.building)) {
        return TOWERS_ADJACENT;
      }
    }
  }
  return PASS;
}

const char *Building_Placement_Check::Corner_Tower_Rule(const Tile_Coordinate computed) {
  // Each corner tower fits only its own kind of corner: an inward tower needs an inward wall
  // corner, and an outward one an outward corner.
  const int32_t matchingWall = buildingType == Type::TOWER_CORNER_IN ? Type::WALL_CORNER_IN : Type::WALL_CORNER_OUT;
  for (const Placement_Occupant &occupant : services->Get_Occupants(side, computed)) {
    if (Type_Of(occupant) == matchingWall && Same_Race(*occupant.building) &&
        Angles_Same_Cardinal(occupant.facing, candidate.facing)) {
      return PASS;
    }
    if (!occupant.canBeBuiltUpon) {
      return CANNOT_BUILD_HERE;
    }
  }
  return CANNOT_BUILD_HERE;
}

const char *Building_Placement_Check::Terrain_Rule(const Landscape_Tile &tile, const Footprint_Tile &record) const {
  // An override terrain hides the ground terrain, so only the override is looked up in the allowed
  // list. A record without a list accepts any terrain.
  const Terrain_Blueprint *const terrain = tile.overrideTerrain != nullptr ? tile.overrideTerrain : tile.groundTerrain;
  if (record.allowedTerrains != nullptr && !record.allowedTerrains->Contains(terrain)) {
    return INVALID_TERRAIN;
  }
  return PASS;
}

const char *Building_Placement_Check::Height_Rule(const Tile_Coordinate computed, const Footprint_Tile &record,
                                                  const float tileHighest, const float tileLowest) {
  // The range spans the tiles tested so far, not just this one. With a limit of 4, tiles of 10 to
  // 11 and 12 to 14.5 give 14.5 - 10 = 4.5, so the second is too steep although it spans only 2.5
  // itself. The range never shrinks, so later tiles that get here fail too.
  highest = std::max(highest, tileHighest);
  lowest = std::min(lowest, tileLowest);
  const float difference = highest - lowest;
  if (difference > footprint.Get_Max_Foundation_Height_Differential()) {
    return TOO_STEEP;
  }
  // The neighbour search comes last because it queries the occupants of up to eight tiles.
  if (record.deformation == Footprint_Tile::FLATTEN && !Is_Wall_Gap(record) && difference >= NEIGHBOUR_REACH_HEIGHT &&
      Overlaps_Neighbour(computed)) {
    return OVERLAPS_NEIGHBOUR;
  }
  return PASS;
}

bool Building_Placement_Check::Overlaps_Neighbour(const Tile_Coordinate computed) {
  for (const Tile_Coordinate offset : NEIGHBOUR_OFFSETS) {
    Tile_Coordinate neighbour;
    // Tiles of the building's own footprint are not neighbours, so only the ring around it is
    // searched.
    if (!Playable_Neighbour(computed, offset, neighbour) || Contains(footprint.Get_Computed_Tiles(), neighbour)) {
      continue;
    }
    for (const Placement_Occupant &occupant : services->Get_Occupants(side, neighbour)) {
      const int32_t type = Type_Of(occupant);
      if (occupant.building == nullptr || Is_Wall_Piece(type)) {
        continue;
      }
      if (type == Type::GATEHOUSE) {
        // A gatehouse next door is tolerated if accepted. The server's question here carries no
        // city manager, unlike the one in Accepts.
        const bool accepted = side == Placement_Check_Services::CLIENT
                                  ? services->Client_Accepts(occupant.networkId)
                                  : services->Server_Owner_Accepts(occupant.networkId);
        if (accepted) {
          continue;
        }
      }
      return true;
    }
  }
  return false;
}

bool Building_Placement_Check::Extends_Beyond_Cities() {
  if (!Is_Civic(buildingType)) {
    return false;
  }
  // Without services no city can be looked up, so a civic building counts as reaching beyond.
  if (services == nullptr) {
    return true;
  }
  const std::vector<Tile_Coordinate> &computed = footprint.Get_Computed_Tiles();
  const std::vector<Footprint_Tile> &records = footprint.Get_Tiles();
  const Footprint_Placement_State &state = Footprint_Placement_State::Get();
  // Both sides must exceed one tile for the surroundings to be tested: 2 by 3 is wide, 1 by 5 is
  // not.
  const bool wide = state.extentWidth > 1 && state.extentDepth > 1;
  for (size_t index = 0; index < computed.size() && index < records.size(); ++index) {
    const Tile_Coordinate tile = computed[index];
    if (Is_Wall_Gap(records[index])) {
      continue;
    }
    // A tile in some other city is no reason to refuse here, but it skips the test of its
    // surroundings; a tile in no city ends the search.
    if (!In_Players_City(tile)) {
      if (!In_Any_City(tile)) {
        return true;
      }
      continue;
    }
    if (!wide) {
      continue;
    }
    for (const Tile_Coordinate offset : NEIGHBOUR_OFFSETS) {
      if (!In_Any_City(Offset_Tile(tile, offset))) {
        return true;
      }
    }
  }
  // Runs only after every tile has passed, since each refusal returns earlier.
  if (side == Placement_Check_Services::CLIENT) {
    services->Client_End_Placement_Preview();
  }
  return false;
}

bool Building_Placement_Check::Accepts(const int32_t object) {
  return side == Placement_Check_Services::CLIENT ? services->Client_Accepts(object)
                                                  : services->Server_Accepts(cityManager, object);
}

bool Building_Placement_Check::Same_Race(const Building_Blueprint &building) const {
  // With no candidate building nothing matches, so the rules that need a wall of the same race
  // cannot be met by one.
  if (candidate.building == nullptr) {
    return false;
  }
  const int16_t race = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_RACE_TYPE);
  // Race is compared as the starting amount of the race item, so two buildings that start with
  // equal amounts count as the same race.
  return building.Get_Starting_Amount(race) == candidate.building->Get_Starting_Amount(race);
}

bool Building_Placement_Check::In_Players_City(const Tile_Coordinate tile) {
  return side == Placement_Check_Services::CLIENT ? services->Client_Tile_In_Players_City(tile)
                                                  : services->Server_Tile_In_Players_City(cityManager, tile);
}

bool Building_Placement_Check::In_Any_City(const Tile_Coordinate tile) {
  return side == Placement_Check_Services::CLIENT ? services->Client_Tile_In_Any_City(tile)
                                                  : services->Server_Tile_In_Any_City(cityManager, tile);
}

void Building_Placement_Check::Write_Message(const char *const key) {
  // The key keeps the first refusal while the text is overwritten by each call, so after two
  // refusals on the client they can name different reasons.
  if (refusalKey == nullptr) {
    refusalKey = key;
  }
  if (message != nullptr) {
    *message = Global_String_Table().LookupNarrow(key);
  }
}

// The playable extent was read when the check began; the landscape does not
// change under one check.
const Landscape_Tile *Building_Placement_Check::Find_Tile(const Tile_Coordinate tile) const {
  if (grid == nullptr || tile.x < 0 || tile.z < 0 || tile.x >= playableX || tile.z >= playableZ) {
    return nullptr;
  }
  return grid->Get_Tile(tile.x, tile.z);
}

bool Building_Placement_Check::Known_Bare(const Landscape_Tile &tile) const {
  // An empty list proves the tile bare only when the services report the tile's own occupants;
  // otherwise the services must still be asked.
  return occupantsAreTilesOwn && tile.Occupants().empty();
}
