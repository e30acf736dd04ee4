/*
 * Keeps a move task's route points and carries them to the save file and to the owner's client.
 * Points come from the order's destination, from Add_Point or from saved DESTINATION lines. They
 * stay in the order of arrival, which both saving and sending keep. Whatever is not a point is
 * left to the base class.
 */
#include "orders/Server_Move_Task.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"

#include <cmath>

bool Server_Move_Task::Initialise(const Order_Parameters &parameters) {
  if (!Task::Initialise(parameters)) {
    return false;
  }
  // A destination of exactly (0, 0) counts as none given, so the route then starts empty; one zero
  // coordinate alone is still a point.
  if (parameters.destination.x != 0.0f || parameters.destination.y != 0.0f) {
    points.push_back(parameters.destination);
  }
  return true;
}

void Server_Move_Task::Send_To_Client(const Server_Order &order) const {
  // Header plus every point; a route too long for one message is cut, as
  // the replica only shows it.
  const uint32_t capacity = Network_Packet::MESSAGE_CAPACITY;
  // The header takes 7 bytes, three ids and codes of one byte and a four-byte count, and a point
  // takes two floats, 8 bytes. A capacity of 100 would fit 93 / 8 = 11 points.
  const uint32_t fitting = (capacity - 7) / 8;
  const uint32_t count = points.size() < fitting ? static_cast<uint32_t>(points.size()) : fitting;
  Network_Packet packet(capacity);
  const uint8_t code = MESSAGE_ROUTE_POINTS;
  const uint8_t orderId = order.Id();
  const uint8_t taskId = Id();
  packet.Write_Bytes(&code, 1);
  packet.Write_Bytes(&orderId, 1);
  packet.Write_Bytes(&taskId, 1);
  packet.Write_Int32(static_cast<int32_t>(count));
  for (uint32_t i = 0; i < count; ++i) {
    packet.Write_Float(points[i].x);
    packet.Write_Float(points[i].y);
  }
  order.Send_To_Owners_Client(packet);
}

void Server_Move_Task::Save(Text_File_Writer &writer) const {
  for (const Vec2<float> &point : points) {
    writer.Write_Indented_Keyword(Order_Keywords::DESTINATION, NO_LINE_END);
    writer.Write_Float(point.x, NO_LINE_END);
    writer.Write_Float(point.y, LINE_END);
  }
  Task::Save(writer);
}

bool Server_Move_Task::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != Order_Keywords::DESTINATION) {
    return Task::Read_Keyword(parser);
  }
  Vec2<float> point = {0.0f, 0.0f};
  parser.Read_Float(point.x, CONSUME);
  parser.Read_Float(point.y, CONSUME);
  // A point no route can reach is dropped rather than walked towards.
  if (std::isfinite(point.x) && std::isfinite(point.y)) {
    points.push_back(point);
  }
  return true;
}
