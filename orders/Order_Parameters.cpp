#include "orders/Order_Parameters.h"

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "orders/Order_Keywords.h"

#include <cmath>

namespace {

const Item_Bearer_Blueprint *Item_Bearer_By_Id(const int32_t id) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (id < 0 || gameSet == nullptr) {
    return nullptr;
  }
  return dynamic_cast<const Item_Bearer_Blueprint *>(gameSet->Get_Blueprint(id));
}

// A peer's point that is not a number would poison every distance made
// from it; it counts as not given.
Vec2<float> Read_Point(Network_Packet &packet) {
  const float x = packet.Read_Float();
  const float z = packet.Read_Float();
  if (!std::isfinite(x) || !std::isfinite(z)) {
    return {0.0f, 0.0f};
  }
  return {x, z};
}

// Two or three numbers: the height in the middle of three is dropped.
Vec2<float> Read_Ground_Point(Text_File_Parser &parser) {
  Vec3<float> read;
  parser.Read_Vec3(read, CONSUME);
  const Vec2<float> point = {read.x, read.z != 0.0f ? read.z : read.y};
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    return {0.0f, 0.0f};
  }
  return point;
}

bool Is_Given(const Vec2<float> &point) { return point.x != 0.0f || point.y != 0.0f; }

}  // namespace

bool Order_Parameters::Read_Packet(Network_Packet &packet, const bool onServer) {
  Reset();
  const int32_t orderId = packet.Read_Int32();
  objectId = packet.Read_Int32();
  const int32_t blueprintId = packet.Read_Int32();
  destination = Read_Point(packet);
  positionToFace = Read_Point(packet);
  if (packet.Has_Error()) {
    Reset();
    return false;
  }
  orderBlueprint = orderId < 0 ? nullptr : Order_Blueprint::Registry.Find_By_Id(orderId);
  itemBearerBlueprint = Item_Bearer_By_Id(blueprintId);
  if (objectId < 0) {
    objectId = -1;
  } else if (onServer) {
    serverObject = Server::Instance() != nullptr ? Server::Instance()->Find_Object(objectId) : nullptr;
  } else {
    clientObject = Client::Instance() != nullptr ? Client::Instance()->Find_Object(objectId) : nullptr;
  }
  return true;
}

void Order_Parameters::Write_Packet(Network_Packet &packet) const {
  packet.Write_Int32(orderBlueprint != nullptr ? orderBlueprint->Get_Id() : -1);
  packet.Write_Int32(objectId);
  packet.Write_Int32(itemBearerBlueprint != nullptr ? itemBearerBlueprint->Get_Id() : -1);
  packet.Write_Float(destination.x);
  packet.Write_Float(destination.y);
  packet.Write_Float(positionToFace.x);
  packet.Write_Float(positionToFace.y);
}

void Order_Parameters::Write_Text(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(Order_Keywords::PARAM_BLOCK, LINE_END);
  writer.Indent();
  writer.Write_Indented_Keyword(Order_Keywords::PARAM_ORDER_BLUEPRINT_NAME, NO_LINE_END);
  writer.Write_Quoted_String(orderBlueprint != nullptr ? orderBlueprint->Get_Name() : std::string(), LINE_END);
  if (Is_Given(destination)) {
    writer.Write_Indented_Keyword(Order_Keywords::PARAM_DESTINATION, NO_LINE_END);
    writer.Write_Vec2(destination, LINE_END);
  }
  if (Is_Given(positionToFace)) {
    writer.Write_Indented_Keyword(Order_Keywords::PARAM_POSITION_TO_FACE, NO_LINE_END);
    writer.Write_Vec2(positionToFace, LINE_END);
  }
  if (objectId != -1) {
    writer.Write_Indented_Keyword(Order_Keywords::PARAM_OBJECT_ID, NO_LINE_END);
    writer.Write_Int(objectId, LINE_END);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(Order_Keywords::END_OF_PARAM_BLOCK, LINE_END);
}

bool Order_Parameters::Read_Text(Text_File_Parser &parser) {
  if (!parser.Begin_Block(Order_Keywords::END_OF_PARAM_BLOCK)) {
    return false;
  }
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case Order_Keywords::PARAM_ORDER_BLUEPRINT_NAME:
        orderBlueprint = Order_Blueprint::Registry.Find_From_Parser(parser);
        break;
      case Order_Keywords::PARAM_OBJECT_ID:
        parser.Read_Int(objectId, CONSUME);
        objectId = objectId < 0 ? -1 : objectId;
        break;
      case Order_Keywords::PARAM_DESTINATION:
        destination = Read_Ground_Point(parser);
        break;
      case Order_Keywords::PARAM_POSITION_TO_FACE:
        positionToFace = Read_Ground_Point(parser);
        break;
      default:
        break;
    }
  }
  parser.End_Block();
  return false;
}
