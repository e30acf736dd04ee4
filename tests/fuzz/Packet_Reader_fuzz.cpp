// Feeds arbitrary bytes to the frame reader as the transport would deliver
// them, with a handler that reads every kind of field the messages use. A
// read must never leave the frame's bytes, whatever the count or the ranges.
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class Field_Reader : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    // The target picks the fields so that every reader meets hostile bits.
    switch (static_cast<uint32_t>(target) % 6) {
      case 0: {
        std::string text;
        packet.Read_String(text);
        break;
      }
      case 1: {
        std::wstring text;
        packet.Read_Wide_String(text);
        break;
      }
      case 2: {
        float x = 0.0f;
        float z = 0.0f;
        packet.Read_Position(x, z);
        break;
      }
      case 3:
        packet.Read_Ranged(-7, 1000);
        packet.Read_Offset_Delta();
        break;
      case 4: {
        uint8_t bytes[37];
        packet.Read_Bytes(bytes, sizeof(bytes));
        break;
      }
      default:
        packet.Read_Int32();
        packet.Read_Float();
        packet.Read_Bit();
        break;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
  const Received_Frame frame = Received_Frame::From_Wire(data, static_cast<uint32_t>(size));
  if (frame.Is_Valid()) {
    Field_Reader reader;
    frame.Deliver(reader);
  }
  return 0;
}
