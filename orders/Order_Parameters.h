#pragma once

#include "core/Vec2.h"

#include <cstdint>

class Client_Side_Object;
class Item_Bearer_Blueprint;
class Order_Blueprint;
class Server_Side_Object;

// What a new order is about: which order, which object, which blueprint to
// make, where to go and where to face. A point of exactly (0, 0) counts as
// not given.
struct Order_Parameters {
  // Back to the values of a new record.
  void Reset() { *this = Order_Parameters(); }

  const Order_Blueprint *orderBlueprint = nullptr;
  int32_t objectId = -1;
  Client_Side_Object *clientObject = nullptr;
  Server_Side_Object *serverObject = nullptr;
  const Item_Bearer_Blueprint *itemBearerBlueprint = nullptr;
  Vec2<float> destination = {0.0f, 0.0f};
  Vec2<float> positionToFace = {0.0f, 0.0f};
};
