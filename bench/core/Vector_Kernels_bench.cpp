// The slots of the vector kernel table that have an MMX or an SSE form, in
// elements per second, the reference form beside the faster form on the same
// data.

#include "core/Vector_Kernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vector_kernels_bench {

namespace {

// Also the bound for the random indices, so it has to stay at or below 65536 for them to fit in
// uInt16.
constexpr uInt32 COUNT = 4096;

// Inputs for every slot and room for every output, one vertex buffer's worth.
struct Bench_Data {
  std::vector<Vec3<float>> a;
  std::vector<Vec3<float>> b;
  std::vector<Vec3<float>> out3;
  std::vector<Vec4<float>> records;
  std::vector<Vec4<float>> clip;
  std::vector<Vec4<float>> out4;
  std::vector<uInt16> indices;
  std::vector<uInt32> colours;
  std::vector<uInt64> doublewords;
  std::vector<float> intensities;
  std::vector<uInt32> outColours;
  // Room for one 8-byte record per element at a vertex buffer's stride.
  std::vector<unsigned char> vertices;
  std::vector<uInt8> codes_a;
  std::vector<uInt8> codes_b;
  // One word per three elements in each stream; the blend pass reads them in pairs, 0 with 3, 1
  // with 4 and 2 with 5.
  std::vector<uInt32> packed[6];
  Matrix4x4_template<float> projection;
  Viewport_record viewport = {320.0f, 240.0f, 320.0f, 240.0f};

  static constexpr uInt32 VERTEX_STRIDE = 32;

  // Outputs get their full size here because the kernels write through raw pointers and cannot
  // grow a vector; the inputs grow by push_back below. The seed is fixed, so each run measures the
  // same data.
  Bench_Data() : out3(COUNT), clip(COUNT), out4(COUNT), outColours(COUNT), vertices(COUNT * VERTEX_STRIDE) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-10.0f, 10.0f);
    std::uniform_real_distribution<float> depth(1.0f, 100.0f);
    for (uInt32 i = 0; i < COUNT; ++i) {
      a.push_back({any(random), any(random), any(random)});
      b.push_back({any(random), any(random), any(random)});
      // The last two components come from 1 to 100, which keeps w away from zero for the
      // projecting pass.
      records.push_back({any(random), any(random), depth(random), depth(random)});
      indices.push_back(static_cast<uInt16>(random() % COUNT));
      colours.push_back(static_cast<uInt32>(random()));
      // The first draw is widened before the shift, so its bits reach the high half whatever the
      // width of the generator's result.
      doublewords.push_back((static_cast<uInt64>(random()) << 32) | random());
      // The range overshoots 0 to 1 at both ends: about one value in seven is negative and one in
      // seven is above 1.
      intensities.push_back(std::uniform_real_distribution<float>(-0.2f, 1.2f)(random));
      codes_a.push_back(static_cast<uInt8>(random()));
      codes_b.push_back(static_cast<uInt8>(random()));
    }
    for (std::vector<uInt32> &stream : packed) {
      // 4096 / 3 rounds down to 1365, which would cover only 4095 elements; the extra word makes
      // 1366 and covers 4098.
      for (uInt32 k = 0; k < COUNT / 3 + 1; ++k) {
        stream.push_back(static_cast<uInt32>(random()));
      }
    }
    projection = {
        {{1.2f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.6f, 0.0f, 0.0f}, {0.1f, -0.2f, 1.01f, 1.0f}, {0.0f, 0.0f, -1.0f, 0.0f}}};
  }

  // Accepts 0 to 5. The result points into this object's own words, so packed must not be resized
  // while a stream is in use.
  Packed_Position_Stream Stream(const int which) const { return {-5.0f, 0.01f, 0.005f, packed[which].data()}; }
};

// Built on the first call, which comes from a running row and not from registration. Both forms of
// a slot therefore work on the same buffers.
Bench_Data &Data() {
  static Bench_Data data;
  return data;
}

// One pass of a slot over the data; returns the number of elements handled.
using Slot_Pass = std::function<uInt32(const Vector_Kernels &, Bench_Data &)>;

// The name becomes the front of the row's name, as in 02_Light_Colours/mmx.
struct Slot_Bench {
  const char *name;
  Slot_Pass pass;
};

// Each pass calls through the table it is handed, so one entry serves both the reference and the
// faster form.
const std::vector<Slot_Bench> &Mmx_Slots() {
  static const std::vector<Slot_Bench> slots = {
      {"00_Gather_Colour_Pairs",
       [](const Vector_Kernels &k, Bench_Data &d) {
         // Element i has its record at byte 32 * i of vertices, which holds 4096 * 32 = 131072
         // bytes.
         k.Gather_Colour_Pairs(COUNT, d.colours.data(), 0xFF000000u, d.indices.data(), d.vertices.data(),
                               Bench_Data::VERTEX_STRIDE);
         return COUNT;
       }},
      {"02_Light_Colours",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Light_Colours(d.outColours.data(), d.intensities.data(), COUNT, 0x00C0A080u, 0xFF202020u);
         return COUNT;
       }},
      {"06_Gather_Doublewords",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Gather_Doublewords(d.doublewords.data(), d.indices.data(), COUNT, d.vertices.data(),
                              Bench_Data::VERTEX_STRIDE);
         return COUNT;
       }},
  };
  return slots;
}

// Several passes share out3 or out4 and overwrite each other's results, which is harmless because
// no pass reads what another left there.
const std::vector<Slot_Bench> &Sse_Slots() {
  static const std::vector<Slot_Bench> slots = {
      {"09_Lerp_Vec3_Arrays",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Lerp_Vec3_Arrays(d.out3.data(), d.a.data(), 0.3f, d.b.data(), COUNT);
         return COUNT;
       }},
      {"14_Blend_Packed_Positions",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Blend_Packed_Positions(d.out3.data(), d.Stream(0), d.Stream(3), 0.4f, d.Stream(1), d.Stream(4), 0.4f,
                                  d.Stream(2), d.Stream(5), 0.4f, COUNT);
         return COUNT;
       }},
      {"17_Blend_Palette_Normals",
       [](const Vector_Kernels &k, Bench_Data &d) {
         k.Blend_Palette_Normals(d.out3.data(), d.codes_a.data(), 0.5f, d.codes_b.data(), COUNT);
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
         // Works in place on out4. The copy above is timed in both rows, so it adds the same cost
         // to each and draws their rates a little closer together.
         k.Project_Vec4_Array(d.out4.data(), COUNT, sizeof(Vec4<float>), d.viewport);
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
  };
  return slots;
}

// The level is stored before the install call, which receives it inside the table; set afterwards,
// it could not affect which forms are installed.
Vector_Kernels Table_For_Level(const Int32 level) {
  Vector_Kernels table;
  table.cpu_level = level;
  Install_Vector_Kernels(table, Vector_Kernel_Options{});
  return table;
}

// Data() is fetched ahead of the loop so that building the buffers is not timed. A thousand
// iterations of a 4096-element pass report 4,096,000 items.
void Run_Slot(benchmark::State &state, const Vector_Kernels &table, const Slot_Pass &pass) {
  Bench_Data &data = Data();
  uInt64 elements = 0;
  for (auto _ : state) {
    elements += pass(table, data);
    // Makes the compiler treat the written buffers as read, so the stores of a pass cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(elements));
}

// Registers the two forms of a slot one after the other, so they appear side by side in the
// results. The return value exists only to initialise the constant below.
bool Register_Slots() {
  static const Vector_Kernels reference = Table_For_Level(0);
  static const Vector_Kernels mmx = Table_For_Level(1);
  static const Vector_Kernels sse = Table_For_Level(3);
  for (const Slot_Bench &slot : Mmx_Slots()) {
    const std::string name = slot.name;
    benchmark::RegisterBenchmark((name + "/reference").c_str(), Run_Slot, reference, slot.pass);
    benchmark::RegisterBenchmark((name + "/mmx").c_str(), Run_Slot, mmx, slot.pass);
  }
  for (const Slot_Bench &slot : Sse_Slots()) {
    const std::string name = slot.name;
    benchmark::RegisterBenchmark((name + "/reference").c_str(), Run_Slot, reference, slot.pass);
    benchmark::RegisterBenchmark((name + "/sse").c_str(), Run_Slot, sse, slot.pass);
  }
  return true;
}

// Initialising this constant is what registers the rows, before main runs. Code reached from
// Register_Slots must therefore not rely on objects of other source files that are themselves
// initialised at start-up.
const bool REGISTERED = Register_Slots();

}  // namespace

}  // namespace vector_kernels_bench
