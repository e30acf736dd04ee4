/*
 * Keeps a building's footprint on the client's landscape, along with the rally point for its
 * spawned units and the rules for seeing it through fog. Register_Footprint lays pathfinding
 * states, level ground and occupancy and sets the registered flag; Unregister_Footprint takes
 * states and occupancy off and clears it. Both go through Compute_Footprint, whose results stay in
 * the footprint blueprint and the placement state singleton until the next computation. Laying
 * also makes the rally markers and default order parameters, which a network message can then
 * overwrite. A change of blueprint takes the old footprint off before the new one is laid.
 */
#include "objects/Client_Building.h"

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Owner.h"
#include "objects/Schematic.h"
#include "clientserver/Server_Positional.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Structures/Ground_heights.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float CLIENT_BUILDING_TILE_SIZE = 5.0f;
// The inverse of the tile size, so a world coordinate times this gives tiles: 12.5 becomes 2.5,
// which floors to tile 2.
constexpr float PER_TILE = 0.2f;
// Below the game set's root folder.
constexpr const char *RALLY_FLAG_MODEL = "Flags\\Land_Spawn_Rally_Point.MESH3";
constexpr const char *RALLY_BUOY_MODEL = "resources\\bouy\\BOUY.MESH3";

int32_t Rally_Target_Reason() {
  // Registered once, on first use; Hold_Target and Release_Safe_Reference must pass and compare
  // the same number.
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Building Rally Target");
  return reason;
}

bool Client_Is_Running() {
  const Client *const client = Client::Instance();
  return client != nullptr && client->Is_Running();
}

// Hidden at the origin in the building's colour, its animation started now.
std::unique_ptr<Schematic> Rally_Marker(const char *modelName, const uint32_t colourIndex) {
  auto marker = std::make_unique<Schematic>(Game_Set::Get_Root_Folder() + modelName, Vec3<float>{0.0f, 0.0f, 0.0f});
  marker->meshVariant = colourIndex;
  marker->Set_Model(marker->Model(), Time_Manager::Client_Clock().Current_Milliseconds());
  marker->Set_Flag(Renderable::VISIBLE, false);
  return marker;
}

bool Is_Wall_Type(const int32_t type) {
  // Relies on the wall types lying together in the enumeration, from WALL to WALL_CROSSROADS.
  return type >= Building_Blueprint::WALL && type <= Building_Blueprint::WALL_CROSSROADS;
}

// Pieces that a wall run passes through without changing their tile.
bool Is_Tower_Piece(const int32_t type) {
  return type == Building_Blueprint::TOWER || type == Building_Blueprint::TOWER_CORNER_IN ||
         type == Building_Blueprint::TOWER_CORNER_OUT || type == Building_Blueprint::GATEHOUSE;
}

// Whether the controller already has a tower or gatehouse standing on the
// tile; a wall laid over it keeps the tower's pathfinding.
bool Has_Own_Tower(Client_Landscape &landscape, const Tile_Coordinate tile, const Client_Side_Object *controller) {
  const Landscape_Tile *const found = landscape.Get_Tile(tile.x, tile.z);
  if (found == nullptr) {
    return false;
  }
  for (Network_Aware_Object *const occupant : found->Occupants()) {
    const auto *const building = dynamic_cast<const Client_Building *>(occupant);
    // Controllers are compared as pointers, so a tower without a controller matches a wall without
    // one.
    if (building == nullptr || building->Controller() != controller) {
      continue;
    }
    const auto *const blueprint = dynamic_cast<const Building_Blueprint *>(building->Blueprint());
    if (blueprint != nullptr && Is_Tower_Piece(blueprint->Get_Building_Type())) {
      return true;
    }
  }
  return false;
}

bool Holds_Grant(const Client_Owner *const viewer, const int32_t objectId) {
  if (viewer == nullptr) {
    return false;
  }
  // A negative expiry never runs out. Otherwise the last moment still counts: an expiry of 30
  // holds at 30.0 and fails after it.
  const auto found = viewer->Sight_Grants().find(objectId);
  if (found == viewer->Sight_Grants().end()) {
    return false;
  }
  // A grant with a time runs out.
  return found->second.expiry < 0.0f || Time_Manager::Client_Clock().Current_Time() <= found->second.expiry;
}

std::vector<Landscape::Tile_Coord> To_Landscape_Tiles(const std::vector<Tile_Coordinate> &tiles) {
  std::vector<Landscape::Tile_Coord> out;
  out.reserve(tiles.size());
  for (const Tile_Coordinate &tile : tiles) {
    out.push_back({tile.x, tile.z});
  }
  return out;
}

}  // namespace

// Client_Side_Object and Client_Manifestation are virtual bases, so this constructor, not
// Client_Unit's, gives them their arguments when a building is made.
Client_Building::Client_Building(const int32_t networkId, Building_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Unit(networkId, blueprint) {}

Client_Building::~Client_Building() {
  // The landscape and the held target were both handed a pointer to this building, so both are
  // told to drop it while the blueprint and controller can still be asked for.
  Unregister_Footprint();
  Hold_Target(nullptr);
}

bool Client_Building::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_BUILDING_ID) {
    *part = this;
    return true;
  }
  return Client_Unit::Query_Interface(interfaceId, part);
}

// Null when there is no blueprint or it is of another kind, so callers check the result.
Building_Blueprint *Client_Building::Building() const { return dynamic_cast<Building_Blueprint *>(Blueprint()); }

Footprint_Blueprint *Client_Building::Footprint() const {
  Building_Blueprint *const building = Building();
  return building != nullptr ? building->Get_Footprint() : nullptr;
}

bool Client_Building::Is_Wall() const {
  const Building_Blueprint *const building = Building();
  return building != nullptr && Is_Wall_Type(building->Get_Building_Type());
}

// Walls, gatehouses and towers spawn nothing and keep no rally point.
bool Client_Building::Keeps_Default_Orders() const {
  const Building_Blueprint *const building = Building();
  if (building == nullptr) {
    return false;
  }
  const int32_t type = building->Get_Building_Type();
  // Two ranges of the enumeration are shut out, both ends included; a type added inside either
  // range would lose its rally point too.
  return !(type >= Building_Blueprint::WALL && type <= Building_Blueprint::GATEHOUSE) &&
         !(type >= Building_Blueprint::TOWER && type <= Building_Blueprint::TOWER_CORNER_OUT);
}

void Client_Building::Defer_Delete() {
  const Building_Blueprint *const building = Building();
  const int32_t type = building != nullptr ? building->Get_Building_Type() : -1;
  Client *const client = Client::Instance();
  if (client != nullptr && type >= Building_Blueprint::WALL && type <= Building_Blueprint::GATEHOUSE) {
    // The object may be gone once this returns, so nothing of it is touched afterwards.
    client->Delete_Object(this);
    return;
  }
  Client_Unit::Defer_Delete();
}

// The place is copied first because taking off the origin offset changes it, and the building's
// own position must stay. The extents are stored even when the result is false.
bool Client_Building::Compute_Footprint(Footprint_Blueprint &footprint) {
  Vec3<float> at = Client_Spatial::Position();
  const float facing = Client_Spatial::Heading();
  footprint.Remove_Origin_Offset(at, facing);
  footprint.Compute_Tiles(at, facing);
  const Footprint_Placement_State &state = Footprint_Placement_State::Get();
  extentX = state.extentWidth;
  extentZ = state.extentDepth;
  // Callers walk tiles and cells with one index, so tile i must belong to cell i. If the counts
  // differ, they must not use the lists.
  return footprint.Get_Computed_Tiles().size() == footprint.Get_Tiles().size();
}

void Client_Building::Register_Footprint() {
  Footprint_Blueprint *const footprint = Footprint();
  Client_Landscape *const landscape = Client_Landscape::Current();
  // The computation comes last because it needs a footprint and overwrites the results of the
  // previous one. Any early return leaves the flag unset, so a later call can try again.
  if (Footprint_Registered() || footprint == nullptr || landscape == nullptr || !Compute_Footprint(*footprint)) {
    return;
  }
  const std::vector<Tile_Coordinate> &computed = footprint->Get_Computed_Tiles();
  const std::vector<Footprint_Tile> &cells = footprint->Get_Tiles();
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  // These lists belong to the placement state that all buildings use, so tiles from an earlier
  // laying would otherwise be levelled to this building's height.
  state.registeredTiles.clear();
  state.registeredTilesAndNeighbours.clear();
  // One list for each pathfinding state below HAS_FORMATION, so that each state is later set with
  // a single call for all its tiles.
  std::array<std::vector<Tile_Coordinate>, Footprint_Tile::HAS_FORMATION> byState;
  std::vector<Tile_Coordinate> occupied;
  const bool wall = Is_Wall();
  for (size_t i = 0; i < computed.size(); ++i) {
    const Footprint_Tile &cell = cells[i];
    const bool gap = (cell.flags & Footprint_Tile::WALL_GAP) != 0;
    // The range check also guards the index into byState: a cell with a state outside it leaves
    // the tile's pathfinding as it was.
    if (cell.pathfinding >= 0 && cell.pathfinding < Footprint_Tile::HAS_FORMATION &&
        !(wall && Has_Own_Tower(*landscape, computed[i], Controller()))) {
      byState[static_cast<size_t>(cell.pathfinding)].push_back(computed[i]);
    }
    // A gap cell still sets pathfinding, but is neither occupied nor flattened. A footprint of 4
    // cells with 1 gap computes 4 tiles and occupies 3.
    if (!gap) {
      occupied.push_back(computed[i]);
      if (cell.deformation == Footprint_Tile::FLATTEN) {
        Footprint_Blueprint::Register_Tiles(computed[i]);
      }
    }
  }
  if (Landscape *const ground = landscape->Ground(); ground != nullptr && !state.registeredTiles.empty()) {
    // Levelled to the building's own height, not to an average of the ground it covers.
    ground->Set_Tile_Heights(To_Landscape_Tiles(state.registeredTiles), Client_Spatial::Position().y);
  }
  if (!state.registeredTilesAndNeighbours.empty()) {
    // Runs after the heights changed, so that whatever stands on these tiles or beside them is
    // settled on the new ground. The building itself is not an occupant yet.
    landscape->Resettle_Occupants(state.registeredTilesAndNeighbours);
  }
  for (size_t pathState = 0; pathState < byState.size(); ++pathState) {
    if (!byState[pathState].empty()) {
      landscape->Set_Pathfinding_State(byState[pathState], static_cast<int32_t>(pathState));
    }
  }
  landscape->Occupy_Footprint(occupied, this, true);
  // The building's own list takes the gap tiles as well, and leaves out coordinates for which the
  // landscape has no tile.
  Tiles().clear();
  for (const Tile_Coordinate &tile : computed) {
    if (Landscape_Tile *const found = landscape->Get_Tile(tile.x, tile.z)) {
      Tiles().push_back(found);
    }
  }
  Create_Rally_Markers();
  // Set last, once all is laid; Unregister_Footprint takes tiles off only when it finds this flag.
  flags |= FOOTPRINT_REGISTERED;
}

void Client_Building::Unregister_Footprint() {
  Footprint_Blueprint *const footprint = Footprint();
  Client_Landscape *const landscape = Client_Landscape::Current();
  // The tiles are worked out again from the present position, heading and blueprint, so this has
  // to run before those change. Heights levelled by the laying are left as they are.
  if (Footprint_Registered() && footprint != nullptr && landscape != nullptr && Compute_Footprint(*footprint)) {
    const std::vector<Tile_Coordinate> &computed = footprint->Get_Computed_Tiles();
    const std::vector<Footprint_Tile> &cells = footprint->Get_Tiles();
    std::vector<Tile_Coordinate> freed;
    std::vector<Tile_Coordinate> occupied;
    const bool wall = Is_Wall();
    for (size_t i = 0; i < computed.size(); ++i) {
      const Footprint_Tile &cell = cells[i];
      if (cell.pathfinding >= 0 && cell.pathfinding < Footprint_Tile::HAS_FORMATION &&
          !(wall && Has_Own_Tower(*landscape, computed[i], Controller()))) {
        // The same test as when laying: a wall tile under the controller's own tower was not given
        // the wall's state, so it is not made passable here either.
        freed.push_back(computed[i]);
      }
      if ((cell.flags & Footprint_Tile::WALL_GAP) == 0) {
        occupied.push_back(computed[i]);
      }
    }
    if (!freed.empty()) {
      landscape->Set_Pathfinding_State(freed, Footprint_Tile::PASSABLE);
    }
    landscape->Occupy_Footprint(occupied, this, false);
  } else if (!Footprint_Registered() && landscape != nullptr && Tiles().size() == 1) {
    // Without a laid footprint the building may still stand on a single tile as a plain unit does,
    // and is removed from that one.
    landscape->Remove_Tile_Occupant(*Tiles().front(), this, true);
  }
  // Cleared even when nothing could be taken off, for instance with no landscape, so that the next
  // laying starts afresh.
  flags &= ~FOOTPRINT_REGISTERED;
  Tiles().clear();
}

void Client_Building::Reapply_Disable() {
  // Harmless when repeated, since a laid footprint makes the call return at once.
  Register_Footprint();
  Client_Unit::Reapply_Disable();
}

void Client_Building::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // A null blueprint fails the cast too, and the building keeps its present blueprint and
  // footprint.
  if (dynamic_cast<Building_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  // Must come before the swap, because the old blueprint's cells tell which tiles to free. Going
  // from 4 cells to 9, 4 tiles are given up and then 9 are laid.
  Unregister_Footprint();
  Client_Unit::Set_Blueprint(newBlueprint);
  Register_Footprint();
}

bool Client_Building::Handle_Message(const uint8_t type, Network_Packet &packet) {
  if (type == MESSAGE_DEFAULT_ORDER_PARAMETERS) {
    return Read_Default_Order_Parameters(packet);
  }
  return Client_Unit::Handle_Message(type, packet);
}

// The block is read whether or not the building keeps parameters, so that
// the rest of the frame stays readable.
bool Client_Building::Read_Default_Order_Parameters(Network_Packet &packet) {
  // Read into a local first, so a packet that breaks off leaves the present orders and target
  // untouched.
  Order_Parameters read;
  if (!read.Read_Packet(packet, false)) {
    return false;
  }
  if (parameters == nullptr) {
    return true;
  }
  const bool running = Client_Is_Running();
  if (running) {
    // Has to precede Hold_Target, because it restores the lighting of the old target through the
    // pointer that is cleared next.
    Hide_Rally_Markers();
  }
  Hold_Target(nullptr);
  *parameters = read;
  const Order_Blueprint *const order = parameters->orderBlueprint;
  // The order is matched to a command by name; with no order, the default command becomes null.
  defaultCommand = order != nullptr ? Command_Blueprint::Registry.Find_By_Name(order->Get_Name()) : nullptr;
  // An order that names no physical object gives null here, and the rally point then falls back to
  // the destination.
  Hold_Target(dynamic_cast<Client_Physical_Object *>(parameters->clientObject));
  if (running) {
    Show_Rally_Point();
  }
  return true;
}

void Client_Building::Create_Rally_Markers() {
  // Existing parameters mean the markers were made by an earlier laying, so laying again after a
  // blueprint change keeps the orders already received.
  if (parameters != nullptr || Footprint() == nullptr || !Keeps_Default_Orders()) {
    return;
  }
  // Parameters, flag and buoy are made together. Show_Rally_Point relies on this when it checks
  // only the parameters, and Set_Controller when it checks only the flag.
  parameters = std::make_unique<Order_Parameters>();
  defaultCommand = Well_Known_Blueprints::Move_Command;
  parameters->orderBlueprint = defaultCommand != nullptr ? defaultCommand->Get_Order() : nullptr;
  rallyFlag = Rally_Marker(RALLY_FLAG_MODEL, meshVariant);
  rallyBuoy = Rally_Marker(RALLY_BUOY_MODEL, meshVariant);
}

void Client_Building::Hide_Rally_Markers() {
  if (target != nullptr) {
    // Undoes the unlit look that Show_Rally_Point gives a target.
    target->Set_Flag(LIT, true);
  }
  for (Schematic *const marker : {rallyFlag.get(), rallyBuoy.get()}) {
    if (marker != nullptr) {
      marker->Set_Flag(VISIBLE, false);
    }
  }
}

void Client_Building::Hold_Target(Client_Physical_Object *const object) {
  // Holding the same object again would release and retake its reference for nothing.
  if (target == object) {
    return;
  }
  if (heldTarget != nullptr) {
    heldTarget->Release_Back_Reference(this, Rally_Target_Reason(), __LINE__, __FILE__);
  }
  // Both pointers name one object through different types and change together; null in both means
  // no target is held.
  target = object;
  heldTarget = object;
  if (heldTarget != nullptr) {
    heldTarget->Add_Back_Reference(this, Rally_Target_Reason(), __LINE__, __FILE__);
  }
}

bool Client_Building::Release_Safe_Reference(Safe_Reference_Target *const released, const int32_t reason) {
  // Only a target being destroyed withdraws it: its body is gone already,
  // so neither its flags are set nor is it reached through it.
  if (reason == Rally_Target_Reason() && heldTarget != nullptr && released == heldTarget) {
    heldTarget->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    heldTarget = nullptr;
    target = nullptr;
    // With the target gone, the next Show_Rally_Point uses the flag or buoy instead.
    return true;
  }
  return Client_Unit::Release_Safe_Reference(released, reason);
}

void Client_Building::Show_Rally_Point() {
  const Client *const client = Client::Instance();
  const Building_Blueprint *const building = Building();
  // Passes only for a building that spawns units and belongs to the local player; a missing
  // controller is ruled out before the comparison.
  if (parameters == nullptr || building == nullptr || building->Get_Spawned_Character() == nullptr ||
      client == nullptr || Controller() == nullptr || Controller() != client->Local_Player()) {
    return;
  }
  if (target != nullptr) {
    target->ambient = Colour(0x00FFFFFFu);
    target->Set_Flag(LIT, false);
    // A target stands in for the marker, so neither flag nor buoy is placed.
    return;
  }
  const bool onWater = building->Get_Spawns_Units_On_Water();
  Schematic *const marker = onWater ? rallyBuoy.get() : rallyFlag.get();
  const Vec2<float> &at = parameters->destination;
  const Landscape *const ground = Landscape::Current();
  // The destination's y is the world's z: (40, 25) puts the marker at x 40 and z 25. The height
  // comes from the landscape, or is 0 without one.
  marker->set_position({at.x, ground != nullptr ? ground->Height_At(onWater, at.x, at.y) : 0.0f, at.y}, 1);
  marker->Set_Flag(VISIBLE, Is_Selected());
}

void Client_Building::On_Selected() {
  Show_Rally_Point();
  Client_Unit::On_Selected();
}

void Client_Building::On_Deselected() {
  if (parameters != nullptr) {
    Hide_Rally_Markers();
  }
  Client_Unit::On_Deselected();
}

void Client_Building::Set_Controller(Client_Side_Object *const player) {
  // The base goes first, so that the markers copy the meshVariant it leaves behind.
  Client_Unit::Set_Controller(player);
  if (Controller() != nullptr && rallyFlag != nullptr) {
    rallyFlag->meshVariant = meshVariant;
    rallyBuoy->meshVariant = meshVariant;
  }
}

bool Client_Building::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  // Buildings do not move; only wall pieces are moved as a run is redrawn.
  if (type == Server_Positional::UPDATE_POSITION && !Is_Wall()) {
    // The three floats are read and thrown away, so that whatever follows in the packet is read
    // from the right place.
    float dropped[3];
    packet.Read_Bytes(dropped, sizeof dropped);
    return !packet.Has_Error();
  }
  return Client_Unit::Handle_State_Update(packet, type);
}

float Client_Building::Get_Item(const int16_t item) const {
  const float value = Client_Unit::Get_Item(item);
  if (item != Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_MAXIMUM_MISSILE_RANGE) || Footprint() == nullptr) {
    return value;
  }
  // Half the longer side plus one tile, in world units. A footprint of 4 by 6 tiles adds (3 + 1) *
  // 5 = 20; before any laying the extents are 0 and it adds 5.
  return value + (static_cast<float>(std::max(extentX, extentZ)) * 0.5f + 1.0f) * CLIENT_BUILDING_TILE_SIZE;
}

void Client_Building::Update_Tile() {
  if (Footprint() == nullptr) {
    Client_Unit::Update_Tile();
  }
}

bool Client_Building::Update_Tile_At(const Vec3<float> &, bool &changed) {
  // Refuses a new tile for any place, whether or not there is a footprint.
  changed = false;
  return false;
}

int32_t Client_Building::Sight_Radius_For(const Client_Owner *const viewer) {
  // A sight range of its own, or a grant that has not run out, leaves the answer to the unit's
  // rule.
  if (Sight_Range() != 0 || Holds_Grant(viewer, Network_Id())) {
    return Client_Unit::Sight_Radius_For(viewer);
  }
  if (viewer != nullptr) {
    return OWN_SIGHT_RADIUS;
  }
  // With no viewer given, the local player stands in: 3 tiles for a building of their own, 0 for
  // another's.
  const Client *const client = Client::Instance();
  return client != nullptr && Controller() != nullptr && Controller() == client->Local_Player() ? OWN_SIGHT_RADIUS
                                                                                                : 0;
}

void Client_Building::on_drawn(Scene_Viewer *const scene) {
  auto *const viewer = dynamic_cast<Client_Owner *>(scene);
  // Owners need no record of their own buildings, and a scene that is not an owner's view has
  // nowhere to keep one.
  if (viewer == nullptr || viewer == dynamic_cast<const Client_Owner *>(Controller())) {
    return;
  }
  viewer->Add_Discovered_Building(Network_Id());
  Set_Flag(FOG_HIDDEN, false);
}

bool Client_Building::fog_hidden(const Ground_heights &ground) const {
  const Client *const client = Client::Instance();
  if (client != nullptr && Controller() != nullptr && Controller() == client->Local_Player()) {
    return false;
  }
  // The cheaper test of the base comes first; the corners matter only when it says hidden.
  if (!Renderable::fog_hidden(ground)) {
    return false;
  }
  if (Footprint() == nullptr || (extentX <= 1 && extentZ <= 1)) {
    return true;
  }
  // A footprint is seen from any of its corners.
  const auto column = static_cast<int32_t>(std::floor(position.x * PER_TILE));
  // Floor, not a cast, keeps negative places right: -2.5 is -0.5 tiles and belongs to row -1, not
  // 0.
  const auto row = static_cast<int32_t>(std::floor(position.z * PER_TILE));
  const Vec2<float> offset = ground.Grid_Offset();
  // Rounded, since the product with 0.2 may fall just short of a whole number and a plain cast
  // would lose a tile.
  const auto gridColumn = static_cast<int32_t>(std::lround(offset.x * PER_TILE));
  const auto gridRow = static_cast<int32_t>(std::lround(offset.y * PER_TILE));
  // For 3 by 3 tiles at (52.5, 32.5) the centre is column 10, row 6 and both halves are 1, giving
  // columns 9 and 11 and rows 5 and 7. A grid offset of 100 adds 20 to each.
  const int32_t halfX = extentX / 2;
  const int32_t halfZ = extentZ / 2;
  const std::array<std::array<int32_t, 2>, 4> corners = {
      {{column - halfX, row - halfZ}, {column - halfX, row + halfZ}, {column + halfX, row - halfZ},
       {column + halfX, row + halfZ}}};
  for (const auto &[x, z] : corners) {
    // Tiles off the playable grid are never explored.
    if (ground.Explored(x + gridColumn, z + gridRow)) {
      return false;
    }
  }
  return true;
}
