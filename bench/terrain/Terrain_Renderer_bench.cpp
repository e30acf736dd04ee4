#include "bench/v/Recording_Engine.h"
#include "core/Vector_Kernels.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t SIDE = 256;

// Rolling ground of SIDE x SIDE tiles, dry, seen and wholly in view, drawn
// with one material.
class Rolling_landscape : public Terrain_landscape {
 public:
  explicit Rolling_landscape(Cached_material *material)
      : material(material), heights(size_t{SIDE + 1} * (SIDE + 1)), colours(heights.size(), 0x00C0C0C0u),
        light(heights.size(), 255), codes(size_t{SIDE} * SIDE, 0), up{0.0f, 1.0f, 0.0f} {
    for (uint32_t z = 0; z <= SIDE; ++z) {
      for (uint32_t x = 0; x <= SIDE; ++x) {
        heights[size_t{z} * (SIDE + 1) + x] = 4.0f * std::sin(0.1f * static_cast<float>(x)) * std::cos(0.13f * static_cast<float>(z));
      }
    }
  }
  uint32_t Width() const override { return SIDE; }
  uint32_t Height() const override { return SIDE; }
  uint32_t Edge() const override { return 0; }
  std::span<const float> Heights() const override { return heights; }
  std::span<uint32_t> Vertex_Colours() override { return colours; }
  std::span<const uint32_t> Water_Colours() const override { return colours; }
  std::span<uint8_t> Light_Bytes() override { return light; }
  std::span<const uint8_t> Tile_Codes() const override { return codes; }
  const Corner_Coordinates &Tile_Texture_Coordinates(uint8_t) const override { return TABLE; }
  const Vec3<float> &Normal_A(uint32_t, uint32_t) const override { return up; }
  const Vec3<float> &Normal_B(uint32_t, uint32_t) const override { return up; }
  Vec3<float> Vertex_Normal(int64_t, int64_t) const override { return up; }
  Vec3<float> Get_Light_Direction(const Vec3<float> &normal) const override { return normal; }
  Tile_Water Water_Of_Tile(uint32_t, uint32_t) const override { return Tile_Water::DRY; }
  float Water_Level(uint32_t, uint32_t) const override { return 0.0f; }
  void Under_Water_Colours(uint32_t, uint32_t, std::array<Colour, 4> &, std::array<Colour, 4> &) const override {}
  uint8_t Shade_Vertex(uint32_t, uint32_t, uint8_t base) const override { return base; }
  bool Tile_Seen(uint32_t, uint32_t) const override { return true; }
  bool Tile_Needs_Clipping(uint32_t, uint32_t) const override { return false; }
  bool Tile_Has_Static_Shadow(uint32_t, uint32_t) const override { return false; }
  Cached_material *Tile_Material(uint32_t, uint32_t, uint32_t) const override { return material; }
  Cached_material *Water_Material() const override { return material; }
  uint32_t Shadow_Mask_Side() const override { return 4; }
  Driver_landscape_data *Landscape_Data() const override { return nullptr; }
  void Request_Lighting_Refresh() override {}
  void Request_Rebuild() override {}
  void Reload_Terrain_Textures() override {}

  static constexpr Corner_Coordinates TABLE{{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};
  Cached_material *material;
  std::vector<float> heights;
  std::vector<uint32_t> colours;
  std::vector<uint8_t> light;
  std::vector<uint8_t> codes;
  Vec3<float> up;
};

Tile_span All_Rows() {
  Tile_span rows;
  rows.firstRow = 0;
  rows.rowCount = SIDE;
  rows.spans.assign(SIDE, {0, SIDE});
  return rows;
}

// The engine, a camera high over the middle of the map, and the context the
// landscape node would hand down.
struct Scene {
  Scene() : camera(engine.options) {
    engine.options.enable_tile_augmentation = 0;
    material = engine.display->Materials().Get_Untextured(false, true);
    landscape = std::make_unique<Rolling_landscape>(material);
    Matrix3x4_template<float> place = Matrix3x4_template<float>::Identity;
    // Looking straight down from high above the middle.
    place.m[0][3] = 640.0f;
    place.m[1][3] = 1400.0f;
    place.m[2][3] = 640.0f;
    place.m[1][1] = 0.0f;
    place.m[2][1] = 1.0f;
    camera.Set_Matrix(place);
    engine.driver->Set_Current_Camera(&camera);
    camera.Frame_Step(0);
    engine.driver->Update_Camera_Projection();
    context.camera = &camera;
    context.driver = engine.driver;
    context.halfViewportWidth = 512.0f;
    context.halfViewportHeight = 384.0f;
  }
  ~Scene() {
    engine.driver->Set_Current_Camera(nullptr);
    engine.display->Materials().Release(material);
  }
  Recording_Engine engine;
  Camera camera;
  Cached_material *material = nullptr;
  std::unique_ptr<Rolling_landscape> landscape;
  Render_context context;
};

void BM_Terrain_Renderer_Frame(benchmark::State &state) {
  Scene scene;
  auto renderer = scene.engine.driver->create_terrain_renderer(*scene.landscape);
  const Tile_span rows = All_Rows();
  for (auto _ : state) {
    scene.engine.driver->begin_frame();
    renderer->Draw_Landscape(scene.context, rows, false);
    scene.engine.driver->end_frame();
    benchmark::DoNotOptimize(renderer->Last_Counts().tiles);
  }
  state.counters["tiles"] = renderer->Last_Counts().tiles;
  state.counters["buckets"] = renderer->Last_Counts().buckets;
  state.SetItemsProcessed(state.iterations() * int64_t{SIDE} * SIDE);
}
BENCHMARK(BM_Terrain_Renderer_Frame)->Unit(benchmark::kMillisecond);

// The same vertices (positions made and transformed once per grid point,
// four per tile with their colours and coordinates) and the same indices,
// written into one array.
void BM_Reference_One_Array(benchmark::State &state) {
  Scene scene;
  const Rolling_landscape &landscape = *scene.landscape;
  const size_t points = size_t{SIDE + 1} * (SIDE + 1);
  std::vector<Vec3<float>> positions(points);
  std::vector<Vec4<float>> clip(points);
  std::vector<Vec4<float>> screen(points);
  std::vector<Batched_vertex> vertices(size_t{SIDE} * SIDE * 4);
  std::vector<uint16_t> indices(size_t{SIDE} * SIDE * 6);
  const Viewport_record viewport{512.0f, 384.0f, 0.0f, 0.0f};
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  for (auto _ : state) {
    for (uint32_t z = 0; z <= SIDE; ++z) {
      for (uint32_t x = 0; x <= SIDE; ++x) {
        const size_t i = size_t{z} * (SIDE + 1) + x;
        positions[i] = {5.0f * static_cast<float>(x), landscape.heights[i], 5.0f * static_cast<float>(z)};
      }
    }
    kernels.Transform_Project_Points_Keep(positions.data(), clip.data(), screen.data(),
                                          scene.camera.Stacks().Combined().Top(), viewport,
                                          static_cast<uint32_t>(points));
    size_t v = 0;
    size_t k = 0;
    for (uint32_t z = 0; z < SIDE; ++z) {
      for (uint32_t x = 0; x < SIDE; ++x) {
        const size_t corner[4] = {size_t{z} * (SIDE + 1) + x, size_t{z} * (SIDE + 1) + x + 1,
                                  size_t{z + 1} * (SIDE + 1) + x, size_t{z + 1} * (SIDE + 1) + x + 1};
        const auto base = static_cast<uint16_t>(v);
        for (uint32_t c = 0; c < 4; ++c) {
          const Vec4<float> &p = screen[corner[c]];
          const uint32_t colour = landscape.colours[corner[c]];
          vertices[v++] = {p.x, p.y, p.z, p.w, colour & 0x00FFFFFFu, 0xFF000000u,
                           Rolling_landscape::TABLE[c][0], Rolling_landscape::TABLE[c][1]};
        }
        const uint16_t tile[6] = {base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base,
                                  static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 1)};
        std::memcpy(&indices[k], tile, sizeof tile);
        k += 6;
      }
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{SIDE} * SIDE);
}
BENCHMARK(BM_Reference_One_Array)->Unit(benchmark::kMillisecond);

}  // namespace
