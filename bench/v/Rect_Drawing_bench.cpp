/*
 * Times 10000 small untextured-size quads a frame drawn through the driver's rect call, beside the
 * same quads built by hand and passed to the device. Both take their positions from Quad_Area and
 * open one frame before the timed loop. The log is emptied inside the timing in both, so that cost
 * falls on each side.
 */
#include "Recording_Engine.h"

#include "platform/Recording_Device.h"
#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/System_services.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <span>

namespace rect_drawing_bench {

namespace {

// The interface draws this many rectangles a frame at most (text, sprites
// and boxes of a crowded screen).
constexpr int RECTS_PER_FRAME = 10000;

// Lays the quads out in rows of 100 without overlap: i = 250 gives column 50, row 2, so the area
// runs from (500, 14) to (508, 20). The last one ends at (998, 699), inside the default 1024 x 768
// screen.
Rect Quad_Area(const int i) {
  const float x = static_cast<float>(i % 100) * 10.0f;
  const float y = static_cast<float>(i / 100) * 7.0f;
  return {x, y, x + 8.0f, y + 6.0f};
}

void BM_Rects_Through_The_Driver(benchmark::State &state) {
  Recording_Engine engine;
  engine.driver->begin_frame();
  const Rect texture = {0.0f, 0.0f, 1.0f, 1.0f};
  for (auto _ : state) {
    for (int i = 0; i < RECTS_PER_FRAME; ++i) {
      benchmark::DoNotOptimize(engine.driver->rect(Quad_Area(i), texture, Colour::White, false));
    }
    // Without this the recorded calls would pile up from one iteration to the next.
    engine.system->Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * RECTS_PER_FRAME);
}

// The same quads, vertices written by hand and sent to the device directly.
void BM_Rects_Straight_To_The_Device(benchmark::State &state) {
  Recording_Engine engine;
  engine.driver->begin_frame();
  platform::Render_Device &device = *engine.driver->Device();
  // The field order has to follow the XYZRHW_DIFFUSE_TEX1 format set below; sizeof(Vertex) is also
  // the stride.
  struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
  };
  for (auto _ : state) {
    for (int i = 0; i < RECTS_PER_FRAME; ++i) {
      const Rect a = Quad_Area(i);
      // Corners go round from the bottom right, so the fan's two triangles, 0 1 2 and 0 2 3, cover
      // the rectangle.
      const Vertex quad[4] = {{a.x1, a.y1, 0, 1, Colour::White.argb, 1, 1},
                              {a.x0, a.y1, 0, 1, Colour::White.argb, 0, 1},
                              {a.x0, a.y0, 0, 1, Colour::White.argb, 0, 0},
                              {a.x1, a.y0, 0, 1, Colour::White.argb, 1, 0}};
      device.Set_Vertex_Shader(platform::Fvf::XYZRHW_DIFFUSE_TEX1);
      benchmark::DoNotOptimize(device.Draw_Primitive_Up(
          platform::Primitive_Type::Triangle_Fan, 2,
          std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(quad), sizeof quad), sizeof(Vertex)));
    }
    engine.system->Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * RECTS_PER_FRAME);
}

BENCHMARK(BM_Rects_Straight_To_The_Device)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rects_Through_The_Driver)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace rect_drawing_bench
