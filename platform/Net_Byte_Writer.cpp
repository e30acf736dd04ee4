/*
 * Appends fields to a buffer the writer only borrows, low byte first. Write_U32 is built from two
 * Write_U16 calls, low half first, so 0x11223344 goes out as 44 33 22 11.
 */
#include "platform/Net_Byte_Writer.h"

namespace platform {

void Net_Byte_Writer::Write_U16(const uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Net_Byte_Writer::Write_U32(const uint32_t value) {
  Write_U16(static_cast<uint16_t>(value));
  Write_U16(static_cast<uint16_t>(value >> 16));
}

void Net_Byte_Writer::Write_Guid(const Net_Guid &guid) {
  out.insert(out.end(), guid.begin(), guid.end());
}

void Net_Byte_Writer::Write_Counted_Bytes(const Net_Bytes &bytes) {
  Write_U32(static_cast<uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void Net_Byte_Writer::Write_Counted_Units(const std::u16string &units) {
  // The prefix counts units, not bytes: u"abc" writes a 3 and then 6 bytes.
  Write_U32(static_cast<uint32_t>(units.size()));
  for (const char16_t unit : units) {
    Write_U16(static_cast<uint16_t>(unit));
  }
}

void Net_Byte_Writer::Write_Zeros(const size_t count) {
  out.insert(out.end(), count, 0);
}

}  // namespace platform
