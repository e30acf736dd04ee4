/*
 * Measures the cost of batching mesh parts and of switching materials through the driver, against
 * plain memory writes and against sending whole state blocks. Each benchmark that needs a device
 * makes its own Engine, whose recording log stands in for real drawing and supplies the state
 * counts. The log grows with the calls made, so it is cleared on each iteration while the timer is
 * paused. Both vertex benchmarks use the same part and index generators, so they differ only in
 * where the data goes.
 */
#include "Recording_Engine.h"

#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Material.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/System_services.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace batching_bench {

namespace {

// A busy frame: this many mesh parts of this many vertices.
constexpr uint32_t PARTS = 500;
constexpr uint32_t PART_VERTICES = 2000;
// A strip of n vertices makes n - 2 triangles, here 1998.
constexpr uint32_t PART_TRIANGLES = PART_VERTICES - 2;
constexpr uint32_t MATERIAL_SWITCHES = 1000;

// Holds two materials that differ only in their flags, so switching between them is a real change.
// Each Get in the constructor is matched by a Release in the destructor, which runs while the
// base's display still exists.
struct Engine : Recording_Engine {
  Engine() {
    for (const uint32_t flags : {0x06u, 0x16u}) {
      Material_layer layer;
      layer.layer_flags = Material_layer::LIT;
      Material_description description;
      description.Set_Layers(layer, flags);
      materials.push_back(display->Materials().Get(description));
    }
  }
  ~Engine() {
    for (Cached_material *&material : materials) {
      display->Materials().Release(material);
    }
  }

  std::vector<Cached_material *> materials;
};

// The same vertices for both measurements: a strip across the view, or for
// every third part across its right edge in clip space.
void Fill_Part(Batched_vertex *out, const uint32_t part) {
  const bool crossing = part % 3 == 0;
  for (uint32_t i = 0; i < PART_VERTICES; ++i) {
    // Vertices come in pairs sharing an x, one low and one high. An ordinary part runs from -0.9
    // to about -0.1; a crossing one from 0.5 to about 1.3, passing the edge at 1.0.
    const float x = (crossing ? 0.5f : -0.9f) + 0.0008f * static_cast<float>(i / 2);
    out[i] = {x, (i % 2 == 0) ? -0.5f : 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 0xFF000000u, 0.0f, 0.0f};
  }
}

std::vector<uint16_t> Strip_Indices() {
  std::vector<uint16_t> indices;
  for (uint32_t t = 0; t < PART_TRIANGLES; ++t) {
    // Triangles are written out as a list, (0, 1, 2), (1, 2, 3) and so on to (1997, 1998, 1999):
    // 5994 indices, numbered from the part's own first vertex.
    indices.insert(indices.end(), {static_cast<uint16_t>(t), static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + 2)});
  }
  return indices;
}

void BM_Batcher_Mesh_Parts(benchmark::State &state) {
  Engine engine;
  const std::vector<uint16_t> indices = Strip_Indices();
  DirectX_8::Geometry_batcher &batcher = *engine.driver->Batcher();
  engine.driver->begin_frame();
  for (auto _ : state) {
    for (uint32_t part = 0; part < PARTS; ++part) {
      // Must pick out the same parts as the crossing test in Fill_Part, so that mode 1 goes with
      // the parts that pass the edge.
      engine.driver->batch_mode(part % 3 == 0 ? 1 : 0);
      // The material alternates by part while the mode repeats every three, so the combinations
      // recur every six parts. Room is asked for vertices and triangles together, then the
      // vertices are filled before the indices are appended.
      uint8_t *out = batcher.Lock_Vertices(DirectX_8::Geometry_batcher::ONE_TEXTURE, *engine.materials[part % 2],
                                           PART_VERTICES, PART_TRIANGLES);
      Fill_Part(reinterpret_cast<Batched_vertex *>(out), part);
      batcher.Append_Indices(DirectX_8::Geometry_batcher::ONE_TEXTURE, indices);
    }
    // Kept inside the timing, so that work the batcher has put off until the flush is counted.
    engine.driver->flush();
    state.PauseTiming();
    engine.system->Log().Clear();  // the recording device keeps every draw
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * PARTS * PART_VERTICES);
}
BENCHMARK(BM_Batcher_Mesh_Parts)->Unit(benchmark::kMillisecond);

// The reference: the same vertices and indices written to memory once.
void BM_Plain_Vertex_Writes(benchmark::State &state) {
  std::vector<Batched_vertex> vertices(PART_VERTICES * 3);
  std::vector<uint16_t> out(PART_TRIANGLES * 3 * 3);
  const std::vector<uint16_t> indices = Strip_Indices();
  for (auto _ : state) {
    for (uint32_t part = 0; part < PARTS; ++part) {
      Fill_Part(vertices.data(), part);
      std::memcpy(out.data(), indices.data(), indices.size() * sizeof(uint16_t));
      // Called for each part, since the next one overwrites the same memory and the compiler could
      // otherwise drop the earlier writes.
      benchmark::DoNotOptimize(vertices.data());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * PARTS * PART_VERTICES);
}
BENCHMARK(BM_Plain_Vertex_Writes)->Unit(benchmark::kMillisecond);

// Counts by call name, so the names must match those the recording device logs. Draws and other
// calls are left out.
size_t States_Sent(const platform::Recording_Log &log) {
  return log.Count("Set_Render_State") + log.Count("Set_Texture_Stage_State") + log.Count("Set_Texture");
}

// Two materials in turn, set by difference against the driver's mirror.
void BM_Alternating_Materials(benchmark::State &state) {
  Engine engine;
  size_t sent = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < MATERIAL_SWITCHES; ++i) {
      // The number of switches is even, so an iteration ends on the second material and the next
      // one opens with a change as well.
      engine.driver->set_material_state(*engine.materials[i % 2]->Material());
    }
    state.PauseTiming();
    sent = States_Sent(engine.system->Log());
    engine.system->Log().Clear();
    state.ResumeTiming();
  }
  // The count is overwritten on each iteration, so this reports the last one: 4000 states over
  // 1000 switches would show as 4.
  state.counters["states_per_switch"] = static_cast<double>(sent) / MATERIAL_SWITCHES;
}
BENCHMARK(BM_Alternating_Materials);

// The reference: every state of both blocks sent whole at each switch.
void BM_Whole_Blocks(benchmark::State &state) {
  Engine engine;
  platform::Render_Device &device = *engine.driver->Device();
  size_t sent = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < MATERIAL_SWITCHES; ++i) {
      // The cast is unchecked and holds only while the display's materials are DirectX_8::Material
      // objects.
      const auto &material = static_cast<const DirectX_8::Material &>(*engine.materials[i % 2]->Material());
      // Goes straight to the device instead of through set_material_state, so nothing is left out
      // for being set already.
      material.Block().Apply_All(device);
    }
    state.PauseTiming();
    sent = States_Sent(engine.system->Log());
    engine.system->Log().Clear();
    state.ResumeTiming();
  }
  state.counters["states_per_switch"] = static_cast<double>(sent) / MATERIAL_SWITCHES;
}
BENCHMARK(BM_Whole_Blocks);

}  // namespace

}  // namespace batching_bench
