/*
 * Ties a building to the landscape's tiles and to the orders its new units take. Laying the
 * footprint clears the ground, sets pathfinding states, levels and occupies tiles, then works out
 * the spawn point, which may in turn create and send default order parameters. The stored tile
 * lists describe the last laying, so a change of blueprint or footprint takes the old one off
 * before the new one goes down. A target held by the order parameters is paired with a back
 * reference, released before the parameters are dropped. Joining chooses a settlement or manager
 * by building type.
 */
#include "objects/Server_Building.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "core/Text_File_Parser.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "orders/Order_Keywords.h"
#include "terrain/Server_Landscape.h"

#include "core/Diagnostic_Trace.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Current_Building_Marker.h"
#include "objects/Server_Prop.h"
#include "objects/Server_Owner.h"
#include "objects/Settlement_Join.h"
#include "orders/Timed_Move.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// The player that joins the building holds its cities.
Server_Owner *City_Manager_Of(Server_Side_Object &holder) { return dynamic_cast<Server_Owner *>(&holder); }

// A missing blueprint, or one that is no building's, counts as INDEPENDANT and gives false.
// Clear_Tile_For_Footprint and Has_Own_Tower_Piece share this test, so the pieces a wall spares
// from deletion are the same ones whose path state it leaves alone.
bool Stands_As_Tower_Piece(const Server_Building &building) {
  const auto *const blueprint = dynamic_cast<const Building_Blueprint *>(building.Blueprint());
  const int32_t type = blueprint != nullptr ? blueprint->Get_Building_Type() : Building_Blueprint::INDEPENDANT;
  return type == Building_Blueprint::TOWER || type == Building_Blueprint::TOWER_CORNER_IN ||
         type == Building_Blueprint::TOWER_CORNER_OUT || type == Building_Blueprint::GATEHOUSE;
}

// World units along one tile's side: tile 3 begins at 15 and has its centre at 17.5.
constexpr float SERVER_BUILDING_TILE_SIZE = 5.0f;
// How far from its centre a building looks for ground to send units out on.
constexpr int32_t MAXIMUM_SPAWN_STEPS = 16;

}  // namespace

// Server_Persistent and Server_Manifestation are reached through Server_Unit as virtual bases, so
// the most derived class has to construct them itself.
Server_Building::Server_Building(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

// The landscape was given this object as an occupant and the target holds a back reference to it.
// Both are withdrawn here, while the tile lists and parameters that name them still exist.
Server_Building::~Server_Building() {
  Remove_Footprint();
  Release_Target();
}

bool Server_Building::Query_Interface(const int32_t interfaceId, void **const part) {
  // The pointer goes out as void, so the caller must cast it back to Server_Building and not to a
  // base, whose address may differ.
  if (interfaceId == SERVER_BUILDING_ID) {
    *part = this;
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}

int32_t Server_Building::Target_Reason() {
  // Registered once, on the first call. Adding, releasing and recognising the back reference must
  // all use this same number.
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Default Order Target");
  return reason;
}

// A target that goes away leaves the rest of the parameters standing.
bool Server_Building::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Target_Reason()) {
    return Server_Unit::Release_Safe_Reference(target, reason);
  }
  // The target may be part way through its destruction: only the target
  // it gave is still sound.
  if (defaultOrderParameters != nullptr) {
    // Cleared by hand instead of through Release_Target, which would call through the stored
    // pointer.
    defaultOrderParameters->serverObject = nullptr;
    defaultOrderParameters->objectId = -1;
  }
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

// The back reference goes first, because the stored pointer is the way to the target. With no
// object held it returns early and leaves objectId alone, so an id read from a save and not yet
// resolved is not wiped.
void Server_Building::Release_Target() {
  if (defaultOrderParameters == nullptr || defaultOrderParameters->serverObject == nullptr) {
    return;
  }
  defaultOrderParameters->serverObject->Release_Back_Reference(this, Target_Reason(), __LINE__, __FILE__);
  defaultOrderParameters->serverObject = nullptr;
  defaultOrderParameters->objectId = -1;
}

// Needs defaultOrderParameters to exist, and does not release an earlier target: a caller
// replacing one runs Release_Target first.
void Server_Building::Hold_Target(Server_Side_Object *const target) {
  defaultOrderParameters->serverObject = target;
  defaultOrderParameters->objectId = target != nullptr ? target->Network_Id() : -1;
  if (target != nullptr) {
    target->Add_Back_Reference(this, Target_Reason(), __LINE__, __FILE__);
  }
}

void Server_Building::Resolve_References() {
  Server_Unit::Resolve_References();
  if (defaultOrderParameters == nullptr || defaultOrderParameters->objectId < 0) {
    return;
  }
  const Server *const server = Server::Instance();
  // Saved parameters name their target by id alone. An id that finds no object ends as a null
  // target and -1, while the destination and the rest stay usable.
  Hold_Target(server != nullptr ? server->Find_Object(defaultOrderParameters->objectId) : nullptr);
}

bool Server_Building::Write_Block(Text_File_Writer &writer) {
  // Parameters made for the spawn point are left out, since laying the footprint makes them anew.
  if (defaultOrderParameters != nullptr && parametersGiven) {
    defaultOrderParameters->Write_Text(writer);
  }
  return Server_Unit::Write_Block(writer);
}

bool Server_Building::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != Order_Keywords::PARAM_BLOCK) {
    return Server_Unit::Read_Keyword(parser);
  }
  // An unwanted block still has to be read, or the parser would be left standing in the middle of
  // it. It goes into a throwaway record and counts as handled, so of several blocks the first one
  // wins.
  if (defaultOrderParameters != nullptr || !Keeps_Default_Order_Parameters()) {
    Order_Parameters passedOver;
    passedOver.Read_Text(parser);
    return true;
  }
  defaultOrderParameters = std::make_unique<Order_Parameters>();
  defaultOrderParameters->Read_Text(parser);
  // Marks the parameters as worth saving again and as surviving a change of blueprint.
  parametersGiven = true;
  return true;
}

bool Server_Building::Keeps_Default_Order_Parameters() const {
  const auto *const building = dynamic_cast<const Building_Blueprint *>(Blueprint());
  if (building == nullptr || building->Get_Footprint() == nullptr) {
    return false;
  }
  switch (building->Get_Building_Type()) {
    case Building_Blueprint::WALL:
    case Building_Blueprint::WALL_CORNER_IN:
    case Building_Blueprint::WALL_CORNER_OUT:
    case Building_Blueprint::WALL_CROSSROADS:
    case Building_Blueprint::GATEHOUSE:
    case Building_Blueprint::TOWER:
    case Building_Blueprint::TOWER_CORNER_IN:
    case Building_Blueprint::TOWER_CORNER_OUT:
      return false;
    default:
      return true;
  }
}

void Server_Building::Set_Default_Order_Parameters(const Order_Parameters &parameters) {
  if (!Keeps_Default_Order_Parameters()) {
    return;
  }
  // The old target is released while the old record still names it. The copied record already
  // carries the new target's pointer but no back reference; Hold_Target adds that.
  Release_Target();
  defaultOrderParameters = std::make_unique<Order_Parameters>(parameters);
  Hold_Target(parameters.serverObject);
  Send_Parameters();
  parametersGiven = true;
}

void Server_Building::Send_Parameters() {
  // Needs existing parameters. Setting the rally point here keeps it equal to the destination that
  // is sent.
  rallyPoint = defaultOrderParameters->destination;
  // The packet belongs to the lease, so the lease has to live until the packet is sent.
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&MESSAGE_DEFAULT_ORDER_PARAMETERS, 1);
  defaultOrderParameters->Write_Packet(packet);
  Send_Packet(packet);
}

Footprint_Blueprint *Server_Building::Footprint() {
  auto *const building = dynamic_cast<Building_Blueprint *>(Blueprint());
  return building != nullptr ? building->Get_Footprint() : nullptr;
}

// The footprint's tiles follow the building's position less the footprint's
// origin, turned with the building.
void Server_Building::Start() {
  Server_Unit::Start();
  // The unit's start has put the building on the single tile under its centre; that entry goes
  // before the footprint's tiles are taken.
  Leave_Tiles();
  Place_Footprint();
}

const Landscape_Tile *Server_Building::First_Occupied_Tile() const {
  const Server_Landscape *const landscape = Server_Landscape::Current();
  if (occupiedTiles.empty() || landscape == nullptr) {
    return Server_Physical_Object::First_Occupied_Tile();
  }
  return landscape->Get_Tile(occupiedTiles.front().x, occupiedTiles.front().z);
}

// Works on a copy of the position, so removing the origin offset does not move the building. The
// result stays in the blueprint object, which belongs to the game set, so it is used straight
// after the call.
void Server_Building::Compute_Footprint_Tiles(Footprint_Blueprint &footprint) {
  Vec3<float> at = position;
  footprint.Remove_Origin_Offset(at, heading);
  footprint.Compute_Tiles(at, heading);
}

void Server_Building::Place_Footprint() {
  Footprint_Blueprint *const footprint = Footprint();
  Server_Landscape *const landscape = Server_Landscape::Current();
  // A laid footprint is not laid twice: to lay it afresh, call Remove_Footprint first. Without a
  // landscape the flag stays false, so a later call can still do the work.
  if (footprintLaid || footprint == nullptr || landscape == nullptr) {
    return;
  }
  footprint->Adjust_Wall_Extension(Footprint_Placement_State::Get().wallExtensionStep);
  Compute_Footprint_Tiles(*footprint);
  const std::vector<Tile_Coordinate> &computed = footprint->Get_Computed_Tiles();
  const std::vector<Footprint_Tile> &cells = footprint->Get_Tiles();
  // The states below formation and passable change the path search.
  std::array<std::vector<Tile_Coordinate>, Footprint_Tile::HAS_FORMATION> byState;
  std::vector<Tile_Coordinate> standing;
  std::vector<Tile_Coordinate> flattened;
  occupiedTiles.clear();
  pathTiles.clear();
  hasExitTile = false;
  const bool wall = Is_Wall_Piece();
  for (size_t i = 0; i < computed.size(); ++i) {
    // Tiles off the map are skipped, not removed from the list, because computed[i] and cells[i]
    // describe the same cell and must stay in step.
    if (landscape->Get_Tile(computed[i].x, computed[i].z) == nullptr) {
      continue;
    }
    const Footprint_Tile &cell = cells[i];
    // A gap of a wall is part of the footprint the building does not stand on.
    const bool gap = (cell.flags & Footprint_Tile::WALL_GAP) != 0;
    // Gaps and passable cells delete nothing, so a prop standing there remains.
    if (!gap && cell.pathfinding != Footprint_Tile::PASSABLE) {
      Clear_Tile_For_Footprint(*landscape, computed[i]);
    }
    // The first spawn cell that lies on the map wins. Tile (4, 7) gives the point (22, 37).
    if ((cell.flags & Footprint_Tile::SPAWN_POINT) != 0 && !hasExitTile) {
      hasExitTile = true;
      exitPoint = {computed[i].x * SERVER_BUILDING_TILE_SIZE + 2.0f, computed[i].z * SERVER_BUILDING_TILE_SIZE + 2.0f};
    }
    // Gap tiles enter this list although the building is not set down as standing on them, so
    // Point_Off_Footprint steps over them too.
    occupiedTiles.push_back(computed[i]);
    if (!gap) {
      standing.push_back(computed[i]);
      if (cell.deformation == Footprint_Tile::FLATTEN) {
        flattened.push_back(computed[i]);
      }
    }
    // A wall run passing over its own tower leaves the tower's tile as the
    // tower set it, as the clients do.
    const int32_t state = cell.pathfinding;
    // The state is also the index into byState, so the range check guards the array. A tile left
    // out here keeps its present path state and stays out of pathTiles, so taking the footprint
    // off does not reset it either.
    if (state >= 0 && state < Footprint_Tile::HAS_FORMATION &&
        !(wall && Has_Own_Tower_Piece(*landscape, computed[i]))) {
      byState[static_cast<size_t>(state)].push_back(computed[i]);
      pathTiles.push_back(computed[i]);
    }
  }
  for (size_t state = 0; state < byState.size(); ++state) {
    landscape->Set_Pathfinding_State(byState[state], static_cast<int32_t>(state));
  }
  // Runs before the building is entered as an occupant of the standing tiles, so the resettling
  // deals with what was there already.
  Level_Ground(flattened);
  landscape->Occupy_Footprint(standing, this, true);
  // Must be set before the spawn point is computed: without an exit tile or a spawn path,
  // Compute_Spawn_Point would otherwise fall back to the building's own position.
  footprintLaid = true;
  Compute_Spawn_Point();
}

bool Server_Building::Is_Wall_Piece() const {
  const auto *const building = dynamic_cast<const Building_Blueprint *>(Blueprint());
  const int32_t type = building != nullptr ? building->Get_Building_Type() : Building_Blueprint::INDEPENDANT;
  // Relies on the order of the type values: a type inserted between WALL and WALL_CROSSROADS would
  // count as a wall piece.
  return type >= Building_Blueprint::WALL && type <= Building_Blueprint::WALL_CROSSROADS;
}

bool Server_Building::Has_Own_Tower_Piece(Server_Landscape &landscape, const Tile_Coordinate tile) const {
  const Landscape_Tile *const found = landscape.Get_Tile(tile.x, tile.z);
  if (found == nullptr) {
    return false;
  }
  for (Network_Aware_Object *const occupant : found->Occupants()) {
    const auto *const building = dynamic_cast<const Server_Building *>(occupant);
    // Controllers are compared as pointers, so two buildings without a controller count as
    // belonging together.
    if (building == nullptr || building == this || building->Controller() != Controller()) {
      continue;
    }
    if (Stands_As_Tower_Piece(*building)) {
      return true;
    }
  }
  return false;
}

// A new footprint clears its ground of props and of other buildings; only
// a wall keeps its own tower pieces, which it passes through.
void Server_Building::Clear_Tile_For_Footprint(Server_Landscape &landscape, const Tile_Coordinate tile) {
  const Landscape_Tile *const found = landscape.Get_Tile(tile.x, tile.z);
  Server *const server = Server::Instance();
  if (found == nullptr || server == nullptr) {
    return;
  }
  const bool wall = Is_Wall_Piece();
  // Loops over a copy, because taking a replaced building's footprint off changes the tile's own
  // list of occupants.
  for (Network_Aware_Object *const occupant : std::vector<Network_Aware_Object *>(found->Occupants().begin(),
                                                                                   found->Occupants().end())) {
    auto *const object = dynamic_cast<Server_Side_Object *>(occupant);
    if (object == nullptr || object == this || object->Is_Terminated()) {
      continue;
    }
    // The pointer is thrown away; only the yes or no of the query matters. Whatever is neither a
    // building nor a prop, a unit for example, is left on the tile.
    void *part = nullptr;
    if (const auto *const building = dynamic_cast<const Server_Building *>(object)) {
      if (wall && building->Controller() == Controller() && Stands_As_Tower_Piece(*building)) {
        continue;
      }
    } else if (!object->Query_Interface(Server_Prop::SERVER_PROP_ID, &part)) {
      continue;
    }
    // Its footprint leaves the tiles now, before this one's is laid over it.
    if (auto *const replaced = dynamic_cast<Server_Building *>(object)) {
      replaced->Remove_Footprint();
    }
    server->Register_Destruction(object);
  }
}

// The ground under the flattened tiles goes to the building's height, and
// what stands on them or beside them settles on the new ground.
void Server_Building::Level_Ground(const std::vector<Tile_Coordinate> &flattened) {
  // Place_Footprint has already made sure that a current landscape exists. If that landscape has
  // no ground of its own, the current Landscape is used.
  Server_Landscape *const landscape = Server_Landscape::Current();
  Landscape *const ground = landscape->Ground() != nullptr ? landscape->Ground() : Landscape::Current();
  if (flattened.empty() || ground == nullptr) {
    return;
  }
  static constexpr Tile_Coordinate NEIGHBOURS[] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
                                                   {0, -1}, {1, -1}, {1, 0},  {1, 1}};
  std::vector<Landscape::Tile_Coord> corners;
  std::vector<Tile_Coordinate> settling;
  // Flattened tiles share neighbours, so each tile is entered once: two tiles side by side give 12
  // tiles to settle instead of 18.
  const auto settle = [&](const Tile_Coordinate tile) {
    if (std::find(settling.begin(), settling.end(), tile) == settling.end()) {
      settling.push_back(tile);
    }
  };
  for (const Tile_Coordinate tile : flattened) {
    corners.push_back({tile.x, tile.z});
    settle(tile);
    for (const Tile_Coordinate offset : NEIGHBOURS) {
      // Added up in 32 bits and checked before narrowing. A neighbour of tile 32767 would be
      // 32768, which as a 16-bit number turns into -32768, at the other end of the range.
      const int32_t x = tile.x + offset.x;
      const int32_t z = tile.z + offset.z;
      if (x >= INT16_MIN && x <= INT16_MAX && z >= INT16_MIN && z <= INT16_MAX &&
          landscape->Get_Tile(static_cast<int16_t>(x), static_cast<int16_t>(z)) != nullptr) {
        settle({static_cast<int16_t>(x), static_cast<int16_t>(z)});
      }
    }
  }
  // Only the flattened tiles take the new height; their neighbours are merely resettled. The
  // heights come first so that occupants settle on the finished ground.
  ground->Set_Tile_Heights(corners, position.y);
  landscape->Resettle_Occupants(settling);
}

Vec2<float> Server_Building::Point_Off_Footprint() const {
  const Server_Landscape *const landscape = Server_Landscape::Current();
  // At heading 0 the front is (0, -1), towards lower z, and the following directions are (1, 0),
  // (0, 1) and (-1, 0). Each is walked in steps of one tile, up to 80 units from the centre.
  const Vec2<float> front = {std::sin(heading), -std::cos(heading)};
  const Vec2<float> directions[] = {front, {-front.y, front.x}, {-front.x, -front.y}, {front.y, -front.x}};
  for (const Vec2<float> &direction : directions) {
    for (int32_t step = 1; step <= MAXIMUM_SPAWN_STEPS; ++step) {
      const float x = position.x + direction.x * SERVER_BUILDING_TILE_SIZE * static_cast<float>(step);
      const float z = position.z + direction.y * SERVER_BUILDING_TILE_SIZE * static_cast<float>(step);
      // Rounds down instead of cutting off the fraction, which matters below zero: -2.5 / 5 is
      // -0.5 and belongs to tile -1, not 0.
      const Tile_Coordinate tile = {static_cast<int16_t>(std::floor(x / SERVER_BUILDING_TILE_SIZE)),
                                    static_cast<int16_t>(std::floor(z / SERVER_BUILDING_TILE_SIZE))};
      if (std::find(occupiedTiles.begin(), occupiedTiles.end(), tile) != occupiedTiles.end()) {
        continue;
      }
      if (landscape != nullptr && landscape->Get_Tile(tile.x, tile.z) != nullptr) {
        return {tile.x * SERVER_BUILDING_TILE_SIZE + SERVER_BUILDING_TILE_SIZE * 0.5f,
                tile.z * SERVER_BUILDING_TILE_SIZE + SERVER_BUILDING_TILE_SIZE * 0.5f};
      }
      // The first tile past the footprint is not on the map, so this direction is given up and the
      // next one starts again from the centre.
      break;
    }
  }
  return {position.x, position.z};
}

// A spawn path of the model wins over the footprint's exit tile; a
// footprint without one sends units out in front rather than into the
// building's blocked tiles.
void Server_Building::Compute_Spawn_Point() {
  std::vector<Vec2<float>> points;
  int32_t pathId = 0;
  // Called without a child, for the points alone. A success that brings no points falls through to
  // the exit tile.
  if (Attach_Child(nullptr, ATTACHMENT_SPAWN, points, {position.x, position.z}, pathId) && !points.empty()) {
    spawnPoint = points.front();
  } else if (hasExitTile) {
    spawnPoint = exitPoint;
  } else if (footprintLaid) {
    spawnPoint = Point_Off_Footprint();
  } else {
    spawnPoint = {position.x, position.z};
  }
  // Compared only after the new spawn point is known. Parameters that send units just to where
  // they appear are dropped, given or not, and the code below makes fresh ones if the building
  // keeps any.
  if (defaultOrderParameters != nullptr && defaultOrderParameters->destination == spawnPoint) {
    Release_Target();
    defaultOrderParameters.reset();
    parametersGiven = false;
  }
  if (defaultOrderParameters != nullptr) {
    parametersGiven = true;
    Send_Parameters();
    return;
  }
  // Set before the check below, so that buildings keeping no parameters, such as towers, have a
  // rally point as well. Only the rally point is clamped; the spawn point stays as found.
  rallyPoint = Clamped_To_Play_Area(spawnPoint);
  if (!Keeps_Default_Order_Parameters()) {
    return;
  }
  // parametersGiven stays false, so these are not saved, and a new blueprint or footprint discards
  // them.
  defaultOrderParameters = std::make_unique<Order_Parameters>();
  defaultOrderParameters->orderBlueprint = Well_Known_Blueprints::Command_Move_Order;
  defaultOrderParameters->destination = rallyPoint;
  defaultOrderParameters->positionToFace = rallyPoint;
  Send_Parameters();
}

void Server_Building::Play_Animation(const uint8_t state, const bool loop) {
  // The state is compared before and after the call, so playing the same state again neither
  // recomputes the spawn point nor sends the parameters anew.
  const uint8_t before = Animation_State();
  Server_Unit::Play_Animation(state, loop);
  const auto *const building = dynamic_cast<const Building_Blueprint *>(Blueprint());
  if (Animation_State() != before && footprintLaid && building != nullptr &&
      building->Get_Spawned_Character() != nullptr) {
    Compute_Spawn_Point();
  }
}

bool Server_Building::Join(Server_Side_Object *const holder) {
  const auto *const building = dynamic_cast<const Building_Blueprint *>(Blueprint());
  if (holder == nullptr) {
    return false;
  }
  const int32_t kind = building != nullptr ? building->Get_Building_Type() : Building_Blueprint::INDEPENDANT;
  // A building put down on a site of a town's kind stays with the site's
  // settlement; civic and wall buildings follow their city's own rules.
  Server_Side_Object *const siteSettlement = Current_Building_Marker::Settlement();
  if (siteSettlement != nullptr &&
      (kind == Building_Blueprint::INDEPENDANT || kind == Building_Blueprint::RURAL ||
       kind == Building_Blueprint::RURAL_CENTER || kind == Building_Blueprint::AFFILIATED)) {
    return Settlement_Join::Adopt(*holder, siteSettlement, *this);
  }
  using Settlement_Join::Rule;
  // The fallback for independent buildings, and for civic and wall buildings whose holder is not a
  // Server_Owner: their cases then break out to the general join at the end.
  Rule rule = Settlement_Join::MANAGER;
  switch (kind) {
    case Building_Blueprint::INDEPENDANT:
      break;
    case Building_Blueprint::RURAL:
      rule = Settlement_Join::NEAREST_TOWN;
      break;
    case Building_Blueprint::RURAL_CENTER:
      // The true asks for a new settlement to be founded; the general join at the end passes
      // false.
      return Settlement_Join::Join(*holder, rule, true, *this, position, pitch, heading);
    case Building_Blueprint::AFFILIATED:
      rule = Settlement_Join::NEAREST_SETTLEMENT;
      break;
    case Building_Blueprint::CIVIC:
    case Building_Blueprint::CIVIC_CENTER:
      if (Server_Owner *const manager = City_Manager_Of(*holder)) {
        return manager->Join_Civic_Building(*this);
      }
      break;
    default:
      // Types that reach this point inside the known range are treated as wall buildings. The
      // check relies on TOWER_CORNER_OUT being the highest known type, so a type added after it
      // would be refused.
      if (kind > Building_Blueprint::TOWER_CORNER_OUT || kind < 0) {
        return false;
      }
      if (Server_Owner *const manager = City_Manager_Of(*holder)) {
        return manager->Join_Wall_Building(*this);
      }
      break;
  }
  return Settlement_Join::Join(*holder, rule, false, *this, position, pitch, heading);
}

void Server_Building::Remove() {
  void *part = nullptr;
  // Only a town or a city is asked to let go here; a building under another controller goes
  // straight to the unit's removal.
  if (Controller() != nullptr && (Controller()->Query_Interface(SERVER_TOWN_ID, &part) ||
                                  Controller()->Query_Interface(SERVER_CITY_ID, &part))) {
    Release_From_Controller();
  }
  Server_Unit::Remove();
}

void Server_Building::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<Building_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  // Both values are read before the steps that overwrite them: Found_Town compares the old type
  // with the new, and Remove_Footprint resets footprintLaid. A building that was not laid stays
  // that way.
  const Manifestor_Blueprint *const previous = Blueprint();
  const bool wasLaid = footprintLaid;
  Remove_Footprint();
  Server_Unit::Set_Blueprint(newBlueprint);
  // Parameters nobody gave belong to the old spawn point. Left in place, they could differ from
  // the new one, and Compute_Spawn_Point would then mark them as given.
  if (!parametersGiven) {
    Release_Target();
    defaultOrderParameters.reset();
  }
  if (wasLaid) {
    Place_Footprint();
  }
  Found_Town(previous);
}

void Server_Building::Found_Town(const Manifestor_Blueprint *const previous) {
  const auto *const before = dynamic_cast<const Building_Blueprint *>(previous);
  const auto *const now = dynamic_cast<const Building_Blueprint *>(Blueprint());
  Server_Side_Object *const owner = Owner();
  // Only the step from INDEPENDANT to RURAL_CENTER founds a town, and only for a building with an
  // owner.
  if (before == nullptr || now == nullptr || owner == nullptr ||
      before->Get_Building_Type() != Building_Blueprint::INDEPENDANT ||
      now->Get_Building_Type() != Building_Blueprint::RURAL_CENTER) {
    return;
  }
  Server_Side_Object *const town = Settlement_Join::Found_Town(*owner, position, pitch, heading);
  if (town == nullptr) {
    return;
  }
  // The town takes the building in before the message goes out. The message travels through the
  // town, not the building: one byte of code, then four bytes of building id.
  Settlement_Join::Adopt(*owner, town, *this);
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&MESSAGE_TOWN_FOUNDED_BY, 1);
  const int32_t id = Network_Id();
  packet.Write_Bytes(&id, sizeof id);
  town->Send_Packet(packet);
}

bool Server_Building::Switch_Footprint(const Footprint_Blueprint *const footprint) {
  // The argument is only compared, by pointer; what gets laid is the blueprint's own footprint.
  if (footprint != Footprint()) {
    Remove_Footprint();
    if (!parametersGiven) {
      Release_Target();
      defaultOrderParameters.reset();
    }
    Place_Footprint();
  }
  return true;
}

float Server_Building::Get_Item(const int16_t item) {
  const float value = Server_Unit::Get_Item(item);
  const Footprint_Blueprint *const footprint = Footprint();
  if (footprint == nullptr || footprint->Get_Tiles().empty() ||
      item != Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_MAXIMUM_MISSILE_RANGE)) {
    return value;
  }
  // The limits start reversed so that the first tile sets all four. The check above has made sure
  // there is at least one tile.
  int32_t lowX = INT32_MAX;
  int32_t lowZ = INT32_MAX;
  int32_t highX = INT32_MIN;
  int32_t highZ = INT32_MIN;
  for (const Footprint_Tile &tile : footprint->Get_Tiles()) {
    const Tile_Coordinate turned = Footprint_Blueprint::Rotate(tile.offset, heading);
    lowX = std::min<int32_t>(lowX, turned.x);
    lowZ = std::min<int32_t>(lowZ, turned.z);
    highX = std::max<int32_t>(highX, turned.x);
    highZ = std::max<int32_t>(highZ, turned.z);
  }
  // The longer side counts, whichever way the building faces. A footprint of 3 by 2 tiles has
  // extent 3 and adds (1.5 + 1) * 5 = 12.5 to the range.
  const int32_t extent = std::max(highX - lowX + 1, highZ - lowZ + 1);
  return value + (static_cast<float>(extent) * 0.5f + 1.0f) * SERVER_BUILDING_TILE_SIZE;
}

// Harmless to repeat: without a laid footprint or a landscape only the lists and the flag are
// reset. The path is reopened for pathTiles, not for all occupied tiles, so taking down a wall
// does not open the tile under its own tower. Those tiles become PASSABLE whatever state they had
// before the laying.
void Server_Building::Remove_Footprint() {
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (footprintLaid && landscape != nullptr) {
    landscape->Set_Pathfinding_State(pathTiles, Footprint_Tile::PASSABLE);
    landscape->Occupy_Footprint(occupiedTiles, this, false);
  }
  occupiedTiles.clear();
  pathTiles.clear();
  footprintLaid = false;
}
