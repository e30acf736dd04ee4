/*
 * Tests a table of function pointers to vector routines that is filled according to a CPU level.
 * The first tests check which slots each level replaces, by comparing tables pointer by pointer.
 * The next group runs a faster form and the reference form on the same generated inputs and
 * compares the output bytes, with canaries to catch stray writes. The remaining tests hold the
 * routines to hand-worked numbers, mostly through the reference table, so that agreement between
 * two forms also means agreement with a known result.
 */
#include "core/Normal_Palette.h"
#include "core/Vector_Kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace vector_kernels_test {

namespace {

// Every slot whose entry differs between the two tables.
std::vector<int> Differing_Slots(const Vector_Kernels &a, const Vector_Kernels &b) {
  std::vector<int> slots;
  // A generic lambda, because the slots have different function types and so different member
  // pointer types.
  const auto check = [&](const int slot, const auto member) {
    if (a.*member != b.*member) {
      slots.push_back(slot);
    }
  };
  // The slot numbers exist just in this list, and the expected lists further down refer to them.
  // Changing a number here means changing those lists too.
  check(0, &Vector_Kernels::Gather_Colour_Pairs);
  check(1, &Vector_Kernels::Gather_Words);
  check(2, &Vector_Kernels::Light_Colours);
  check(3, &Vector_Kernels::Specular_Colours);
  check(4, &Vector_Kernels::Transform_Points_Split_4x4);
  check(5, &Vector_Kernels::Project_Point_Pairs);
  check(6, &Vector_Kernels::Gather_Doublewords);
  check(7, &Vector_Kernels::Normalise_Vec3_Array);
  check(8, &Vector_Kernels::Transform_Vec3_Array_In_Place);
  check(9, &Vector_Kernels::Lerp_Vec3_Arrays);
  check(10, &Vector_Kernels::Copy_Vec3_Array);
  check(11, &Vector_Kernels::Dot_Vec3_Array);
  check(12, &Vector_Kernels::Expand_Palette_Normals);
  check(13, &Vector_Kernels::Decode_Packed_Positions);
  check(14, &Vector_Kernels::Blend_Packed_Positions);
  check(15, &Vector_Kernels::Gather_Vec3);
  check(16, &Vector_Kernels::Transform_Vec3_Array);
  check(17, &Vector_Kernels::Blend_Palette_Normals);
  check(18, &Vector_Kernels::Gather_Vec4);
  check(19, &Vector_Kernels::Gather_Vec4_By_Int);
  check(20, &Vector_Kernels::Copy_Vec4_List);
  check(21, &Vector_Kernels::Transform_Point_4x4);
  check(22, &Vector_Kernels::Transform_Points_4x4);
  check(23, &Vector_Kernels::Project_Vec4_Array);
  check(24, &Vector_Kernels::Transform_Project_Point);
  check(25, &Vector_Kernels::Transform_Project_Points);
  check(26, &Vector_Kernels::Transform_Project_Points_Keep);
  check(27, &Vector_Kernels::Rotation_From_Angles);
  check(28, &Vector_Kernels::Matrix3x4_Transform_Point);
  check(29, &Vector_Kernels::Matrix3x4_Multiply);
  check(30, &Vector_Kernels::Matrix3x4_Multiply_4x4);
  check(31, &Vector_Kernels::Matrix4x4_Transform_Vec4);
  check(32, &Vector_Kernels::Matrix4x4_Multiply);
  return slots;
}

Vector_Kernels Table_For_Level(const Int32 level, const Vector_Kernel_Options &options) {
  Vector_Kernels table;
  // The level has to be set before the install call, which has no other argument to learn it from.
  table.cpu_level = level;
  Install_Vector_Kernels(table, options);
  return table;
}

const Vector_Kernels &Reference() {
  // With default options slot 17 holds the interpolating form; the tests of the copying form build
  // their own tables.
  static const Vector_Kernels table = Table_For_Level(0, {});
  return table;
}

const Vector_Kernels &Mmx() {
  static const Vector_Kernels table = Table_For_Level(1, {});
  return table;
}

const Vector_Kernels &Sse() {
  static const Vector_Kernels table = Table_For_Level(3, {});
  return table;
}

// A default-constructed table to compare with: a slot counts as filled once it differs from this
// one.
Vector_Kernels Empty_Table() {
  Vector_Kernels table;
  return table;
}

}  // namespace

TEST(Vector_Kernels, EveryLevelHasEverySlotFilled) {
  for (const Int32 level : {0, 1, 2, 3, 4, 5}) {
    const std::vector<int> filled = Differing_Slots(Table_For_Level(level, {}), Empty_Table());
    // Also fails when Slot_Count grows but Differing_Slots was not given the new slot.
    EXPECT_EQ(filled.size(), static_cast<std::size_t>(Vector_Kernels::Slot_Count)) << level;
  }
}

TEST(Vector_Kernels, MmxAndSseLevelsReplaceExactlyTheirSlots) {
  // Slots 0, 2 and 6 are Gather_Colour_Pairs, Light_Colours and Gather_Doublewords.
  const std::vector<int> mmx = {0, 2, 6};
  const std::vector<int> withInterpolation = {0, 2, 6, 9, 14, 17, 22, 23, 25, 26};
  const std::vector<int> withoutInterpolation = {0, 2, 6, 9, 14, 22, 23, 25, 26};
  const Vector_Kernel_Options copying = {false, false};
  // Levels 4 and 5 get the same set as level 1; they do not build on the SSE set.
  for (const Int32 level : {1, 4, 5}) {
    EXPECT_EQ(Differing_Slots(Table_For_Level(level, {}), Reference()), mmx) << level;
  }
  EXPECT_EQ(Differing_Slots(Table_For_Level(2, {}), Reference()), withInterpolation);
  EXPECT_EQ(Differing_Slots(Table_For_Level(3, {}), Reference()), withInterpolation);
  // Both sides ask for the copying form. Slot 17 then holds the same routine at levels 0 and 3,
  // which is why 17 is missing from the expected list.
  EXPECT_EQ(Differing_Slots(Table_For_Level(3, copying), Table_For_Level(0, copying)), withoutInterpolation);
  // The SSE set is the MMX set with its own slots on top.
  EXPECT_EQ(Differing_Slots(Table_For_Level(3, {}), Mmx()), (std::vector<int>{9, 14, 17, 22, 23, 25, 26}));
  // The copying and the interpolating reference forms are different routines.
  EXPECT_EQ(Differing_Slots(Table_For_Level(0, copying), Reference()), std::vector<int>{17});
}

TEST(Vector_Kernels, ReferenceSetWithoutMmxOrWhenAskedFor) {
  // These options must win over the CPU level, so even level 3 yields the level 0 table.
  const Vector_Kernel_Options referenceOnly = {true, true};
  for (const Int32 level : {0, 1, 2, 3, 4, 5}) {
    EXPECT_TRUE(Differing_Slots(Table_For_Level(level, referenceOnly), Reference()).empty()) << level;
  }
  EXPECT_TRUE(Differing_Slots(Table_For_Level(0, {}), Reference()).empty());
}

TEST(Vector_Kernels, CpuLevelFromFeatures) {
  constexpr uInt32 mmx = 1u << 23;
  constexpr uInt32 sse = 1u << 25;
  constexpr uInt32 sse2 = 1u << 26;
  constexpr uInt32 bit30 = 1u << 30;
  constexpr uInt32 bit31 = 1u << 31;
  struct Case {
    uInt32 features;
    bool sse_usable;
    Int32 level;
  };
  // Levels 2 and 3 need both the SSE bits and sse_usable; without the latter, levels 4 and 5 can
  // still be reached through bit31 and bit30. Usable SSE is preferred: the last row has both high
  // bits set and still gives 2.
  const Case cases[] = {
      {0, true, 0},
      {sse | sse2, true, 0},  // nothing without MMX
      {mmx, true, 1},
      {mmx | sse, true, 2},
      {mmx | sse | sse2, true, 3},
      {mmx | sse | sse2, false, 1},  // SSE not enabled by the system
      {mmx | bit31, false, 4},
      {mmx | bit31 | bit30, false, 5},
      {mmx | sse | bit31 | bit30, true, 2},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Cpu_Level_From_Features(c.features, c.sse_usable), c.level) << std::hex << c.features;
  }
}

TEST(Vector_Kernels, HasCpuLevel) {
  // Rows are levels 0 to 5; columns ask for 1 to 5.
  const bool expected[6][5] = {
      {false, false, false, false, false}, {true, false, false, false, false}, {true, true, false, false, false},
      {true, true, true, false, false},    {true, false, false, true, false},  {true, false, false, true, true},
  };
  for (Int32 level = 0; level <= 5; ++level) {
    Vector_Kernels table;
    table.cpu_level = level;
    for (Int32 n = 1; n <= 5; ++n) {
      EXPECT_EQ(table.Has_Cpu_Level(n), expected[level][n - 1]) << level << " " << n;
    }
    // Requests outside 1 to 5 are answered with true at each of the six levels.
    EXPECT_TRUE(table.Has_Cpu_Level(9));
    EXPECT_TRUE(table.Has_Cpu_Level(0));
  }
}

#if defined(__x86_64__)
TEST(Vector_Kernels, ThisProcessorGetsTheSseSet) {
  const Vector_Kernels &table = Get_Vector_Kernels();
  // Every x86-64 processor has MMX, SSE and SSE2, so level 3 can be expected without asking which
  // machine runs the test.
  EXPECT_EQ(table.cpu_level, 3);
  EXPECT_NE(table.feature_word, 0u);
  EXPECT_TRUE(Has_Cpu_Level(2));
  EXPECT_TRUE(Differing_Slots(table, Sse()).empty());
}
#endif

// Forms compared element by element: both write into buffers that reach past
// the n-th element, and the part past it must stay as it was.
namespace {

constexpr unsigned char CANARY = 0xA5;
constexpr std::size_t CANARY_BYTES = 64;
// The run from 0 to 9 leaves each possible remainder for loops that work in blocks of 2, 4 or 8,
// and 1001 ends a long run with a remainder of one.
const uInt32 COUNTS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 24, 1001};

struct Output {
  std::vector<unsigned char> bytes;

  // Thanks to the canary bytes the buffer is never empty, so Data gives a usable pointer even for
  // n = 0.
  explicit Output(const std::size_t used) : bytes(used + CANARY_BYTES, CANARY) {}
  void *Data() { return bytes.data(); }
  // Past the used bytes, and in the gap after each record when records lie
  // further apart than their size.
  bool Canaries_Intact(const uInt32 n, const std::size_t stride, const std::size_t record) const {
    // With n = 2, stride 20 and record 16, bytes 0 to 15 and 20 to 35 may change, while 16 to 19
    // and everything from 36 on must still hold the canary.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool written = i < n * stride && i % stride < record;
      if (!written && bytes[i] != CANARY) {
        return false;
      }
    }
    return true;
  }
};

// Runs one form of a slot into a buffer of the given number of used bytes.
using Run_Form = std::function<void(const Vector_Kernels &, void *out, uInt32 n)>;

// Reference and faster results must agree to the bit: the SSE forms keep the
// reference order of operations, and the MMX gathers only move bytes.
void Expect_Forms_Agree(const Run_Form &run, const std::size_t element_bytes, std::size_t record_bytes = 0,
                        const Vector_Kernels &faster = Sse()) {
  // Zero stands for records packed without gaps. A caller with a wider stride passes the true
  // record size so that the gaps are checked too.
  if (record_bytes == 0) {
    record_bytes = element_bytes;
  }
  for (const uInt32 n : COUNTS) {
    // Covers the gaps between records as well. Both buffers start out filled with the canary, so
    // untouched gaps compare equal.
    const std::size_t used = n * element_bytes;
    Output reference(used);
    Output other(used);
    run(Reference(), reference.Data(), n);
    run(faster, other.Data(), n);
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would differ here, and NaNs
    // with equal bits would match.
    EXPECT_EQ(std::memcmp(reference.Data(), other.Data(), used), 0) << "n = " << n;
    EXPECT_TRUE(reference.Canaries_Intact(n, element_bytes, record_bytes)) << "reference, n = " << n;
    EXPECT_TRUE(other.Canaries_Intact(n, element_bytes, record_bytes)) << "faster form, n = " << n;
  }
}

// Must not be less than the largest entry of COUNTS, because the kernels read n elements from the
// inputs.
constexpr uInt32 MAX_COUNT = 1001;

struct Inputs {
  std::vector<Vec3<float>> a;
  std::vector<Vec3<float>> b;
  std::vector<Vec3<float>> points;
  std::vector<Vec4<float>> records;
  std::vector<uInt16> indices;
  std::vector<uInt8> codes_a;
  std::vector<uInt8> codes_b;
  std::vector<uInt32> packed[6];
  Matrix4x4_template<float> perspective;
  Viewport_record viewport;

  Inputs() {
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-100.0f, 100.0f);
    std::uniform_real_distribution<float> depth(1.0f, 50.0f);
    for (uInt32 i = 0; i < MAX_COUNT; ++i) {
      a.push_back({any(random), any(random), any(random)});
      b.push_back({any(random), any(random), any(random)});
      // The last column of the matrix below makes w equal to z, so a depth from 1 to 50 keeps the
      // divisor at 1 or more.
      points.push_back({any(random) * 0.1f, any(random) * 0.1f, depth(random)});
      // These records are projected without a matrix, so their w itself has to stay clear of 0.
      records.push_back({any(random), any(random), any(random), depth(random)});
      // Taken modulo MAX_COUNT to stay inside the arrays. The order is random and indices may
      // repeat.
      indices.push_back(static_cast<uInt16>(random() % MAX_COUNT));
      codes_a.push_back(static_cast<uInt8>(random()));
      codes_b.push_back(static_cast<uInt8>(random()));
    }
    for (std::vector<uInt32> &stream : packed) {
      // One word holds three vertices, so the count is rounded up: (1001 + 2) / 3 = 334 words,
      // enough for 1002 vertices.
      for (uInt32 k = 0; k < (MAX_COUNT + 2) / 3; ++k) {
        stream.push_back(static_cast<uInt32>(random()));
      }
    }
    // A perspective projection after a small rotation and move, so that w
    // (the depth) stays well away from 0.
    perspective = {{{0.9f, 0.1f, 0.05f, 0.0f},
                    {-0.1f, 1.2f, 0.02f, 0.0f},
                    {0.03f, -0.02f, 1.01f, 1.0f},
                    {0.5f, -0.25f, -0.1f, 0.0f}}};
    viewport = {320.0f, 240.0f, 320.5f, 240.5f};
  }

  // The index must be 0 to 5. Base and scales differ for each stream, so streams passed in the
  // wrong order would change the result. The returned stream points into packed and is valid as
  // long as this object is.
  Packed_Position_Stream Stream(const int which) const {
    const float bases[6] = {-3.0f, 1.5f, 0.25f, -8.0f, 2.0f, 0.0f};
    return {bases[which], 0.01f * static_cast<float>(which + 1), 0.003f * static_cast<float>(which + 2),
            packed[which].data()};
  }
};

const Inputs &Data() {
  // Built once on first use and then shared read-only by the comparison tests.
  static const Inputs inputs;
  return inputs;
}

}  // namespace

TEST(Vector_Kernels, SseLerpMatchesReference) {
  const Inputs &in = Data();
  Expect_Forms_Agree(
      [&](const Vector_Kernels &k, void *out, uInt32 n) {
        k.Lerp_Vec3_Arrays(static_cast<Vec3<float> *>(out), in.a.data(), 0.37f, in.b.data(), n);
      },
      sizeof(Vec3<float>));
}

TEST(Vector_Kernels, SseBlendPackedPositionsMatchesReference) {
  const Inputs &in = Data();
  Expect_Forms_Agree(
      [&](const Vector_Kernels &k, void *out, uInt32 n) {
        // The streams come in pairs, one pair per axis in the order x, y, z, each pair followed by
        // its own blend weight.
        k.Blend_Packed_Positions(static_cast<Vec3<float> *>(out), in.Stream(0), in.Stream(1), 0.25f, in.Stream(2),
                                 in.Stream(3), 0.5f, in.Stream(4), in.Stream(5), 0.9f, n);
      },
      sizeof(Vec3<float>));
}

TEST(Vector_Kernels, SseBlendPaletteNormalsMatchesReference) {
  const Inputs &in = Data();
  Expect_Forms_Agree(
      [&](const Vector_Kernels &k, void *out, uInt32 n) {
        k.Blend_Palette_Normals(static_cast<Vec3<float> *>(out), in.codes_a.data(), 0.6f, in.codes_b.data(), n);
      },
      sizeof(Vec3<float>));
}

TEST(Vector_Kernels, SseGatherVec4MatchesReferenceAtAnyStride) {
  const Inputs &in = Data();
  // Stride 16 is packed, 20 leaves a 4-byte gap and 32 a 16-byte gap. At 20, successive records
  // cannot all lie on 16-byte boundaries.
  for (const uInt32 stride : {16u, 20u, 32u}) {
    // The bytes between records must stay untouched too.
    Expect_Forms_Agree([&](const Vector_Kernels &k, void *out,
                           uInt32 n) { k.Gather_Vec4(in.records.data(), in.indices.data(), n, out, stride); },
                       stride, sizeof(Vec4<float>));
  }
}

TEST(Vector_Kernels, SseTransformsMatchReference) {
  const Inputs &in = Data();
  Expect_Forms_Agree(
      [&](const Vector_Kernels &k, void *out, uInt32 n) {
        k.Transform_Points_4x4(static_cast<Vec4<float> *>(out), in.points.data(), n, in.perspective, in.viewport);
      },
      sizeof(Vec4<float>));
  Expect_Forms_Agree(
      [&](const Vector_Kernels &k, void *out, uInt32 n) {
        k.Transform_Project_Points(static_cast<Vec4<float> *>(out), in.points.data(), n, in.perspective, in.viewport);
      },
      sizeof(Vec4<float>));
  // The clip and screen results share one buffer here: clip first, then the
  // projections right after the n-th clip record.
  Expect_Forms_Agree(
      [&](const Vector_Kernels &k, void *out, uInt32 n) {
        Vec4<float> *const clip = static_cast<Vec4<float> *>(out);
        // One element counts as two Vec4s: with n = 3 the clip records fill bytes 0 to 47 and the
        // projections bytes 48 to 95.
        k.Transform_Project_Points_Keep(in.points.data(), clip, clip + n, in.perspective, in.viewport, n);
      },
      2 * sizeof(Vec4<float>));
}

TEST(Vector_Kernels, SseProjectInPlaceMatchesReferenceAtAnyStride) {
  const Inputs &in = Data();
  for (const uInt32 stride : {16u, 24u}) {
    Expect_Forms_Agree(
        [&](const Vector_Kernels &k, void *out, uInt32 n) {
          // The kernel projects in place, so its input is first laid out in the output buffer at
          // the stride under test. The copies leave the gaps alone, which keeps their canaries
          // valid.
          for (uInt32 i = 0; i < n; ++i) {
            std::memcpy(static_cast<unsigned char *>(out) + i * stride, &in.records[i], sizeof(Vec4<float>));
          }
          k.Project_Vec4_Array(out, n, stride, in.viewport);
        },
        stride, sizeof(Vec4<float>));
  }
}

TEST(Vector_Kernels, MmxGathersMatchReferenceAtAnyStride) {
  const Inputs &in = Data();
  std::vector<uInt32> colours;
  std::vector<uInt64> doublewords;
  for (uInt32 i = 0; i < MAX_COUNT; ++i) {
    // Multiplying by an odd number keeps the values distinct for distinct i, so reading a wrong
    // index changes the output.
    colours.push_back(0x9E3779B9u * (i + 1));
    doublewords.push_back(0x9E3779B97F4A7C15ull * (i + 1));
  }
  // An output record is 8 bytes: packed at stride 8, with gaps of 4 and 24 bytes at the others.
  for (const uInt32 stride : {8u, 12u, 32u}) {
    Expect_Forms_Agree(
        [&](const Vector_Kernels &k, void *out, uInt32 n) {
          k.Gather_Colour_Pairs(n, colours.data(), 0xC0FFEE11u, in.indices.data(), out, stride);
        },
        stride, 8, Mmx());
    Expect_Forms_Agree(
        [&](const Vector_Kernels &k, void *out, uInt32 n) {
          k.Gather_Doublewords(doublewords.data(), in.indices.data(), n, out, stride);
        },
        stride, 8, Mmx());
  }
}

TEST(Vector_Kernels, MmxLightColoursScaleInIntegersAndKeepBaseAlpha) {
  struct Case {
    float intensity;
    uInt32 light;
    uInt32 base;
    uInt32 expected;
  };
  // The intensity becomes an integer i = intensity * 255, rounded to even, and a channel is ((i *
  // light) >> 8) + base, capped at 255. For 0.25, i = 64, and the blue channel is (64 * 0x40 >> 8)
  // + 3 = 0x13. For 1.03, i = 263 and 263 * 255 = 67065, which no longer fits in 16 bits; wrapped,
  // it would leave 5 instead of saturating.
  const Case cases[] = {
      {0.0f, 0x00FFFFFF, 0xFF123456, 0xFF123456},                    // not lit: base exactly
      {-1.0f, 0x00FFFFFF, 0x80123456, 0x80123456},                   // likewise
      {std::nanf(""), 0x00FFFFFF, 0x80123456, 0x80123456},           // likewise
      {1.0f, 0x00FFFFFF, 0x00808080, 0x00FFFFFF},                    // 254 + 128 saturates
      {1.0f, 0x00FF0000, 0xFF000010, 0xFFFE0010},                    // (255 * 255) >> 8; alpha kept
      {0.5f, 0x00FF0000, 0x00000010, 0x007F0010},                    // i = 128 (127.5 to even)
      {0.25f, 0x00102040, 0x40010203, 0x40050A13},                   // i = 64
      {1.0f, 0xFF000000, 0x10101010, 0x10101010},                    // the light's alpha adds nothing
      {4.0f, 0x00000080, 0x00000000, 0x000000FF},                    // no carry into green
      // Brighter than white saturates rather than wrapping in 16 bits.
      {1.03f, 0x00FFFFFF, 0x00000000, 0x00FFFFFF},
      {129.0f, 0x00010101, 0x00000000, 0x00808080},                  // i = 32895: both halves count
      {1.0e30f, 0x00010101, 0x00000000, 0x00FFFFFF},
  };
  for (const Case &c : cases) {
    // The second word catches a form that writes a whole pair when asked for one colour.
    uInt32 out[2] = {0, 0xDEADBEEF};
    Mmx().Light_Colours(out, &c.intensity, 1, c.light, c.base);
    EXPECT_EQ(out[0], c.expected) << c.intensity << " " << std::hex << c.light;
    EXPECT_EQ(out[1], 0xDEADBEEFu);
  }
}

TEST(Vector_Kernels, MmxLightColoursWriteExactlyTheirCountInPairs) {
  std::vector<float> intensities;
  for (uInt32 i = 0; i < MAX_COUNT; ++i) {
    // Runs from -0.25 to 1.25, so unlit, ordinary and brighter than white all occur. The period of
    // 37 is odd, so each intensity turns up in both positions of a pair.
    intensities.push_back(static_cast<float>(i % 37) / 24.0f - 0.25f);
  }
  constexpr uInt32 LIGHT = 0x00C08040;
  constexpr uInt32 BASE = 0x7F203040;
  for (const uInt32 n : COUNTS) {
    Output together(n * sizeof(uInt32));
    Mmx().Light_Colours(static_cast<uInt32 *>(together.Data()), intensities.data(), n, LIGHT, BASE);
    EXPECT_TRUE(together.Canaries_Intact(n, sizeof(uInt32), sizeof(uInt32))) << "n = " << n;
    for (uInt32 i = 0; i < n; ++i) {
      // Each colour as it comes out alone, and within rounding of the reference.
      uInt32 alone = 0;
      uInt32 reference = 0;
      Mmx().Light_Colours(&alone, &intensities[i], 1, LIGHT, BASE);
      Reference().Light_Colours(&reference, &intensities[i], 1, LIGHT, BASE);
      uInt32 colour = 0;
      // Copied out with memcpy because the buffer is an array of bytes, not of uInt32.
      std::memcpy(&colour, static_cast<unsigned char *>(together.Data()) + i * sizeof(uInt32), sizeof colour);
      // A colour must not depend on its neighbour or on whether it was the odd one at the end.
      ASSERT_EQ(colour, alone) << "n = " << n << ", colour " << i;
      // Alpha at shift 24 is left out, since the forms differ there: this one keeps the base
      // alpha, while the reference clears it for a lit colour.
      for (const int shift : {0, 8, 16}) {
        const int difference = static_cast<int>((colour >> shift) & 0xFF) - static_cast<int>((reference >> shift) & 0xFF);
        // The forms round at different points. At intensity 0.5 a full channel gives 0x80 in the
        // reference but 0x7F here, because the integer product is cut off by the shift.
        EXPECT_LE(std::abs(difference), 2) << "colour " << i << ", shift " << shift;
      }
    }
  }
}

// What the reference forms compute.

TEST(Vector_Kernels, LightColours) {
  struct Case {
    float intensity;
    uInt32 light;
    uInt32 base;
    uInt32 expected;
  };
  // Here the product of intensity and channel is itself rounded: 0.5 * 255 = 127.5 becomes 128, or
  // 0x80. An unlit colour passes through with its alpha, a lit one loses it.
  const Case cases[] = {
      {0.0f, 0x00FFFFFF, 0xFF123456, 0xFF123456},   // not lit: base exactly, alpha kept
      {-1.0f, 0x00FFFFFF, 0x00123456, 0x00123456},  // likewise
      {1.0f, 0x00FFFFFF, 0x00808080, 0x00FFFFFF},   // every channel saturates
      {0.5f, 0x00FF0000, 0x00000010, 0x00800010},   // 127.5 rounds to even
      {0.25f, 0x00102040, 0xFF010203, 0x00050A13},  // lit: alpha 0
      {4.0f, 0x00000080, 0x00000000, 0x000000FF},   // no carry into green
  };
  for (const Case &c : cases) {
    uInt32 out[2] = {0, 0xDEADBEEF};
    Reference().Light_Colours(out, &c.intensity, 1, c.light, c.base);
    EXPECT_EQ(out[0], c.expected) << c.intensity << " " << std::hex << c.light;
    EXPECT_EQ(out[1], 0xDEADBEEFu);
  }
}

TEST(Vector_Kernels, SpecularColours) {
  const Vec3<float> normal[] = {{0.0f, 0.0f, 1.0f}};
  const Vec3<float> light = {0.0f, 0.0f, 1.0f};
  const uInt32 mask = 0xFF000000;
  struct Case {
    Vec3<float> view;
    uInt32 expected;
  };
  // Light and normal both point along +z, so the reflection does too, and f is the negated dot
  // product of that with the view. At f = 0.5 the colour is scaled by 0.125: 255 becomes 31.9 and
  // rounds to 0x20, 0x80 becomes 0x10 and 0x40 becomes 0x08. The mask supplies the top byte in
  // each row.
  const Case cases[] = {
      {{0.0f, 0.0f, 1.0f}, mask},                       // reflection away from the eye
      {{1.0f, 0.0f, 0.0f}, mask},                       // f = 0
      {{0.0f, 0.0f, -1.0f}, mask | 0x00FF8040},         // f = 1
      {{0.0f, -0.8660254f, -0.5f}, mask | 0x00201008},  // f = 0.5: an eighth
  };
  for (const Case &c : cases) {
    uInt32 out = 0;
    Reference().Specular_Colours(&out, normal, light, mask, 1, c.view, 0x00FF8040);
    EXPECT_EQ(out, c.expected) << c.view.y << " " << c.view.z;
  }
}

TEST(Vector_Kernels, PackedPositionsUseOnlyTheFieldsOfTheirVertices) {
  // Vertex 3 is the first field of the second word; the rest of that word is
  // noise that must not show.
  const uInt32 xs[2] = {5u | (6u << 10) | (7u << 21), 8u | (0x7FFu << 10) | (0x7FFu << 21)};
  // Each word packs a 10-bit field and two 11-bit fields, from the low end up; 1023 and 2047 are
  // their largest values and show a field cut short or read as signed.
  const uInt32 ys[2] = {1023u | (2047u << 10) | (2047u << 21), 0u | (0x3FFu << 10)};
  const uInt32 zs[2] = {0, 2u | 0xFFFFFC00u};
  // A position is the base plus field times scale, with the first scale for the 10-bit field and
  // the second for the 11-bit ones. Vertex 0 gives 1 + 5 * 0.5 = 3.5, vertex 1 gives 1 + 6 * 0.25
  // = 2.5, and vertex 3 uses the first scale again: 1 + 8 * 0.5 = 5.
  const Packed_Position_Stream x = {1.0f, 0.5f, 0.25f, xs};
  const Packed_Position_Stream y = {-1.0f, 1.0f, 2.0f, ys};
  const Packed_Position_Stream z = {0.0f, 3.0f, 4.0f, zs};
  Vec3<float> out[4];
  Reference().Decode_Packed_Positions(out, x, y, z, 4);
  EXPECT_EQ(out[0], (Vec3<float>{3.5f, 1022.0f, 0.0f}));
  EXPECT_EQ(out[1], (Vec3<float>{2.5f, 4093.0f, 0.0f}));
  EXPECT_EQ(out[2], (Vec3<float>{2.75f, 4093.0f, 0.0f}));
  EXPECT_EQ(out[3], (Vec3<float>{5.0f, -1.0f, 6.0f}));

  // Blending a frame with itself gives the frame; halfway between two frames
  // the mean.
  const uInt32 other[2] = {0, 0};
  const Packed_Position_Stream zero = {0.0f, 1.0f, 1.0f, other};
  Vec3<float> blended[4];
  for (const Vector_Kernels *table : {&Reference(), &Sse()}) {
    // The zero stream decodes to 0, so x is halved: 3.5 becomes 1.75 and 5 becomes 2.5. For y and
    // z both frames are the same, so their weights must not matter.
    table->Blend_Packed_Positions(blended, x, zero, 0.5f, y, y, 0.3f, z, z, 1.0f, 4);
    EXPECT_EQ(blended[0], (Vec3<float>{1.75f, 1022.0f, 0.0f}));
    EXPECT_EQ(blended[3], (Vec3<float>{2.5f, -1.0f, 6.0f}));
  }
}

TEST(Vector_Kernels, ProjectionOfAPointWithUnitW) {
  const Viewport_record viewport = {100.0f, 50.0f, 110.0f, 60.0f};
  const Vec3<float> p = {0.5f, -0.25f, 0.75f};
  for (const Vector_Kernels *table : {&Reference(), &Sse()}) {
    Vec4<float> out;
    table->Transform_Project_Point(out, p, Matrix4x4_template<float>::Identity, viewport);
    // The y axis is flipped on the way to the screen: x becomes 1.5 * 100 + 110 = 260 and y
    // becomes 1.25 * 50 + 60 = 122.5.
    EXPECT_EQ(out, (Vec4<float>{(0.5f + 1.0f) * 100.0f + 110.0f, (1.0f + 0.25f) * 50.0f + 60.0f, 0.75f, 1.0f}));
    Vec4<float> many[1];
    table->Transform_Project_Points(many, &p, 1, Matrix4x4_template<float>::Identity, viewport);
    // The array form must give exactly the result of the single-point form.
    EXPECT_EQ(many[0], out);
  }
}

TEST(Vector_Kernels, ProjectPointPairsWritesThePointAndItsTrail) {
  const float xs[] = {0.0f};
  const float ys[] = {0.0f};
  const float zs[] = {2.0f};
  const float dxs[] = {1.0f};
  const float dys[] = {-1.0f};
  const float dzs[] = {0.0f};
  // w = z, so the perspective divide shows.
  Matrix4x4_template<float> matrix = Matrix4x4_template<float>::Identity;
  matrix.m[2][3] = 1.0f;
  matrix.m[3][3] = 0.0f;
  const Viewport_record viewport = {10.0f, 10.0f, 0.0f, 0.0f};
  Vec4<float> out[2];
  // The 0.5 is how far the trail point lies back along the direction. Two records are written for
  // the one point.
  Reference().Project_Point_Pairs(matrix, xs, ys, zs, dxs, dys, dzs, 0.5f, out, sizeof(Vec4<float>), 1, viewport);
  // With w = 2 the record holds z / w = 1 and then 1 / w = 0.5. For the trail, x is (-0.5 / 2 + 1)
  // * 10 = 7.5, and y is (1 - 0.5 / 2) * 10 = 7.5.
  EXPECT_EQ(out[0], (Vec4<float>{10.0f, 10.0f, 1.0f, 0.5f}));
  // P - 0.5*(1, -1, 0) = (-0.5, 0.5, 2).
  EXPECT_EQ(out[1], (Vec4<float>{7.5f, 7.5f, 1.0f, 0.5f}));
}

TEST(Vector_Kernels, GathersWriteAtTheirStrideOnly) {
  const uInt32 colours[] = {0x11, 0x22, 0x33};
  const uInt16 indices[] = {2, 0};
  uInt32 out[6];
  std::memset(out, 0xEE, sizeof out);
  Reference().Gather_Colour_Pairs(2, colours, 0x99, indices, out, 12);
  // Indices 2 and 0 pick 0x33 and 0x11, each followed by the fixed second colour. The third word
  // of each 12-byte step keeps its fill.
  const uInt32 expected[6] = {0x33, 0x99, 0xEEEEEEEE, 0x11, 0x99, 0xEEEEEEEE};
  EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);

  const uInt64 values[] = {0x1111222233334444ull, 0x5555666677778888ull, 7};
  uInt64 doublewords[2];
  Reference().Gather_Doublewords(values, indices, 2, doublewords, sizeof(uInt64));
  EXPECT_EQ(doublewords[0], 7u);
  EXPECT_EQ(doublewords[1], 0x1111222233334444ull);
}

TEST(Vector_Kernels, CopiesAndListWalk) {
  Vec3<float> v[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}};
  // Overlapping ranges copy as if through a buffer.
  EXPECT_EQ(Reference().Copy_Vec3_Array(v + 1, v, 3), 36u);
  // A simple ascending copy would have spread the first vector over all the later slots. The
  // return value above is the size in bytes: 3 * 12 = 36.
  EXPECT_EQ(v[1], (Vec3<float>{1, 2, 3}));
  EXPECT_EQ(v[3], (Vec3<float>{7, 8, 9}));

  // A list shorter than the count ends the copy instead of running off its
  // end.
  const Vec4_List_Record second = {{5, 6, 7, 8}, nullptr};
  const Vec4_List_Record first = {{1, 2, 3, 4}, &second};
  // Zeroed first, so that the third record can show it was left alone when the list ended after
  // two.
  Vec4<float> out[3] = {};
  Reference().Copy_Vec4_List(&first, 3, out, sizeof(Vec4<float>));
  EXPECT_EQ(out[0], (Vec4<float>{1, 2, 3, 4}));
  EXPECT_EQ(out[1], (Vec4<float>{5, 6, 7, 8}));
  EXPECT_EQ(out[2], (Vec4<float>{0, 0, 0, 0}));
}

TEST(Vector_Kernels, PaletteNormalsExpandBlendOrCopy) {
  // Codes 0 and 255 are the two ends of the range a uInt8 can hold, and b has them swapped so that
  // the blend sources differ.
  const uInt8 a[] = {0, 255};
  const uInt8 b[] = {255, 0};
  Vec3<float> expanded[2];
  Reference().Expand_Palette_Normals(expanded, a, 2);
  EXPECT_EQ(expanded[1], Normal_Palette[255]);

  Vec3<float> copied[2];
  // The copying form takes the normals of the first code array and ignores both the weight and the
  // second array.
  Table_For_Level(3, {false, false}).Blend_Palette_Normals(copied, a, 0.5f, b, 2);
  EXPECT_EQ(copied[0], Normal_Palette[0]);
  EXPECT_EQ(copied[1], Normal_Palette[255]);

  Vec3<float> blended[2];
  Sse().Blend_Palette_Normals(blended, a, 0.0f, b, 2);
  EXPECT_EQ(blended[0], Normal_Palette[0]);
  Sse().Blend_Palette_Normals(blended, a, 0.5f, b, 2);
  // The blend is the plain mean of the two normals; it is not brought back to unit length.
  EXPECT_NEAR(blended[1].x, (Normal_Palette[0].x + Normal_Palette[255].x) / 2.0f, 1e-6f);
  EXPECT_NEAR(blended[1].z, (Normal_Palette[0].z + Normal_Palette[255].z) / 2.0f, 1e-6f);
}

TEST(Vector_Kernels, ArraysThroughThePointTransform) {
  Matrix3x4_template<float> move = Matrix3x4_template<float>::Identity;
  // In the 3x4 matrix the translation sits in the fourth column, while the 4x4 matrices above have
  // it in the last row.
  move.m[0][3] = 1.0f;
  move.m[2][3] = -2.0f;
  Vec3<float> v[2] = {{0, 0, 0}, {3, 4, 0}};
  Reference().Transform_Vec3_Array_In_Place(v, move, 2);
  EXPECT_EQ(v[1], (Vec3<float>{4, 4, -2}));
  // Starts at the second vector, so v[0] stays (1, 0, -2) and its dot product with (1, 1, 1) below
  // is exactly -1.
  Reference().Normalise_Vec3_Array(v + 1, 1);
  EXPECT_NEAR(v[1].Length(), 1.0f, 1e-6f);
  float dots[2];
  Reference().Dot_Vec3_Array(v, {1, 1, 1}, dots, 2);
  EXPECT_EQ(dots[0], -1.0f);
}

}  // namespace vector_kernels_test
