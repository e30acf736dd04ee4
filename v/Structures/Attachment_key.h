#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Quaternion.h"
#include "core/Vec3.h"

#include <cstdint>

class Model_file_reader;
class Model_file_writer;

// Where an attachment point is and whether what hangs on it shows: the rest
// pose of a point in its mesh, and each key of its track in an animation.
struct Attachment_key {
  // A record's size in a file: three floats, four floats, one byte.
  static constexpr uint32_t FILE_SIZE = 29;

  Vec3<float> position{};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  uint32_t active = 1;

  friend bool operator==(const Attachment_key &, const Attachment_key &) = default;

  void Read(Model_file_reader &reader);
  void Write(Model_file_writer &writer) const;
  // parent x (rotation, position).
  Matrix3x4_template<float> To_Matrix(const Matrix3x4_template<float> &parent) const;
};
