/*
 * Turns a client's wall request into buildings and orders. Handle_Build_Request reads the packet,
 * has the inherited planner lay out pieces between two cells, picks the builders, then lets Commit
 * buy and create the pieces before the orders go out. The pending segments carry the plan from
 * step to step, so the closing Reset must come after the last order is issued. The selected style
 * is borrowed for the request and put back at the end.
 */
#include "objects/Server_Wall.h"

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
#include "players/Player_Messages.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

namespace {

Tile_Coordinate Read_Cell(Network_Packet &packet) {
  Tile_Coordinate cell;
  packet.Read_Bytes(&cell.x, 2);
  packet.Read_Bytes(&cell.z, 2);
  return cell;
}

// Part must be the very type the object stores for this id: the pointer passes through void, so
// the cast can't adjust it between base classes.
template <typename Part>
Part *Part_Of(Server_Side_Object &object, const int32_t interfaceId) {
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
  // One error check covers all the reads above; nothing has been planned or changed yet when false
  // is returned.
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
  const int32_t remembered = Selected_Style();
  Select_Style(style);
  Reset();
  Lay_Out(first, last, facing != 0);
  const Order_Blueprint *const buildWall = Well_Known_Blueprints::Build_Wall_Order;
  // Builders were named but none will build: the wall is not put down to
  // stand unbuilt.
  const std::vector<Server_Side_Object *> builders =
      buildWall != nullptr && !Pending().empty() ? Take_Builders(builderIds) : std::vector<Server_Side_Object *>{};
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
      parameters.serverObject = Pending().front().building;
      parameters.objectId = parameters.serverObject->Network_Id();
    }
    // Take_Builders kept only objects that answer this interface, so the result is used without a
    // null test.
    Part_Of<Server_Order_Processor>(*builders[i], Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID)
        ->Issue_Order(buildWall, Order_Processor::MODE_REPLACE, parameters, false);
  }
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
  // Cells are 5 units wide and the half-cell offset gives the centre: cell 3 lies at 3 * 5 + 2.5 =
  // 17.5. The height stays 0 when there is no landscape.
  Vec3<float> centre = {cell.x * 5.0f + 2.5f, 0.0f, cell.z * 5.0f + 2.5f};
  if (const Landscape *const ground = Landscape::Current()) {
    centre.y = ground->Height_At(false, centre.x, centre.z);
  }
  return footprint->Check_Tiles(centre, heading, piece->Get_Building_Type(), owner.Network_Id());
}

std::vector<Server_Side_Object *> Server_Wall::Take_Builders(const std::vector<int32_t> &ids) const {
  std::vector<Server_Side_Object *> builders;
  const Server *const server = Server::Instance();
  for (const int32_t id : ids) {
    Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
    // The ids come from the client, so another player's object is passed over, as is an id that
    // finds nothing.
    auto *const processor =
        object != nullptr && object->Owning_Player() == &owner
            ? Part_Of<Server_Order_Processor>(*object, Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID)
            : nullptr;
    int32_t mode = Order_Processor::MODE_REPLACE;
    if (processor != nullptr &&
        processor->Assess_Order(Well_Known_Blueprints::Build_Wall_Order, mode, nullptr, false)) {
      builders.push_back(object);
    }
  }
  return builders;
}

void Server_Wall::Commit() {
  const int16_t paidFor = Item_Declaration_Registry::Find_Item_Index("Building Paid For");
  for (Segment &segment : Pending_Segments()) {
    // Tested again for each piece because earlier ones have lowered the stock. With 100 in stock
    // and pieces at 40, two are bought and the third is skipped, though a cheaper one later in the
    // run can still be bought.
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
    segment.building = made;
    auto *const items = Part_Of<Server_Item_Bearer>(*made, Server_Side_Object::SERVER_ITEM_BEARER_ID);
    // The item is set only where it is still 0, so a value the new building already holds is kept.
    if (items != nullptr && paidFor < Item_Declaration_Registry::Count() && items->Get_Item(paidFor) == 0.0f) {
      items->Set_Item(paidFor, 1.0f);
    }
  }
}
