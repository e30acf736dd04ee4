#include "clientserver/Network_App_Item.h"

#include <utility>

void Network_App_Item::Set_Frame_Bytes(platform::Net_Bytes &&wire) {
  frameBytes = std::move(wire);
  frame = Received_Frame::From_Wire(frameBytes.data(), static_cast<uint32_t>(frameBytes.size()));
}
