// Every slot of the vector kernel table in elements per second, the reference
// form beside the SSE form (the same routine where a slot has no SSE form).

#include "core/Vector_Kernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uInt32 COUNT = 4096;
constexpr uInt32 STRIDE = 32;

// Inputs for every slot and room for every output, one vertex buffer's worth.
struct Bench_Data {
  std::vector<Vec3<float>> a;
  std::vector<Vec3<float>> b;
  std::vector<Vec3<float>> out3;
  std::vector<Vec4<float>> records;
  std::vector<Vec4<float>> clip;
  std::vector<Vec4<float>> out4;
  std::vector<Vec4_List_Record> list;
  std::vector<float> xs;
  std::vector<float> ys;
  std::vector<float> zs;
  std::vector<float> dots;
  std::vector<uInt16> indices;
  std::vector<uInt32> wide_indices;
  std::vector<uInt32> words;
  std::vector<uInt64> doublewords;
  std::vector<uInt8> codes_a;
  std::vector<uInt8> codes_b;
  std::vector<uInt32> packed[6];
  std::vector<unsigned char> strided;
  Matrix3x4_template<float> transform;
  Matrix4x4_template<float> projection;
  Viewport viewport = {320.0f, 240.0f, 320.0f, 240.0f};

  Bench_Data() : out3(COUNT), clip(COUNT), out4(2 * COUNT), list(COUNT), dots(COUNT), strided(2 * COUNT * STRIDE) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-10.0f, 10.0f);
    std::uniform_real_distribution<float> depth(1.0f, 100.0f);
    for (uInt32 i = 0; i < COUNT; ++i) {
      a.push_back({any(random), any(random), any(random)});
      b.push_back({any(random), any(random), any(random)});
      records.push_back({any(random), any(random), depth(random), depth(random)});
      xs.push_back(any(random));
      ys.push_back(any(random));
      zs.push_back(depth(random));
      indices.push_back(static_cast<uInt16>(random() % COUNT));
      wide_indices.push_back(indices.back());
      words.push_back(static_cast<uInt32>(random()));
      doublewords.push_back(static_cast<uInt64>(random()) << 32 | random());
      codes_a.push_back(static_cast<uInt8>(random()));
      codes_b.push_back(static_cast<uInt8>(random()));
      list[i] = {records[i], i + 1 < COUNT ? &list[i + 1] : nullptr};
    }
    for (std::vector<uInt32> &stream : packed) {
      for (uInt32 k = 0; k < COUNT / 3 + 1; ++k) {
        stream.push_back(static_cast<uInt32>(random()));
      }
    }
    transform = Matrix3x4_template<float>::Identity;
    Matrix3x4_Set_Rotation_From_Angles(transform, 0.3f, 1.1f);
    transform.m[0][3] = 10.0f;
    projection = {
        {{1.2f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.6f, 0.0f, 0.0f}, {0.1f, -0.2f, 1.01f, 1.0f}, {0.0f, 0.0f, -1.0f, 0.0f}}};
  }

  Packed_Position_Stream Stream(const int which) const { return {-5.0f, 0.01f, 0.005f, packed[which].data()}; }
};

Bench_Data &Data() {
  static Bench_Data data;
  return data;
}

// One pass of a slot over the data; returns the number of elements handled.
using Slot_Pass = std::function<uInt32(const Vector_Kernels &, Bench_Data &)>;

struct Slot_Bench {
  const char *name;
  Slot_Pass pass;
};

const std::vector<Slot_Bench> &Slots() {
  static const std::vector<Slot_Bench> slots = {
      {"00_Gather_Colour_Pairs",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Gather_Colour_Pairs(COUNT, d.words.data(), 0xFF000000u, d.indices.data(), d.strided.data(), STRIDE);
         return COUNT;
       }},
      {"01_Gather_Words",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Gather_Words(COUNT, d.words.data(), d.indices.data(), d.strided.data(), STRIDE);
         return COUNT;
       }},
      {"02_Light_Colours",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Light_Colours(d.words.data(), d.xs.data(), COUNT, 0x00C0A080u, 0x00202020u);
         return COUNT;
       }},
      {"03_Specular_Colours",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Specular_Colours(d.words.data(), d.a.data(), {0.0f, 0.6f, 0.8f}, 0xFF000000u, COUNT, {0.0f, 0.0f, -1.0f},
                            0x00FFFFFFu);
         return COUNT;
       }},
      {"04_Transform_Points_Split_4x4",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Transform_Points_Split_4x4(d.projection, d.xs.data(), d.ys.data(), d.zs.data(), d.strided.data(), STRIDE,
                                      COUNT);
         return COUNT;
       }},
      {"05_Project_Point_Pairs",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Project_Point_Pairs(d.projection, d.xs.data(), d.ys.data(), d.zs.data(), d.ys.data(), d.xs.data(),
                               d.dots.data(), 0.01f, d.strided.data(), STRIDE, COUNT, d.viewport);
         return COUNT;
       }},
      {"06_Gather_Doublewords",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Gather_Doublewords(d.doublewords.data(), d.indices.data(), COUNT, d.strided.data(), STRIDE);
         return COUNT;
       }},
      {"07_Normalise_Vec3_Array",
       [](const Vector_Kernels &k, Bench_Data &d) {
         d.out3 = d.a;
         k.Normalise_Vec3_Array(d.out3.data(), COUNT);
         return COUNT;
       }},
      {"08_Transform_Vec3_Array_In_Place",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Transform_Vec3_Array_In_Place(d.out3.data(), d.transform, COUNT);
         return COUNT;
       }},
      {"09_Lerp_Vec3_Arrays",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Lerp_Vec3_Arrays(d.out3.data(), d.a.data(), 0.3f, d.b.data(), COUNT);
         return COUNT;
       }},
      {"10_Copy_Vec3_Array",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Copy_Vec3_Array(d.out3.data(), d.a.data(), COUNT);
         return COUNT;
       }},
      {"11_Dot_Vec3_Array",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Dot_Vec3_Array(d.a.data(), {0.0f, 1.0f, 0.0f}, d.dots.data(), COUNT);
         return COUNT;
       }},
      {"12_Expand_Palette_Normals",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Expand_Palette_Normals(d.out3.data(), d.codes_a.data(), COUNT);
         return COUNT;
       }},
      {"13_Decode_Packed_Positions",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Decode_Packed_Positions(d.out3.data(), d.Stream(0), d.Stream(1), d.Stream(2), COUNT);
         return COUNT;
       }},
      {"14_Blend_Packed_Positions",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Blend_Packed_Positions(d.out3.data(), d.Stream(0), d.Stream(3), 0.4f, d.Stream(1), d.Stream(4), 0.4f,
                                  d.Stream(2), d.Stream(5), 0.4f, COUNT);
         return COUNT;
       }},
      {"15_Gather_Vec3",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Gather_Vec3(d.a.data(), d.indices.data(), COUNT, d.strided.data(), STRIDE);
         return COUNT;
       }},
      {"16_Transform_Vec3_Array",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Transform_Vec3_Array(d.out3.data(), d.a.data(), COUNT, d.transform);
         return COUNT;
       }},
      {"17_Blend_Palette_Normals",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Blend_Palette_Normals(d.out3.data(), d.codes_a.data(), 0.5f, d.codes_b.data(), COUNT);
         return COUNT;
       }},
      {"18_Gather_Vec4",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Gather_Vec4(d.records.data(), d.indices.data(), COUNT, d.strided.data(), STRIDE);
         return COUNT;
       }},
      {"19_Gather_Vec4_By_Int",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Gather_Vec4_By_Int(d.records.data(), d.wide_indices.data(), COUNT, d.strided.data(), STRIDE);
         return COUNT;
       }},
      {"20_Copy_Vec4_List",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Copy_Vec4_List(d.list.data(), COUNT, d.strided.data(), STRIDE);
         return COUNT;
       }},
      {"21_Transform_Point_4x4",
       [](const Vector_Kernels &k, Bench_Data &d) {
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Transform_Point_4x4(d.out4[i], d.a[i], d.projection, d.viewport);
         }
         return COUNT;
       }},
      {"22_Transform_Points_4x4",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Transform_Points_4x4(d.out4.data(), d.a.data(), COUNT, d.projection, d.viewport);
         return COUNT;
       }},
      {"23_Project_Vec4_Array",
       [](const Vector_Kernels &k, Bench_Data &d) {
         // Projected from a fresh copy each pass, so that w stays a depth.
         std::copy(d.records.begin(), d.records.end(), d.out4.begin());
         k.Project_Vec4_Array(d.out4.data(), COUNT, sizeof(Vec4<float>), d.viewport);
         return COUNT;
       }},
      {"24_Transform_Project_Point",
       [](const Vector_Kernels &k, Bench_Data &d) {
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Transform_Project_Point(d.out4[i], d.a[i], d.projection, d.viewport);
         }
         return COUNT;
       }},
      {"25_Transform_Project_Points",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Transform_Project_Points(d.out4.data(), d.a.data(), COUNT, d.projection, d.viewport);
         return COUNT;
       }},
      {"26_Transform_Project_Points_Keep",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Transform_Project_Points_Keep(d.a.data(), d.clip.data(), d.out4.data(), d.projection, d.viewport, COUNT);
         return COUNT;
       }},
      {"27_Rotation_From_Angles",
       [](const Vector_Kernels &k, Bench_Data &d) {
         Matrix3x4_template<float> m = d.transform;
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Rotation_From_Angles(m, d.xs[i], d.ys[i]);
           benchmark::DoNotOptimize(m);
         }
         return COUNT;
       }},
      {"28_Matrix3x4_Transform_Point",
       [](const Vector_Kernels &k, Bench_Data &d) {
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Matrix3x4_Transform_Point(d.out3[i], d.transform, d.a[i]);
         }
         return COUNT;
       }},
      {"29_Matrix3x4_Multiply",
       [](const Vector_Kernels &k, Bench_Data &d) {
         Matrix3x4_template<float> m = Matrix3x4_template<float>::Identity;
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Matrix3x4_Multiply(m, d.transform, m);
           benchmark::DoNotOptimize(m);
         }
         return COUNT;
       }},
      {"30_Matrix3x4_Multiply_4x4",
       [](const Vector_Kernels &k, Bench_Data &d) {
         Matrix4x4_template<float> m = d.projection;
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Matrix3x4_Multiply_4x4(m, d.transform, m);
           benchmark::DoNotOptimize(m);
         }
         return COUNT;
       }},
      {"31_Matrix4x4_Transform_Vec4",
       [](const Vector_Kernels &k, Bench_Data &d) {
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Matrix4x4_Transform_Vec4(d.out4[i], d.projection, d.records[i]);
         }
         return COUNT;
       }},
      {"32_Matrix4x4_Multiply",
       [](const Vector_Kernels &k, Bench_Data &d) {
         Matrix4x4_template<float> m = Matrix4x4_template<float>::Identity;
         for (uInt32 i = 0; i < COUNT; ++i) {
           k.Matrix4x4_Multiply(m, d.projection, m);
           benchmark::DoNotOptimize(m);
         }
         return COUNT;
       }},
  };
  return slots;
}

Vector_Kernels Table_For_Level(const Int32 level) {
  Vector_Kernels table;
  table.cpu_level = level;
  Install_Vector_Kernels(table, Vector_Kernel_Options{});
  return table;
}

void Run_Slot(benchmark::State &state, const Vector_Kernels &table, const Slot_Pass &pass) {
  Bench_Data &data = Data();
  uInt64 elements = 0;
  for (auto _ : state) {
    elements += pass(table, data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(elements));
}

bool Register_Slots() {
  static const Vector_Kernels reference = Table_For_Level(0);
  static const Vector_Kernels sse = Table_For_Level(3);
  for (const Slot_Bench &slot : Slots()) {
    const std::string name = slot.name;
    benchmark::RegisterBenchmark((name + "/reference").c_str(), Run_Slot, reference, slot.pass);
    benchmark::RegisterBenchmark((name + "/sse").c_str(), Run_Slot, sse, slot.pass);
  }
  return true;
}

const bool REGISTERED = Register_Slots();

}  // namespace
