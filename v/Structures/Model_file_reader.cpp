/*
 * Reads strings and checks sizes on top of the byte reader's lasting failure flag.
 */
#include "v/Structures/Model_file_reader.h"

std::string Model_file_reader::String() {
  std::string text;
  for (;;) {
    const uint8_t byte = reader.Read_U8();
    // Checked before the terminator, since a failed read also yields zero and would pass for the
    // string's end.
    if (Failed()) {
      return {};
    }
    if (byte == 0) {
      return text;
    }
    text.push_back(static_cast<char>(byte));
  }
}

bool Model_file_reader::Holds(const uint64_t itemSize, const uint64_t count) {
  // Neither factor of a file's counts exceeds 32 bits, so the product fits.
  if (itemSize * count > Remaining()) {
    reader.Fail();
  }
  return !Failed();
}

void Model_file_reader::Skip(const uint64_t itemSize, const uint64_t count) {
  if (Holds(itemSize, count)) {
    reader.Skip(static_cast<size_t>(itemSize * count));
  }
}
