#include "core/Vec_Readers.h"

#include "core/Random_access_file.h"

#include <bit>

namespace {

bool Has_Room(const std::span<const uInt8> bytes, const std::size_t cursor, const std::size_t size) {
  return cursor <= bytes.size() && bytes.size() - cursor >= size;
}

// The caller has checked that four bytes remain.
float Take_Float(const std::span<const uInt8> bytes, std::size_t &cursor) {
  const uInt32 bits = static_cast<uInt32>(bytes[cursor]) | static_cast<uInt32>(bytes[cursor + 1]) << 8 |
                      static_cast<uInt32>(bytes[cursor + 2]) << 16 | static_cast<uInt32>(bytes[cursor + 3]) << 24;
  cursor += 4;
  return std::bit_cast<float>(bits);
}

}  // namespace

bool Read_Vec2_Binary(Vec2<float> &out, const std::span<const uInt8> bytes, std::size_t &cursor) {
  if (!Has_Room(bytes, cursor, 8)) {
    return false;
  }
  out.x = Take_Float(bytes, cursor);
  out.y = Take_Float(bytes, cursor);
  return true;
}

bool Read_Vec3_Binary(Vec3<float> &out, const std::span<const uInt8> bytes, std::size_t &cursor) {
  if (!Has_Room(bytes, cursor, 12)) {
    return false;
  }
  out.x = Take_Float(bytes, cursor);
  out.y = Take_Float(bytes, cursor);
  out.z = Take_Float(bytes, cursor);
  return true;
}

bool Read_Vec2_Binary(Vec2<float> &out, Random_access_file &reader) {
  std::size_t cursor = reader.Get_Position();
  if (!Read_Vec2_Binary(out, reader.Get_Data(), cursor)) {
    return false;
  }
  reader.Seek(static_cast<uInt32>(cursor));
  return true;
}

bool Read_Vec3_Binary(Vec3<float> &out, Random_access_file &reader) {
  std::size_t cursor = reader.Get_Position();
  if (!Read_Vec3_Binary(out, reader.Get_Data(), cursor)) {
    return false;
  }
  reader.Seek(static_cast<uInt32>(cursor));
  return true;
}
