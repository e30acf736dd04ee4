#pragma once

#include "core/Vec2.h"

#include <cstdint>

class Client_Side_Object;
class Item_Bearer_Blueprint;
class Network_Packet;
class Text_File_Parser;
class Text_File_Writer;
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

  // The PARAM_BLOCK of a save, for parameters that name an order: the
  // order's name, then the destination, the point to face and the target id
  // when each is given. The writer and parser carry the parameter keywords.
  void Write_Text(Text_File_Writer &writer) const;
  // Reads the lines after PARAM_BLOCK up to END_OF_PARAM_BLOCK (true) or
  // the end of the file (false). Points take x from the first number and z
  // from the third, or from the second when the third is 0, so both two and
  // three numbers read; a point that is not finite reads as unset. Objects
  // are left for the caller to resolve.
  bool Read_Text(Text_File_Parser &parser);

  const Order_Blueprint *orderBlueprint = nullptr;
  int32_t objectId = -1;
  Client_Side_Object *clientObject = nullptr;
  Server_Side_Object *serverObject = nullptr;
  const Item_Bearer_Blueprint *itemBearerBlueprint = nullptr;
  Vec2<float> destination = {0.0f, 0.0f};
  Vec2<float> positionToFace = {0.0f, 0.0f};
};
