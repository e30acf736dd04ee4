#include "core/Noise_Table.h"

#include <cmath>

namespace {

// Built at compile time, so it is filled before any code can ask for noise.
constexpr Noise_Table Lattice_Values;

// A fixed permutation of 0 to 255 that hashes lattice points.
constexpr std::array<uInt8, 256> Permutation = {
    225, 155, 210, 108, 175, 199, 221, 144, 203, 116, 70,  213, 69,  158, 33,  252, 5,   82,  173, 133, 222, 139,
    174, 27,  9,   71,  90,  246, 75,  130, 91,  191, 169, 138, 2,   151, 194, 235, 81,  7,   25,  113, 228, 159,
    205, 253, 134, 142, 248, 65,  224, 217, 22,  121, 229, 63,  89,  103, 96,  104, 156, 17,  201, 129, 36,  8,
    165, 110, 237, 117, 231, 56,  132, 211, 152, 20,  181, 111, 239, 218, 170, 163, 51,  172, 157, 47,  80,  212,
    176, 250, 87,  49,  99,  242, 136, 189, 162, 115, 44,  43,  124, 94,  150, 16,  141, 247, 32,  10,  198, 223,
    255, 72,  53,  131, 84,  57,  220, 197, 58,  50,  208, 11,  241, 28,  3,   192, 62,  202, 18,  215, 153, 24,
    76,  41,  15,  179, 39,  46,  55,  6,   128, 167, 23,  188, 106, 34,  187, 140, 164, 73,  112, 182, 244, 195,
    227, 13,  35,  77,  196, 185, 26,  200, 226, 119, 31,  123, 168, 125, 249, 68,  183, 230, 177, 135, 160, 180,
    12,  1,   243, 148, 102, 166, 38,  238, 251, 37,  240, 126, 64,  74,  161, 40,  184, 149, 171, 178, 101, 66,
    29,  59,  146, 61,  254, 107, 42,  86,  154, 4,   236, 232, 120, 21,  233, 209, 45,  98,  193, 114, 78,  19,
    206, 14,  118, 127, 48,  79,  147, 85,  30,  207, 219, 54,  88,  234, 190, 122, 95,  67,  143, 109, 137, 214,
    145, 93,  92,  100, 245, 0,   216, 186, 60,  83,  105, 97,  204, 52};

// Lattice coordinates wrap modulo 256, so unsigned arithmetic serves and
// cannot overflow whatever the point.
float Lattice(const uInt32 i, const uInt32 j, const uInt32 k) {
  const uInt32 hashZ = Permutation[k & 255u];
  const uInt32 hashZY = Permutation[(hashZ + j) & 255u];
  return Lattice_Values[Permutation[(hashZY + i) & 255u]];
}

// Floor by rounding to nearest and stepping down when that went up. The
// lattice repeats every 256 steps, so the coordinate is first taken modulo
// 256 (exactly): a wind of 1e30 would not fit the integer, and one that is
// infinite or no number stands at the origin.
uInt32 Floor_Of(const float coordinate, float &fraction) {
  if (!std::isfinite(coordinate)) {
    fraction = 0.0f;
    return 0;
  }
  const float wrapped = std::fmod(coordinate, 256.0f);
  Int64 whole = std::lrint(wrapped);
  if (static_cast<float>(whole) > wrapped) {
    --whole;
  }
  fraction = wrapped - static_cast<float>(whole);
  return static_cast<uInt32>(whole);
}

float Lerp(const float a, const float b, const float f) {
  return a + f * (b - a);
}

}  // namespace

float Value_Noise_3D(const Vec3<float> &p) {
  float fx = 0.0f;
  float fy = 0.0f;
  float fz = 0.0f;
  const uInt32 ix = Floor_Of(p.x, fx);
  const uInt32 iy = Floor_Of(p.y, fy);
  const uInt32 iz = Floor_Of(p.z, fz);
  float alongY[2];
  for (uInt32 dz = 0; dz < 2; ++dz) {
    float alongX[2];
    for (uInt32 dy = 0; dy < 2; ++dy) {
      alongX[dy] = Lerp(Lattice(ix, iy + dy, iz + dz), Lattice(ix + 1u, iy + dy, iz + dz), fx);
    }
    alongY[dz] = Lerp(alongX[0], alongX[1], fy);
  }
  return Lerp(alongY[0], alongY[1], fz);
}
