/*
 * Times one frame of 500 copies of a 2000-vertex strip in two ways: through Renderable::render,
 * and by copying finished vertices straight into the driver's batcher. Both build the same Engine,
 * which adds the strip, its material, a camera and a render context to the recording driver. Each
 * iteration queues the models, flushes the batch, then counts and clears the recorded draws with
 * the timer stopped. The gap between the two times shows what the work ahead of the batch costs.
 */
#include "Recording_Engine.h"

#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/System_services.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace mesh_draw_bench {

namespace {

// A busy frame: this many models of this many vertices, one face group each.
constexpr uint32_t MODELS = 500;
// Keep this even, since the strip is built from pairs of points, and no more than 65536, since the
// indices are stored as uint16_t.
constexpr uint32_t MODEL_VERTICES = 2000;
constexpr uint32_t MODEL_TRIANGLES = MODEL_VERTICES - 2;
constexpr uint32_t SCREEN_WIDTH = 1024;
constexpr uint32_t SCREEN_HEIGHT = 768;

// A strip of points zigzagging across the unit square, textured along it.
std::unique_ptr<Mesh> Strip_Mesh(Cached_material *material) {
  auto mesh = std::make_unique<Mesh>();
  Mesh_vertex_list list;
  std::vector<Vec2<float>> coordinates;
  for (uint32_t i = 0; i < MODEL_VERTICES; ++i) {
    // i / 2 is an integer division, so both points of a pair share one x: points 0 and 1 lie at
    // -1, points 1000 and 1001 at 0, and the last pair at -1 + 2 * 999 / 1000 = 0.998.
    const float x = -1.0f + 2.0f * static_cast<float>(i / 2) / (MODEL_VERTICES / 2);
    mesh->points.push_back({x, (i % 2 == 0) ? -1.0f : 1.0f, 0.0f});
    coordinates.push_back({x, static_cast<float>(i % 2)});
    list.points.push_back(static_cast<uint16_t>(i));
    list.normals.push_back(0);
    list.textureCoordinates.push_back(static_cast<uint16_t>(i));
  }
  mesh->box = {{-1.0f, -1.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
  // The corners are about 1.414 from the centre, so a radius of 1.5 encloses the whole strip.
  mesh->sphere = {{0.0f, 0.0f, 0.0f}, 1.5f};
  mesh->normalCount = 1;
  mesh->normalCodes = {0};
  mesh->materials.push_back({2, "", "", false, material});
  mesh->textureCoordinateSets.push_back(std::move(coordinates));
  mesh->vertexLists.push_back(std::move(list));
  Mesh_level level;
  level.pointCount = MODEL_VERTICES;
  level.normalCount = 1;
  Mesh_face_group group;
  group.vertexCount = MODEL_VERTICES;
  for (uint32_t t = 0; t < MODEL_TRIANGLES; ++t) {
    // Each face reuses the last two points of the one before: 0 1 2, then 1 2 3, up to 1997 1998
    // 1999.
    group.faces.push_back({static_cast<uint16_t>(t), static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + 2)});
  }
  level.groups.push_back(std::move(group));
  mesh->levels.push_back(std::move(level));
  return mesh;
}

// The base is built first, so display and driver exist when this constructor uses them. The
// bundle, the context and the driver are handed plain pointers to members, so an Engine has to
// stay where it was built.
struct Engine : Recording_Engine {
  Engine() : Recording_Engine(SCREEN_WIDTH, SCREEN_HEIGHT) {
    Material_layer layer;
    layer.layer_flags = Material_layer::LIT;
    Material_description description;
    description.Set_Layers(layer, 0x16u);
    material = display->Materials().Get(description);
    handle.mesh = Strip_Mesh(material);
    resource.bundle = std::make_unique<Animation_bundle>();
    resource.bundle->mesh = &handle;
    driver->Set_Current_Camera(&camera);
    driver->Update_Camera_Projection();
    context.camera = &camera;
    context.driver = driver;
    context.halfViewportWidth = SCREEN_WIDTH / 2.0f;
    context.halfViewportHeight = SCREEN_HEIGHT / 2.0f;
  }
  // The driver belongs to the display in the base and outlives camera, so it must let go of it
  // here. Renderable::meshDraw is static and would outlast the engine, and the material is
  // released while the display's cache still exists.
  ~Engine() {
    driver->Set_Current_Camera(nullptr);
    Renderable::meshDraw = nullptr;
    display->Materials().Release(material);
  }

  // Clears what the recording device kept of the frame, outside the timing,
  // and gives how many vertices it drew, so that both measurements are seen
  // to draw the same.
  size_t Forget_Frame(benchmark::State &state) {
    state.PauseTiming();
    size_t drawn = 0;
    for (const platform::Recorded_Call *draw : system->Log().Find("Draw_Indexed_Primitive")) {
      // A Batched_vertex takes 32 bytes, so a call that recorded 64000 bytes counts as 2000
      // vertices.
      drawn += draw->data.size() / sizeof(Batched_vertex);
    }
    system->Log().Clear();
    state.ResumeTiming();
    return drawn;
  }

  Cached_material *material = nullptr;
  Mesh_handle handle;
  Animation_resource resource;
  Camera camera{options};
  Render_context context;
};

// Every model through the whole mesh draw: culling, level, colours, the
// points projected, and its face group gathered into the batch.
void BM_Mesh_Draw(benchmark::State &state) {
  Engine engine;
  Mesh_draw::Install();
  // Declared after engine and so destroyed before it, because it is given a pointer to
  // engine.resource.
  Renderable model;
  model.Set_Model(&engine.resource, 0);
  model.set_position({0.0f, 0.0f, 10.0f}, 0);
  engine.driver->begin_frame();
  size_t drawn = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < MODELS; ++i) {
      model.render(engine.context);
    }
    // Must come before the count, so that faces still gathered in the batch are drawn, and timed,
    // as part of this frame.
    engine.driver->flush();
    drawn = engine.Forget_Frame(state);
  }
  state.counters["vertices_drawn"] = static_cast<double>(drawn);
  state.SetItemsProcessed(state.iterations() * MODELS * MODEL_VERTICES);
}
BENCHMARK(BM_Mesh_Draw)->Unit(benchmark::kMillisecond);

// The reference: the same vertices, already projected and coloured, copied
// into the batch with the same triangles.
void BM_Batcher_Direct(benchmark::State &state) {
  Engine engine;
  std::vector<Batched_vertex> vertices(MODEL_VERTICES);
  std::vector<uint16_t> indices;
  const Mesh &mesh = *engine.handle.mesh;
  for (uint32_t i = 0; i < MODEL_VERTICES; ++i) {
    const Vec3<float> &p = mesh.points[i];
    // Scales the strip by 40 pixels a unit around the screen centre (512, 384), turning y over
    // because screen rows run downwards: point (-1, -1) lands at (472, 424).
    vertices[i] = {512.0f + 40.0f * p.x, 384.0f - 40.0f * p.y, 0.5f, 0.1f, 0x00FFFFFFu, 0xFF000000u,
                   mesh.textureCoordinateSets[0][i].x, mesh.textureCoordinateSets[0][i].y};
  }
  for (const std::array<uint16_t, 3> &face : mesh.levels[0].groups[0].faces) {
    indices.insert(indices.end(), face.begin(), face.end());
  }
  DirectX_8::Geometry_batcher &batcher = *engine.driver->Batcher();
  engine.driver->begin_frame();
  engine.driver->batch_mode(0);
  size_t drawn = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < MODELS; ++i) {
      // The counts asked for have to match what follows: 2000 vertices copied, and 3 * 1998 = 5994
      // indices appended.
      uint8_t *out = batcher.Lock_Vertices(DirectX_8::Geometry_batcher::ONE_TEXTURE, *engine.material,
                                           MODEL_VERTICES, MODEL_TRIANGLES);
      std::memcpy(out, vertices.data(), vertices.size() * sizeof(Batched_vertex));
      batcher.Append_Indices(DirectX_8::Geometry_batcher::ONE_TEXTURE, indices);
    }
    engine.driver->flush();
    drawn = engine.Forget_Frame(state);
  }
  state.counters["vertices_drawn"] = static_cast<double>(drawn);
  state.SetItemsProcessed(state.iterations() * MODELS * MODEL_VERTICES);
}
BENCHMARK(BM_Batcher_Direct)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace mesh_draw_bench
