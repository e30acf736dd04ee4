#include "core/Multi_pass_output_buffer.h"

#include <cstring>

void Multi_pass_output_buffer::Write(const void *const source, const uint32_t length) {
  if (pass == 1) {
    total += length;
    return;
  }
  // The second pass writes what the first counted; a writer that produces
  // more the second time is cut off rather than run past the block.
  const uint32_t room = total - writePosition;
  const uint32_t copied = length < room ? length : room;
  if (copied > 0) {
    std::memcpy(data.data() + writePosition, source, copied);
  }
  writePosition += copied;
}

void Multi_pass_output_buffer::Write_U8(const uint8_t value) { Write(&value, 1); }

void Multi_pass_output_buffer::Write_U32(const uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  Write(bytes, 4);
}

void Multi_pass_output_buffer::Write_U64(const uint64_t value) {
  Write_U32(static_cast<uint32_t>(value));
  Write_U32(static_cast<uint32_t>(value >> 32));
}

bool Multi_pass_output_buffer::Next_Pass() {
  if (pass != 1) {
    return false;
  }
  data.assign(total, 0);
  writePosition = 0;
  pass = 2;
  return true;
}
