/*
 * Answers the placement checks from the current landscapes. Occupants come from the server
 * landscape's tile, each turned by Describe into a plain record; height ranges come from the
 * general current landscape whichever side asks. Where there is no landscape or no such tile, the
 * answers are an empty list and zero heights.
 */
#include "objects/Landscape_Placement_Services.h"

#include "clientserver/Server_Manifestation.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "clientserver/Server_Directional.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

namespace {

// Clears the pointer first, because Describe uses one variable for several queries and must not
// see an earlier answer.
bool Answers(Server_Side_Object &object, const int32_t interfaceId, void **part) {
  *part = nullptr;
  return object.Query_Interface(interfaceId, part);
}

}  // namespace

// Fills in what the object answers for and leaves the rest at the record's defaults. Each part
// pointer is used before the next query overwrites it.
Placement_Occupant Landscape_Placement_Services::Describe(Server_Side_Object &object) {
  Placement_Occupant occupant;
  occupant.networkId = object.Network_Id();
  void *part = nullptr;
  occupant.isCharacter = Answers(object, Server_Side_Object::SERVER_CHARACTER_ID, &part);
  if (Answers(object, Server_Directional::SERVER_DIRECTIONAL_ID, &part)) {
    occupant.facing = static_cast<Server_Directional *>(part)->heading;
  }
  // Only the yes or no is kept; the blueprint itself comes from the manifestation queried next.
  const bool building = Answers(object, Server_Side_Object::SERVER_BUILDING_ID, &part);
  if (!Answers(object, Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    return occupant;
  }
  Manifestor_Blueprint *const blueprint = static_cast<Server_Manifestation *>(part)->Blueprint();
  if (building) {
    // Null when the blueprint is not a building's, even though the object answers as a building.
    occupant.building = dynamic_cast<const Building_Blueprint *>(blueprint);
  }
  if (const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(blueprint)) {
    occupant.canBeBuiltUpon = physical->Get_Can_Be_Built_Upon();
  }
  return occupant;
}

std::vector<Placement_Occupant> Landscape_Placement_Services::Get_Occupants(const Side side,
                                                                            const Tile_Coordinate tile) {
  std::vector<Placement_Occupant> occupants;
  Server_Landscape *const landscape = Server_Landscape::Current();
  // The client side gets no tile and so takes the same empty return as a place off the grid.
  const Landscape_Tile *const found =
      side == SERVER && landscape != nullptr ? landscape->Get_Tile(tile.x, tile.z) : nullptr;
  if (found == nullptr) {
    return occupants;
  }
  for (Network_Aware_Object *const object : found->Occupants()) {
    // The cast holds because the tile belongs to the server's landscape, whose occupants are
    // server objects.
    occupants.push_back(Describe(*static_cast<Server_Side_Object *>(object)));
  }
  return occupants;
}

void Landscape_Placement_Services::Get_Tile_Height_Range(Side, const Tile_Coordinate tile, float &highest,
                                                         float &lowest) {
  const Landscape *const landscape = Landscape::Current();
  // The landscape takes lowest before highest, the reverse of this method's own parameters;
  // swapping them would compile unnoticed.
  if (landscape == nullptr || !landscape->Tile_Height_Range(tile.x, tile.z, lowest, highest)) {
    highest = 0.0f;
    lowest = 0.0f;
  }
}

void Landscape_Placement_Services::Get_Tile_Height_Ranges(Side, const Tile_Coordinate *const tiles, const size_t count,
                                                          float *const highest, float *const lowest) {
  const Landscape *const landscape = Landscape::Current();
  // Each tile stands alone: with three tiles and the second off the grid, only the second pair
  // becomes 0. Both output arrays need room for count values.
  for (size_t index = 0; index < count; ++index) {
    if (landscape == nullptr || !landscape->Tile_Height_Range(tiles[index].x, tiles[index].z, lowest[index],
                                                              highest[index])) {
      highest[index] = 0.0f;
      lowest[index] = 0.0f;
    }
  }
}
