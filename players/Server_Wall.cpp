/*
 * Plans, pays for and raises a player's wall from a client's request. Handle_Build_Request reads
 * the cells, lays out the run into pending segments, picks the builders, commits the plan and then
 * gives the orders. While the run is laid out, standing wall pieces in its way are noted as
 * updates, and Commit changes them after the new pieces are made. The pending segments and the
 * updates are shared state of one plan, so Reset empties both before and after each request that
 * reaches the layout.
 */
#include "players/Server_Wall.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Well_Known_Blueprints.h"
#include "objects/Server_Item_Bearer.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Parameters.h"
#include "objects/Server_Building.h"
#include "players/Player_Messages.h"
#include "players/Server_City.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

namespace {

// Reads x, then z, without testing for errors; the caller tests the packet once after its fixed
// fields.
Tile_Coordinate Read_Cell(Network_Packet &packet) {
  Tile_Coordinate cell;
  packet.Read_Bytes(&cell.x, 2);
  packet.Read_Bytes(&cell.z, 2);
  return cell;
}

// The cast from the void pointer is unchecked, so Part must be the very type that the interface id
// hands out.
template <typename Part>
Part *Server_Part_Of(Server_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part) ? static_cast<Part *>(part) : nullptr;
}

}  // namespace

bool Server_Wall::Handle_Build_Request(Network_Packet &packet) {
  const Tile_Coordinate first = Read_Cell(packet);
  const Tile_Coordinate last = Read_Cell(packet);
  uint8_t facing = 0;
  packet.Read_Bytes(&facing, 1);
  const int32_t style = packet.Read_Int32();
  std::vector<int32_t> builderIds;
  if (packet.Has_Error() || !Player_Messages::Read_Id_List(packet, builderIds)) {
    return false;
  }
  // A run reaches from one end cell to the other: ends off the landscape's
  // tiles would let a client lay out tens of thousands of pieces.
  const Server_Landscape *const tiles = Server_Landscape::Current();
  if (tiles == nullptr || tiles->Get_Tile(first.x, first.z) == nullptr || tiles->Get_Tile(last.x, last.z) == nullptr) {
    Diagnostic_Trace("Wall of network id %d from (%d, %d) to (%d, %d) refused: off the landscape\n",
                     owner.Network_Id(), first.x, first.z, last.x, last.z);
    return true;
  }
  // The client's style holds for this request alone; the player's selected style is put back at
  // the end.
  const int32_t remembered = Selected_Style();
  Select_Style(style);
  // Drops anything left of an earlier plan, which would otherwise be built and paid for with this
  // one.
  Reset();
  Lay_Out(first, last, facing != 0);
  const Order_Blueprint *const buildWall = Well_Known_Blueprints::Build_Wall_Order;
  // Builders were named but none will build: the wall is not put down to
  // stand unbuilt.
  const std::vector<Server_Side_Object *> builders =
      buildWall != nullptr && !Pending().empty() ? Take_Builders(builderIds) : std::vector<Server_Side_Object *>{};
  // Tells an empty list from one in which nobody can build. With no ids the wall is committed
  // without workers; with three ids and no taker, named is true, builders is empty and Commit is
  // skipped.
  const bool named = !builderIds.empty();
  if (!Pending().empty() && (!named || !builders.empty())) {
    Commit();
  }
  for (size_t i = 0; i < builders.size(); ++i) {
    Order_Parameters parameters;
    parameters.orderBlueprint = buildWall;
    // The first builder starts on the first piece; the order leads the
    // others along the wall.
    if (i == 0 && Pending().front().building != nullptr) {
      // Commit fills in the building once the piece is paid for and made. If the first piece could
      // not be afforded, the order goes out without a target object.
      parameters.serverObject = Pending().front().building;
      parameters.objectId = parameters.serverObject->Network_Id();
    }
    // The processor is not tested for null here, because Take_Builders kept just the objects that
    // have one.
    Server_Part_Of<Server_Order_Processor>(*builders[i], Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID)
        ->Issue_Order(buildWall, Order_Processor::MODE_REPLACE, parameters, false);
  }
  // The plan is dropped after the orders are given, since they read its first segment.
  Reset();
  Select_Style(remembered);
  return true;
}

bool Server_Wall::Can_Place(const float heading, const Tile_Coordinate cell, Building_Blueprint *const piece) {
  if (piece == nullptr) {
    return false;
  }
  Footprint_Blueprint *const footprint = piece->Get_Footprint();
  if (footprint == nullptr) {
    return true;
  }
  // A cell is 5 units wide and its centre lies 2.5 in: cell (3, 10) gives x 17.5 and z 52.5. The
  // height stays 0 when there is no landscape.
  Vec3<float> centre = {cell.x * 5.0f + 2.5f, 0.0f, cell.z * 5.0f + 2.5f};
  if (const Landscape *const ground = Landscape::Current()) {
    centre.y = ground->Height_At(false, centre.x, centre.z);
  }
  return footprint->Check_Tiles(centre, heading, piece->Get_Building_Type(), owner.Network_Id());
}

std::vector<Server_Side_Object *> Server_Wall::Take_Builders(const std::vector<int32_t> &ids) const {
  std::vector<Server_Side_Object *> builders;
  const Server *const server = Server::Instance();
  // The ids come from the client, so each is looked up afresh and must belong to this owner.
  // Unknown ids, other players' objects and objects that cannot take orders are passed over
  // without failing the request.
  for (const int32_t id : ids) {
    Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
    auto *const processor =
        object != nullptr && object->Owning_Player() == &owner
            ? Server_Part_Of<Server_Order_Processor>(*object, Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID)
            : nullptr;
    // Declared inside the loop so that every builder is assessed from the same starting mode.
    int32_t mode = Order_Processor::MODE_REPLACE;
    if (processor != nullptr &&
        processor->Assess_Order(Well_Known_Blueprints::Build_Wall_Order, mode, nullptr, false)) {
      builders.push_back(object);
    }
  }
  return builders;
}

void Server_Wall::Reset() {
  Wall::Reset();
  updates.clear();
}

Server_Building *Server_Wall::Find_Own_Building(const Tile_Coordinate cell) const {
  const Server_Landscape *const tiles = Server_Landscape::Current();
  const Landscape_Tile *const tile = tiles != nullptr ? tiles->Get_Tile(cell.x, cell.z) : nullptr;
  if (tile == nullptr) {
    return nullptr;
  }
  // The first match in the tile's occupant order is returned, whatever kind of building it is.
  for (Network_Aware_Object *const occupant : tile->Occupants()) {
    auto *const object = dynamic_cast<Server_Side_Object *>(occupant);
    Server_Building *const building =
        object != nullptr ? Server_Part_Of<Server_Building>(*object, Server_Side_Object::SERVER_BUILDING_ID) : nullptr;
    if (building != nullptr && building->Owning_Player() == &owner) {
      return building;
    }
  }
  return nullptr;
}

namespace {

int32_t Type_Of(const Building_Blueprint *const blueprint) {
  return blueprint != nullptr ? blueprint->Get_Building_Type() : -1;
}

// A member of one of the player's cities belongs to the city's own wall.
bool In_A_City(Server_Side_Object &object) {
  // The part is not used; the query merely tells whether the controller is a city.
  void *part = nullptr;
  return object.Controller() != nullptr && object.Controller()->Query_Interface(Server_City::SERVER_CITY_ID, &part);
}

}  // namespace

bool Server_Wall::Choose_Piece_At(const Tile_Coordinate cell, Choice &choice) const {
  const Server_Landscape *const tiles = Server_Landscape::Current();
  if (tiles == nullptr) {
    return false;
  }
  Neighbourhood around;
  // The building on the cell itself is recorded apart from the neighbours, and may be missing, as
  // on an empty cell.
  if (const Server_Building *const own = Find_Own_Building(cell)) {
    around.building = dynamic_cast<const Building_Blueprint *>(own->Blueprint());
  }
  int32_t count = 0;
  for (size_t slot = 0; slot < NEIGHBOUR_OFFSETS.size(); ++slot) {
    const Tile_Coordinate next = {static_cast<int16_t>(cell.x + NEIGHBOUR_OFFSETS[slot].x),
                                  static_cast<int16_t>(cell.z + NEIGHBOUR_OFFSETS[slot].z)};
    const Landscape_Tile *const tile = tiles->Get_Tile(next.x, next.z);
    // One neighbour off the grid fails the whole choice, even when other slots already hold
    // pieces.
    if (tile == nullptr) {
      return false;
    }
    Neighbourhood::Slot &filled = around.slots[slot];
    for (Network_Aware_Object *const occupant : tile->Occupants()) {
      auto *const object = dynamic_cast<Server_Side_Object *>(occupant);
      Server_Building *const building =
          object != nullptr ? Server_Part_Of<Server_Building>(*object, Server_Side_Object::SERVER_BUILDING_ID)
                            : nullptr;
      // Pieces of other players and of the owner's cities are left out, so a free-standing wall
      // does not join them.
      if (building == nullptr || building->Owning_Player() != &owner || In_A_City(*building)) {
        continue;
      }
      const auto *const piece = dynamic_cast<const Building_Blueprint *>(building->Blueprint());
      switch (Type_Of(piece)) {
        case Building_Blueprint::WALL:
        case Building_Blueprint::WALL_CORNER_IN:
        case Building_Blueprint::WALL_CORNER_OUT:
        case Building_Blueprint::GATEHOUSE:
        case Building_Blueprint::TOWER:
        case Building_Blueprint::TOWER_CORNER_IN:
        case Building_Blueprint::TOWER_CORNER_OUT:
          filled = {piece, building->pitch, building->heading};
          ++count;
          break;
        default:
          break;
      }
    }
    // Looked up after the occupants, so a planned piece takes the slot over from a standing one.
    // The cast is needed because Find_Pending is not const.
    if (const Segment *const planned = const_cast<Server_Wall *>(this)->Find_Pending(next)) {
      filled = {planned->piece, planned->pitch, planned->heading};
      ++count;
    }
  }
  return Choose_Piece(around, count, choice);
}

// Only notes the change. The standing piece stays as it is until Commit, so a plan that is given
// up leaves existing walls untouched.
void Server_Wall::Handle_Blocked_Cell(const Tile_Coordinate cell) {
  Server_Building *const building = Find_Own_Building(cell);
  if (building == nullptr) {
    return;
  }
  switch (Type_Of(dynamic_cast<const Building_Blueprint *>(building->Blueprint()))) {
    case Building_Blueprint::WALL:
    case Building_Blueprint::WALL_CORNER_IN:
    case Building_Blueprint::WALL_CORNER_OUT:
      // Leaves the switch and goes on to choose a joint; other types return and keep their piece.
      break;
    default:
      return;
  }
  Choice choice;
  if (!Choose_Piece_At(cell, choice) || choice.piece == nullptr) {
    return;
  }
  updates.push_back({building->Network_Id(), choice.piece, cell, choice.pitch, choice.heading});
}

// The update holds an id and not a pointer, so a building that has gone since the plan was laid
// out is skipped.
void Server_Wall::Apply_Update(const Piece_Update &update) const {
  const Server *const server = Server::Instance();
  Server_Side_Object *const object = server != nullptr ? server->Find_Object(update.buildingId) : nullptr;
  Server_Building *const building =
      object != nullptr ? Server_Part_Of<Server_Building>(*object, Server_Side_Object::SERVER_BUILDING_ID) : nullptr;
  if (building == nullptr) {
    return;
  }
  if (update.piece == nullptr) {
    building->Remove_Footprint();
    building->Remove();
    return;
  }
  building->Set_Blueprint(update.piece);
  building->Set_Heading(update.pitch, update.heading, true);
  // Starts from the cell's centre, so cell (4, 2) gives 22.5 and 12.5. The footprint's offset for
  // the new heading is added before the ground height is read, so that the height belongs to the
  // final point.
  Vec3<float> at = {update.cell.x * 5.0f + 2.5f, 0.0f, update.cell.z * 5.0f + 2.5f};
  if (const Footprint_Blueprint *const footprint = update.piece->Get_Footprint()) {
    footprint->Add_Origin_Offset(at, update.heading);
  }
  if (const Landscape *const ground = Landscape::Current()) {
    at.y = ground->Height_At(false, at.x, at.z);
  }
  building->Set_Position(at, true);
}

void Server_Wall::Commit() {
  const int16_t paidFor = Item_Declaration_Registry::Find_Item_Index("Building Paid For");
  for (Segment &segment : Pending_Segments()) {
    // Each cost is deducted before the next piece is tested, and a piece too dear does not end the
    // loop. With 50 in stock and pieces costing 20, 40 and 20, the first leaves 30, the second is
    // passed over and the third leaves 10.
    if (segment.piece == nullptr || !owner.Can_Afford(*segment.piece)) {
      continue;
    }
    owner.Deduct_Cost(*segment.piece);
    Server_Side_Object *const made =
        owner.Create_Owned_Object(segment.piece, segment.position, {segment.pitch, segment.heading});
    void *part = nullptr;
    if (made == nullptr || !made->Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part)) {
      continue;
    }
    // Handle_Build_Request reads this to aim the first builder at the first piece.
    segment.building = made;
    auto *const items = Server_Part_Of<Server_Item_Bearer>(*made, Server_Side_Object::SERVER_ITEM_BEARER_ID);
    // Sets the mark just where it is still zero, and not at all when the game set has no such
    // item.
    if (items != nullptr && paidFor < Item_Declaration_Registry::Count() && items->Get_Item(paidFor) == 0.0f) {
      items->Set_Item(paidFor, 1.0f);
    }
  }
  for (const Piece_Update &update : updates) {
    Apply_Update(update);
  }
  // Emptied so that a later Commit does not apply the same changes again.
  updates.clear();
}
