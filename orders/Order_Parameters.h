#pragma once

#include "core/Vec2.h"

#include <cstdint>

class Client_Side_Object;
class Item_Bearer_Blueprint;
class Network_Packet;
class Order_Blueprint;
class Server_Side_Object;

// What a new order is about: which order, which object, which blueprint to
// make, where to go and where to face. A point of exactly (0, 0) counts as
// not given.
struct Order_Parameters {
  // Back to the values of a new record.
  void Reset() { *this = Order_Parameters(); }

  // The 28-byte record inside a player's command: order id, target id,
  // item-bearer blueprint id (-1 each for none), destination x, z and point
  // to face x, z. Ids that name no order or item-bearer blueprint read as
  // none, and a point that is not finite as unset. The target resolves to
  // the server object on the server, else to the client object. False when
  // the packet ran short.
  bool Read_Packet(Network_Packet &packet, bool onServer);
  void Write_Packet(Network_Packet &packet) const;
  static constexpr uint32_t PACKET_BITS = 28 * 8;

  const Order_Blueprint *orderBlueprint = nullptr;
  int32_t objectId = -1;
  Client_Side_Object *clientObject = nullptr;
  Server_Side_Object *serverObject = nullptr;
  const Item_Bearer_Blueprint *itemBearerBlueprint = nullptr;
  Vec2<float> destination = {0.0f, 0.0f};
  Vec2<float> positionToFace = {0.0f, 0.0f};
};
