/*
 * Reads float vectors from a byte span or from a file's cursor. The file overloads run the span
 * overloads on the file's whole data with a local copy of its position, and seek only after
 * success, so a failed read moves nothing.
 */
#include "core/Vec_Readers.h"

#include "core/Random_access_file.h"
#include "platform/Byte_Reader.h"

bool Read_Vec2_Binary(Vec2<float> &out, const std::span<const uInt8> bytes, std::size_t &cursor) {
  platform::Byte_Reader in(bytes);
  in.Skip(cursor);
  const float x = in.Read_F32();
  const float y = in.Read_F32();
  // One test after the reads covers the skip too; out and cursor change only past it.
  if (!in.Ok()) {
    return false;
  }
  out = Vec2<float>{x, y};
  cursor = in.Position();
  return true;
}

bool Read_Vec3_Binary(Vec3<float> &out, const std::span<const uInt8> bytes, std::size_t &cursor) {
  platform::Byte_Reader in(bytes);
  in.Skip(cursor);
  const float x = in.Read_F32();
  const float y = in.Read_F32();
  const float z = in.Read_F32();
  if (!in.Ok()) {
    return false;
  }
  // With 16 bytes and the cursor at 4, the floats come from bytes 4 to 15 and the cursor becomes
  // 16.
  out = Vec3<float>{x, y, z};
  cursor = in.Position();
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
