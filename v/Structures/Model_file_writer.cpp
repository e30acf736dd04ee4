/*
 * Appends each value byte by byte, lowest first, whatever the machine's own byte order.
 */
#include "v/Structures/Model_file_writer.h"

#include <bit>

void Model_file_writer::U16(const uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Model_file_writer::U32(const uint32_t value) {
  // 0x11223344 is stored as 44 33 22 11.
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void Model_file_writer::F32(const float value) { U32(std::bit_cast<uint32_t>(value)); }

void Model_file_writer::String(const std::string &text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}
