/*
 * Moves an attachment key to and from its file record and turns it into a matrix. Read and Write
 * take the fields in the same order, with the rotation's w first, so a change to one needs the
 * other and FILE_SIZE to follow.
 */
#include "v/Structures/Attachment_key.h"

#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Model_file_writer.h"

void Attachment_key::Read(Model_file_reader &reader) {
  position.x = reader.F32();
  position.y = reader.F32();
  position.z = reader.F32();
  rotation.w = reader.F32();
  rotation.x = reader.F32();
  rotation.y = reader.F32();
  rotation.z = reader.F32();
  active = reader.U8();
}

void Attachment_key::Write(Model_file_writer &writer) const {
  writer.F32(position.x);
  writer.F32(position.y);
  writer.F32(position.z);
  writer.F32(rotation.w);
  writer.F32(rotation.x);
  writer.F32(rotation.y);
  writer.F32(rotation.z);
  // Read keeps the byte as it is, so a 5 is written back as 1.
  writer.U8(active != 0 ? 1 : 0);
}

Matrix3x4_template<float> Attachment_key::To_Matrix(const Matrix3x4_template<float> &parent) const {
  Matrix3x4_template<float> local;
  Matrix3x4_From_Quaternion(local, rotation);
  local.m[0][3] = position.x;
  local.m[1][3] = position.y;
  local.m[2][3] = position.z;
  Matrix3x4_template<float> result;
  Matrix3x4_Multiply(result, parent, local);
  return result;
}
