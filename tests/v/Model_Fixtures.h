#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Mesh and animation files spelt out field by field, as the formats
// describe them, independently of the engine's own writers.
namespace model_fixtures {

struct Bytes {
  std::vector<uint8_t> data;

  Bytes &U8(uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes &U16(uint16_t v) {
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Bytes &U32(uint32_t v) {
    for (int s = 0; s < 32; s += 8) {
      data.push_back(static_cast<uint8_t>(v >> s));
    }
    return *this;
  }
  Bytes &F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
  Bytes &F32s(std::initializer_list<float> values) {
    for (const float v : values) {
      F32(v);
    }
    return *this;
  }
  Bytes &Str(const std::string &s) {
    data.insert(data.end(), s.begin(), s.end());
    data.push_back(0);
    return *this;
  }
  size_t Size() const { return data.size(); }
};

// Where each block of the golden mesh begins.
struct Mesh_marks {
  size_t attachments, points, smoothing, materials, coordinates, vertexLists, levels, normals;
};

// A mesh of three points and two normals: one attachment point "AT_Hand"
// (its model path given), a point remap that swaps points 1 and 2, a
// textured and an untextured material, one coordinate set, one vertex list
// and two levels, the second without faces.
inline Bytes Golden_Mesh(Mesh_marks *marks = nullptr, const std::string &model = "") {
  Bytes b;
  Mesh_marks m{};
  b.U32(0x6873654D).U32(3).U32(77);
  m.attachments = b.Size();
  b.U16(1).Str("AT_Hand").F32s({1, 2, 3}).F32s({1, 0, 0, 0}).U8(1).Str(model);
  m.points = b.Size();
  b.U16(3).F32s({0, 0, 0, 1, 0, 0, 0, 2, 0}).F32s({0.5f, 1, 0, 2}).U16(3).U16(0).U16(2).U16(1);
  m.smoothing = b.Size();
  b.U16(2).U32(0);
  m.materials = b.Size();
  b.U16(2).U8(0).Str("Skin.tga").U8(3).Str("ignored");
  m.coordinates = b.Size();
  b.U32(1).U16(3).F32s({0, 0, 1, 0, 0, 1});
  m.vertexLists = b.Size();
  b.U32(1).U16(3).U16(0).U16(0).U16(0).U16(1).U16(1).U16(1).U16(2).U16(1).U16(2);
  m.levels = b.Size();
  b.U32(2);
  b.U16(3).U16(2).U16(0).F32(0).U16(1).U16(3).U16(0).U16(0).U16(1).U16(2);
  b.U16(3).U16(2).U16(0).F32(50).U16(0).U16(0).U16(0);
  m.normals = b.Size();
  b.U8(5).U8(9).U16(2).U16(1).U16(0);
  if (marks != nullptr) {
    *marks = m;
  }
  return b;
}

// The x word of a key: values 10, 20 and 30 in slots 0, 1 and 2.
inline uint32_t Word(uint32_t q0, uint32_t q1, uint32_t q2) { return q0 | q1 << 10 | q2 << 21; }

// An animation of the golden mesh: x on two keys (0 and 500 ms), y and z on
// one, the attachment point on two keys (active, then inactive at 1000 ms),
// one normal key.
inline Bytes Golden_Animation(const std::string &mesh = "Golden.Mesh3") {
  Bytes b;
  b.U32(0x6D696E41).U32(3).Str(mesh).U32(1000).F32s({0.5f, 1, 0, 3}).U32(3);
  b.U32(2).U32(0).U32(500);
  b.F32(0).F32(1023).U32(Word(10, 20, 30));
  b.F32(4).F32(2047).U32(Word(1, 2, 3));
  b.U32(1).U32(0).F32(-1).F32(0).U32(Word(0, 0, 0));
  b.U32(1).U32(0).F32(2).F32(1023).U32(Word(1023, 2047, 2047));
  b.U32(1);
  b.U32(2).U32(0).U32(1000);
  b.F32s({0, 0, 0}).F32s({1, 0, 0, 0}).U8(1);
  b.F32s({10, 0, 0}).F32s({1, 0, 0, 0}).U8(0);
  b.U32(1).U32(0).U32(2).U8(7).U8(8);
  return b;
}

}  // namespace model_fixtures
