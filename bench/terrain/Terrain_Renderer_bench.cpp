/*
 * Times the terrain renderer drawing a whole map of 256 x 256 tiles into a recording device,
 * beside two references that produce the same vertices and indices by hand. Scene holds the
 * engine, camera and landscape that all three rows use. Reference_writer turns the landscape into
 * vertices and indices, which one reference puts in plain arrays and the other sends through the
 * device's buffers. The device reference first compares its draws with the renderer's and gives no
 * time if they differ.
 */
#include "bench/v/Recording_Engine.h"
#include "platform/Recording_Log.h"
#include "core/Vector_Kernels.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace terrain_renderer_bench {

namespace {

// Tiles along a side. The grid points number one more each way, so a row of them is 257 long and
// the map has 66049 points for 65536 tiles.
constexpr uint32_t SIDE = 256;

// Rolling ground of SIDE x SIDE tiles, dry, seen and wholly in view, drawn
// with one material.
class Rolling_landscape : public Terrain_landscape {
 public:
  // The sizes of colours and light come from heights, so heights must stay declared before them:
  // members are initialised in the order of declaration.
  explicit Rolling_landscape(Cached_material *material)
      : material(material), heights(size_t{SIDE + 1} * (SIDE + 1)), colours(heights.size(), 0x00C0C0C0u),
        light(heights.size(), 255), codes(size_t{SIDE} * SIDE, 0), up{0.0f, 1.0f, 0.0f} {
    for (uint32_t z = 0; z <= SIDE; ++z) {
      for (uint32_t x = 0; x <= SIDE; ++x) {
        // Points are stored row by row along x. The ground stays within 4 units of zero.
        heights[size_t{z} * (SIDE + 1) + x] = 4.0f * std::sin(0.1f * static_cast<float>(x)) * std::cos(0.13f * static_cast<float>(z));
      }
    }
  }
  uint32_t Width() const override { return SIDE; }
  uint32_t Height() const override { return SIDE; }
  uint32_t Edge() const override { return 0; }
  std::span<const float> Heights() const override { return heights; }
  std::span<uint32_t> Vertex_Colours() override { return colours; }
  // The same array as the ground's colours. With each tile dry there is no separate water colour
  // to supply.
  std::span<const uint32_t> Water_Colours() const override { return colours; }
  std::span<uint8_t> Light_Bytes() override { return light; }
  std::span<const uint8_t> Tile_Codes() const override { return codes; }
  const Corner_Coordinates &Tile_Texture_Coordinates(uint8_t) const override { return TABLE; }
  const Vec3<float> &Normal_A(uint32_t, uint32_t) const override { return up; }
  const Vec3<float> &Normal_B(uint32_t, uint32_t) const override { return up; }
  Vec3<float> Vertex_Normal(int64_t, int64_t) const override { return up; }
  // Hands the normal back as the direction, so light and normal agree at each point.
  Vec3<float> Get_Light_Direction(const Vec3<float> &normal) const override { return normal; }
  Tile_Water Water_Of_Tile(uint32_t, uint32_t) const override { return Tile_Water::DRY; }
  float Water_Level(uint32_t, uint32_t) const override { return 0.0f; }
  void Under_Water_Colours(uint32_t, uint32_t, std::array<Colour, 4> &, std::array<Colour, 4> &) const override {}
  uint8_t Shade_Vertex(uint32_t, uint32_t, uint8_t base) const override { return base; }
  // Each tile is seen, and the next answers rule out clipping and static shadows. The references
  // write every tile once with no such cases, so a different answer here would make the draws
  // differ.
  bool Tile_Seen(uint32_t, uint32_t) const override { return true; }
  bool Tile_Needs_Clipping(uint32_t, uint32_t) const override { return false; }
  bool Tile_Has_Static_Shadow(uint32_t, uint32_t) const override { return false; }
  Cached_material *Tile_Material(uint32_t, uint32_t, uint32_t) const override { return material; }
  Cached_material *Water_Material() const override { return material; }
  // The row forms answer as the per-tile ones do, from the fake's tables,
  // as the terrain's landscape does from its own.
  void Row_Water(uint32_t, uint32_t, std::span<Tile_Water> out) const override {
    std::fill(out.begin(), out.end(), Tile_Water::DRY);
  }
  void Row_Needs_Clipping(uint32_t, uint32_t, std::span<uint8_t> out) const override {
    std::fill(out.begin(), out.end(), uint8_t{0});
  }
  void Row_Materials(uint32_t, uint32_t, uint32_t, std::span<Cached_material *> out) const override {
    std::fill(out.begin(), out.end(), material);
  }
  bool Row_Has_Static_Shadow(uint32_t, uint32_t, uint32_t) const override { return false; }
  void Shade_Vertices(std::span<const Grid_point> points, std::span<const uint8_t> base,
                      std::span<uint8_t> out) const override {
    // Copies no more than the shortest of the three spans holds, so spans of unequal length are
    // not overrun.
    std::copy_n(base.begin(), std::min({points.size(), base.size(), out.size()}), out.begin());
  }
  uint32_t Shadow_Mask_Side() const override { return 4; }
  Driver_landscape_data *Landscape_Data() const override { return nullptr; }
  void Request_Lighting_Refresh() override {}
  void Request_Rebuild() override {}
  void Reload_Terrain_Textures() override {}
  void Release_Driver_Data() override {}
  void Rebuild_Driver_Data(Rasteriser_driver &) override {}

  // In the order of Reference_writer's corners: (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1).
  // The second coordinate is 1 on row z and 0 on the row after it.
  static constexpr Corner_Coordinates TABLE{{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};
  // Borrowed: Scene gets the material and releases it.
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
  // One span per row, each covering the row from end to end, so the renderer is asked for the same
  // tiles as the references write.
  rows.spans.assign(SIDE, {0, SIDE});
  return rows;
}

// The engine, a camera high over the middle of the map, and the context the
// landscape node would hand down.
struct Scene {
  Scene() : camera(engine.options) {
    engine.options.enable_tile_augmentation = 0;
    // Taken from the display's material cache and given back in the destructor.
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
    // The driver needs its camera before Update_Camera_Projection, which is not handed one. All of
    // this must be done before a frame is drawn, because Reference_writer reads the camera's
    // combined matrix.
    engine.driver->Set_Current_Camera(&camera);
    camera.Frame_Step(0);
    engine.driver->Update_Camera_Projection();
    context.camera = &camera;
    context.driver = engine.driver;
    // Half of a 1024 x 768 view. Reference_writer's viewport repeats 512 and 384, and the two must
    // change together or the screen positions will differ.
    context.halfViewportWidth = 512.0f;
    context.halfViewportHeight = 384.0f;
  }
  // The camera is destroyed before the engine, so the driver must let go of it first. The material
  // is released here while the display still exists.
  ~Scene() {
    engine.driver->Set_Current_Camera(nullptr);
    engine.display->Materials().Release(material);
  }
  // Must come before the camera, which is built from the engine's options, and so also outlives
  // it.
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
  // One frame before the clock runs, as the references make and touch their
  // arrays before theirs: the first frame makes the device's copies of its
  // draws and first touches the renderer's frame arrays, once in a game.
  scene.engine.system->Log().Clear();
  // The log is cleared on both sides of this untimed frame, so the first timed round starts with
  // an empty one.
  scene.engine.driver->begin_frame();
  renderer->Draw_Landscape(scene.context, rows, false);
  scene.engine.driver->end_frame();
  scene.engine.system->Log().Clear();
  for (auto _ : state) {
    scene.engine.driver->begin_frame();
    renderer->Draw_Landscape(scene.context, rows, false);
    scene.engine.driver->end_frame();
    // Done inside the timed loop because the log would otherwise grow with each round. The device
    // reference clears it at the same point, so both rows bear the cost.
    scene.engine.system->Log().Clear();  // the recording device keeps every draw
    benchmark::DoNotOptimize(renderer->Last_Counts().tiles);
  }
  state.counters["tiles"] = renderer->Last_Counts().tiles;
  state.counters["buckets"] = renderer->Last_Counts().buckets;
  state.SetItemsProcessed(state.iterations() * int64_t{SIDE} * SIDE);
}
BENCHMARK(BM_Terrain_Renderer_Frame)->Unit(benchmark::kMillisecond);

// Tiles in each draw of the renderer: a bucket is drawn once its triangles
// come within the headroom of the batch's fill limit.
constexpr uint32_t TILES_PER_DRAW =
    (DirectX_8::Geometry_batcher::FILL_LIMIT - Terrain_renderer::TRIANGLE_HEADROOM + 1) / 2;
// 65536 tiles, which make 131072 triangles.
constexpr uint32_t TILES = SIDE * SIDE;

// What the renderer writes by hand: positions made and transformed once per
// grid point, then per tile its four corners (lit colour, fog, table
// coordinates) and its two triangles, numbered from the start of its draw.
class Reference_writer {
 public:
  // The arrays are given their full size here, so no timed round has to allocate them.
  explicit Reference_writer(Scene &scene)
      : scene(scene), positions(POINTS), clip(POINTS), screen(POINTS), viewport{512.0f, 384.0f, 0.0f, 0.0f} {}

  // Must run before Write in each frame, since Write takes its corners from screen. A point shared
  // by up to four tiles is transformed just once.
  void Transform() {
    const Rolling_landscape &landscape = *scene.landscape;
    for (uint32_t z = 0; z <= SIDE; ++z) {
      for (uint32_t x = 0; x <= SIDE; ++x) {
        const size_t i = size_t{z} * (SIDE + 1) + x;
        // Tiles are 5 units wide, so the map runs from 0 to 1280 in x and z.
        positions[i] = {5.0f * static_cast<float>(x), landscape.heights[i], 5.0f * static_cast<float>(z)};
      }
    }
    Get_Vector_Kernels().Transform_Project_Points_Keep(positions.data(), clip.data(), screen.data(),
                                                       scene.camera.Stacks().Combined().Top(), viewport,
                                                       static_cast<uint32_t>(POINTS));
  }

  // Tiles [first, first + count) in row order, into vertices and indices.
  void Write(const uint32_t first, const uint32_t count, Batched_vertex *vertices, uint16_t *indices) const {
    const Rolling_landscape &landscape = *scene.landscape;
    for (uint32_t t = 0; t < count; ++t) {
      // Tile 700 is x 188 in row 2, and its corners are points 702, 703, 959 and 960. Point rows
      // are one longer than tile rows, hence SIDE + 1 below.
      const uint32_t x = (first + t) % SIDE;
      const uint32_t z = (first + t) / SIDE;
      const size_t corner[4] = {size_t{z} * (SIDE + 1) + x, size_t{z} * (SIDE + 1) + x + 1,
                                size_t{z + 1} * (SIDE + 1) + x, size_t{z + 1} * (SIDE + 1) + x + 1};
      for (uint32_t c = 0; c < 4; ++c) {
        const Vec4<float> &p = screen[corner[c]];
        const uint32_t colour = landscape.colours[corner[c]];
        const uint32_t light = landscape.light[corner[c]];
        // Each channel is scaled on its own and rounded down, then put back in its place. A
        // channel of 0xC0 under light 255 gives 192 * 255 / 256 = 191, so 0x00C0C0C0 becomes
        // 0x00BFBFBF. The top byte ends up zero.
        const uint32_t lit = (((colour >> 16) & 0xFFu) * light / 256) << 16 |
                             (((colour >> 8) & 0xFFu) * light / 256) << 8 | (colour & 0xFFu) * light / 256;
        *vertices++ = {p.x, p.y, p.z, p.w, lit, 0xFF000000u, Rolling_landscape::TABLE[c][0],
                       Rolling_landscape::TABLE[c][1]};
      }
      // Counted from the start of the draw and not of the map, because the indices have 16 bits. A
      // draw can therefore hold at most 16384 tiles.
      const auto base = static_cast<uint16_t>(4 * t);
      // Two triangles that share the diagonal from corner 0 to corner 3. The second tile of a draw
      // gets 4, 6, 7 and 4, 7, 5.
      const uint16_t tile[6] = {base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base,
                                static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 1)};
      std::memcpy(indices, tile, sizeof tile);
      indices += 6;
    }
  }

 private:
  static constexpr size_t POINTS = size_t{SIDE + 1} * (SIDE + 1);
  Scene &scene;
  std::vector<Vec3<float>> positions;
  std::vector<Vec4<float>> clip;
  std::vector<Vec4<float>> screen;
  Viewport_record viewport;
};

// The same vertices and indices written into one array.
void BM_Reference_One_Array(benchmark::State &state) {
  Scene scene;
  Reference_writer writer(scene);
  // Made before the clock starts. Filling them with zeros also touches their memory, so the timed
  // rounds do not pay for first use.
  std::vector<Batched_vertex> vertices(size_t{TILES} * 4);
  std::vector<uint16_t> indices(size_t{TILES} * 6);
  for (auto _ : state) {
    writer.Transform();
    // Goes in steps of one draw, so the index numbering restarts just where the renderer's does.
    // The last step takes whatever tiles remain.
    for (uint32_t first = 0; first < TILES; first += TILES_PER_DRAW) {
      writer.Write(first, std::min(TILES_PER_DRAW, TILES - first), &vertices[size_t{first} * 4],
                   &indices[size_t{first} * 6]);
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{TILES});
}
BENCHMARK(BM_Reference_One_Array)->Unit(benchmark::kMillisecond);

// The device's buffers and the draws of one frame written by hand.
class Device_frame {
 public:
  // Both buffers have room for the largest draw and are filled again for each one.
  explicit Device_frame(Scene &scene) : device(*scene.engine.driver->Device()), writer(scene) {
    const uint32_t usage = platform::Usage::DYNAMIC | platform::Usage::WRITE_ONLY;
    device.Create_Vertex_Buffer(TILES_PER_DRAW * 4 * sizeof(Batched_vertex), usage, FVF, platform::Memory_Pool::Default,
                                vertices);
    device.Create_Index_Buffer(TILES_PER_DRAW * 6 * sizeof(uint16_t), usage, platform::Surface_Format::Index16,
                               platform::Memory_Pool::Default, indices);
  }
  bool Ready() const { return vertices != nullptr && indices != nullptr; }

  void Draw() {
    writer.Transform();
    for (uint32_t first = 0; first < TILES; first += TILES_PER_DRAW) {
      const uint32_t count = std::min(TILES_PER_DRAW, TILES - first);
      std::span<uint8_t> vertexBytes;
      std::span<uint8_t> indexBytes;
      // DISCARD gives up the old contents, as in Direct3D, so one pair of buffers can serve draw
      // after draw without keeping earlier data.
      vertices->Lock(0, 0, LOCK, vertexBytes);
      indices->Lock(0, 0, LOCK, indexBytes);
      writer.Write(first, count, reinterpret_cast<Batched_vertex *>(vertexBytes.data()),
                   reinterpret_cast<uint16_t *>(indexBytes.data()));
      // Both buffers are unlocked before the draw that reads them.
      vertices->Unlock();
      indices->Unlock();
      device.Set_Stream_Source(0, vertices.get(), sizeof(Batched_vertex));
      device.Set_Vertex_Shader(FVF);
      device.Set_Indices(indices.get(), 0);
      // Four vertices and two triangles per tile. These counts are among the recorded arguments
      // that Same_Draws compares.
      device.Draw_Indexed_Primitive(platform::Primitive_Type::Triangle_List, 0, 4 * count, 0, 2 * count);
    }
  }

 private:
  static constexpr uint32_t FVF = platform::Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX1;
  static constexpr uint32_t LOCK = platform::Lock::DISCARD | platform::Lock::NO_SYSLOCK;
  platform::Render_Device &device;
  Reference_writer writer;
  std::unique_ptr<platform::Render_Buffer> vertices;
  std::unique_ptr<platform::Render_Buffer> indices;
};

// The draws of one frame as the device received them.
std::vector<platform::Recorded_Call> Frame_Draws(Scene &scene, const std::function<void()> &frame) {
  // Drops earlier calls, so that what is found afterwards comes from this frame alone.
  scene.engine.system->Log().Clear();
  frame();
  std::vector<platform::Recorded_Call> draws;
  // Find gives pointers to recorded calls. The calls are copied out because the log is cleared
  // before returning.
  for (const platform::Recorded_Call *call : scene.engine.system->Log().Find("Draw_Indexed_Primitive")) {
    draws.push_back(*call);
  }
  scene.engine.system->Log().Clear();
  return draws;
}

// Takes the ends of both lists, so lists of different length are unequal. Two empty lists count as
// equal, which is why the caller also checks that something was drawn.
bool Same_Draws(const std::vector<platform::Recorded_Call> &a, const std::vector<platform::Recorded_Call> &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const platform::Recorded_Call &x, const platform::Recorded_Call &y) {
                      return x.args == y.args && x.data == y.data && x.indices == y.indices;
                    });
}

// The same vertices and indices handed to the same device in draws of the
// renderer's size: the device keeps a copy of each draw, as it does of the
// renderer's. Checked first against the renderer's frame, byte for byte.
void BM_Reference_Through_The_Device(benchmark::State &state) {
  Scene scene;
  Device_frame frame(scene);
  auto renderer = scene.engine.driver->create_terrain_renderer(*scene.landscape);
  const Tile_span rows = All_Rows();
  // The renderer's and the handwritten draws are both made within this one frame, under the same
  // camera. It also serves as the untimed first use of the device's buffers.
  scene.engine.driver->begin_frame();
  const auto drawn = Frame_Draws(scene, [&] {
    renderer->Draw_Landscape(scene.context, rows, false);
  });
  const auto written = Frame_Draws(scene, [&] { frame.Draw(); });
  // Without this check the row could time work that the renderer does not do, and the ratio
  // between the two would mean nothing.
  if (!frame.Ready() || drawn.empty() || !Same_Draws(drawn, written)) {
    state.SkipWithError("the reference's draws differ from the renderer's");
    return;
  }
  scene.engine.driver->end_frame();
  for (auto _ : state) {
    scene.engine.driver->begin_frame();
    frame.Draw();
    scene.engine.driver->end_frame();
    scene.engine.system->Log().Clear();  // as the renderer's row does
    benchmark::DoNotOptimize(scene.engine.system->Log().Calls().data());
  }
  // Taken from the checked frame. Each timed round makes the same number of draws, since tile
  // count and draw size are constants.
  state.counters["draws"] = static_cast<double>(written.size());
  state.SetItemsProcessed(state.iterations() * int64_t{TILES});
}
BENCHMARK(BM_Reference_Through_The_Device)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace terrain_renderer_bench
