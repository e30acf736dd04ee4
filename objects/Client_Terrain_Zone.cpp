/*
 * Keeps a zone's list of tiles and derives its border from it. The creation state fills the list
 * and then builds the outline; later notices add or remove single tiles. Tiles are looked up by x
 * and z on the current client grid and held as borrowed pointers, so the list relies on those
 * tiles staying where they are.
 */
#include "objects/Client_Terrain_Zone.h"

#include "clientserver/Network_Packet.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Terrain_Zone_Tile_Notice.h"

#include <algorithm>
#include <array>

namespace {

// Bits of one tile of the creation state: x and z.
constexpr uint32_t TILE_BITS = 64;

// Exact equality: both copies of a shared edge come from the same corners.
bool Same_Edge(const Client_Terrain_Zone::Segment &a, const Client_Terrain_Zone::Segment &b) {
  return a.start == b.start && a.delta == b.delta;
}

Client_Terrain_Zone::Segment Edge(const Vec3<float> &from, const Vec3<float> &to) {
  return {from, {to.x - from.x, to.y - from.y, to.z - from.z}};
}

}  // namespace

Client_Terrain_Zone::Client_Terrain_Zone(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint), Client_Item_Bearer(networkId, blueprint),
      zoneBlueprint(dynamic_cast<const Terrain_Zone_Blueprint *>(blueprint)) {}

bool Client_Terrain_Zone::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_TERRAIN_ZONE_ID) {
    *part = this;
    return true;
  }
  return Client_Item_Bearer::Query_Interface(interfaceId, part);
}

void Client_Terrain_Zone::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  const auto *const zone = dynamic_cast<const Terrain_Zone_Blueprint *>(newBlueprint);
  // A blueprint of another kind is ignored whole, so zoneBlueprint and the base class's blueprint
  // change together or not at all.
  if (zone == nullptr) {
    return;
  }
  zoneBlueprint = zone;
  Client_Item_Bearer::Set_Blueprint(newBlueprint);
}

bool Client_Terrain_Zone::Add_Tile(const int32_t x, const int32_t z) {
  Client_Landscape *const grid = Client_Landscape::Current();
  Landscape_Tile *const tile = grid != nullptr ? grid->Get_Tile(x, z) : nullptr;
  if (tile != nullptr) {
    tiles.push_back(tile);
  }
  return tile != nullptr;
}

void Client_Terrain_Zone::Remove_Tile(const int32_t x, const int32_t z) {
  Client_Landscape *const grid = Client_Landscape::Current();
  Landscape_Tile *const tile = grid != nullptr ? grid->Get_Tile(x, z) : nullptr;
  const auto listed = std::find(tiles.begin(), tiles.end(), tile);
  // Taking away a tile the grid lacks or the zone does not list does nothing.
  if (tile != nullptr && listed != tiles.end()) {
    tiles.erase(listed);
  }
}

bool Client_Terrain_Zone::Read_Creation_State(Network_Packet &packet) {
  if (!Client_Side_Object::Read_Creation_State(packet)) {
    return false;
  }
  const int32_t count = packet.Read_Int32();
  // The count is checked against the bits left before the loop trusts it: 3 tiles need 192 unread
  // bits. Negative counts are refused before the cast, and the 64-bit product cannot wrap.
  if (packet.Has_Error() || count < 0 ||
      static_cast<uint64_t>(count) * TILE_BITS > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = packet.Read_Int32();
    const int32_t z = packet.Read_Int32();
    Add_Tile(x, z);
  }
  // Built once after the last tile, because an edge can only be dropped when the tile on its other
  // side is listed too.
  Build_Outline();
  return !packet.Has_Error();
}

bool Client_Terrain_Zone::Handle_Message(const uint8_t type, Network_Packet &packet) {
  if (type != Terrain_Zone_Tile_Notice::ADD_TILE && type != Terrain_Zone_Tile_Notice::REMOVE_TILE) {
    return Client_Item_Bearer::Handle_Message(type, packet);
  }
  Terrain_Zone_Tile_Notice notice;
  // A notice that cannot be read still counts as handled; the tiles stay as they are.
  if (!notice.Read(packet)) {
    return true;
  }
  if (type == Terrain_Zone_Tile_Notice::ADD_TILE) {
    Add_Tile(notice.x, notice.z);
  } else {
    Remove_Tile(notice.x, notice.z);
  }
  return true;
}

// Each tile gives its four edges running in +x or +z from the lower corner,
// so an edge two listed tiles share comes twice, equal in start and delta,
// and both copies drop out.
void Client_Terrain_Zone::Build_Outline() {
  outline.clear();
  // The ground the client draws, its own or its server's.
  Client_Landscape *const grid = Client_Landscape::Current();
  const Landscape *const ground = Landscape::Current();
  if (grid == nullptr || ground == nullptr) {
    return;
  }
  std::vector<Segment> edges;
  for (const Landscape_Tile *const tile : tiles) {
    int32_t x = 0;
    int32_t z = 0;
    std::array<Vec3<float>, 4> c;
    // A tile without coordinates or ground corners gives no edges, so a neighbour's edge towards
    // it stays in the outline.
    if (!grid->Get_Tile_Coordinates(*tile, x, z) || !ground->Tile_Corners(x, z, c)) {
      continue;
    }
    edges.push_back(Edge(c[1], c[3]));
    edges.push_back(Edge(c[0], c[2]));
    edges.push_back(Edge(c[0], c[1]));
    edges.push_back(Edge(c[2], c[3]));
  }
  // Every edge is compared with the others, skipping itself by index. Two adjoining tiles give 8
  // edges, of which the shared one comes twice, so 6 remain.
  for (size_t i = 0; i < edges.size(); ++i) {
    bool shared = false;
    for (size_t j = 0; j < edges.size() && !shared; ++j) {
      shared = j != i && Same_Edge(edges[i], edges[j]);
    }
    if (!shared) {
      Segment kept = edges[i];
      // The lift goes on a copy, so the edges still to be compared keep their ground heights and
      // go on matching exactly.
      kept.start.y += OUTLINE_LIFT;
      outline.push_back(kept);
    }
  }
}
