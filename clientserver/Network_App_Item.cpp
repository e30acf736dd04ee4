/*
 * Builds the player-value items and takes over a game frame's bytes, so that an item owns what its
 * frame points into.
 */
#include "clientserver/Network_App_Item.h"

#include <utility>

Network_App_Item *Network_App_Item::Player_Value(const int32_t code, const int32_t playerId, const int32_t value,
                                                 const uint32_t senderId) {
  Network_App_Item *const item = new Network_App_Item(code);
  item->senderId = senderId;
  item->playerValue.playerId = playerId;
  item->playerValue.value = value;
  return item;
}

void Network_App_Item::Set_Frame_Bytes(platform::Net_Bytes &&wire) {
  frameBytes = std::move(wire);
  // Must follow the move, since the frame points into frameBytes.
  frame = Received_Frame::From_Wire(frameBytes.data(), static_cast<uint32_t>(frameBytes.size()));
}
