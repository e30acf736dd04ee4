// A frame of 10000 sprite particles: emitted into their store, aged and
// moved, and written as screen quads into the driver's geometry batches,
// beside a plain loop that moves as many points and writes as many quads
// (the same vertex and index bytes) into one buffer. The store's frame
// should stay within three times the loop.

#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "platform/Registry.h"
#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Constant_colour.h"
#include "v/Particle_system/DirectX_8/Sprites.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Manager.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/System_services.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Sprite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace sprite_particles_bench {

namespace {

constexpr uint32_t PARTICLES = 10000;
constexpr uint32_t WIDTH = 1024;
constexpr uint32_t HEIGHT = 768;
constexpr float FRAME_SECONDS = 0.04f;
// Births a decision hands to its store at once.
constexpr uint32_t BIRTHS_PER_RUN = 64;

// A clock that stands still, no window and no cursor.
class Idle_services : public System_services {
 public:
  uint32_t Milliseconds() override { return 0; }
  void Sleep(uint32_t) override {}
  int32_t Random() override { return 0; }
  platform::Window *Window() override { return nullptr; }
  bool Cursor_Position(int32_t &, int32_t &) override { return false; }
  void Client_Size(int32_t &width, int32_t &height) override { width = height = 0; }
  void Show_System_Cursor(bool) override {}
  void Place_Windowed(int32_t, int32_t) override {}
  void Place_Full_Screen() override {}
};

// Where particle i is born: a 100 x 100 grid in front of the camera.
Vec3<float> Birth_Place(const uint32_t i) {
  return {0.2f * static_cast<float>(i % 100) - 10.0f, 0.15f * static_cast<float>(i / 100) - 7.5f, 25.0f};
}

const Vec3<float> RISE{0.0f, 1.0f, 0.0f};

// A facade on a recording device, windowed, with one sprite store of the
// whole frame's capacity and a camera at the origin.
struct Particle_engine {
  Particle_engine() {
    options.fullscreen.Set(0);
    auto system = std::make_unique<platform::Recording_System>();
    recording = system.get();
    facade = std::make_unique<Game_interface>(options, services, std::move(system));
    facade->Set_Display_Mode(WIDTH, HEIGHT);
    driver = dynamic_cast<DirectX_8::Driver *>(facade->Driver());
    page.Allocate(64, 64, Pixel_format::Colour_32(true));
    page.Fill(0xFF);
    Sprite *sprite = facade->Load_Sprite_From_Bitmap(page, 1);
    std::unique_ptr<Particle_system::Colour_fn> colour = std::make_unique<Particle_system::Static_colour>(
        Particle_system::Constant_colour(Colour(0x80FFFFFFu)));
    std::vector<std::unique_ptr<Particle_system::Force>> forces;
    forces.push_back(std::make_unique<Particle_system::Gravity>(-0.5f));
    if (driver != nullptr && sprite != nullptr) {
      store = driver->create_particle_sprites(0, 2, colour, forces, PARTICLES, &facade->Particle_manager(), *sprite,
                                              Particle_system::Scale_gradient(std::vector<Particle_system::Scale_gradient::Entry>{{0.05f, 0.0f}, {0.1f, 2.0f}}), 0.0f,
                                              1.0f);
    }
    camera = std::make_unique<Camera>(options);
    if (driver != nullptr) {
      driver->Set_Current_Camera(camera.get());
      driver->begin_frame();
      camera->Update_Projection(*driver);
    }
    context.driver = driver;
    context.camera = camera.get();
    context.halfViewportWidth = 0.5f * WIDTH;
    context.halfViewportHeight = 0.5f * HEIGHT;
    context.time = 1000;
  }
  ~Particle_engine() {
    if (store != nullptr) {
      store->Release();
    }
    if (driver != nullptr) {
      driver->end_frame();
      driver->Set_Current_Camera(nullptr);
    }
  }

  platform::Registry registry;
  Engine_options options{registry};
  Idle_services services;
  // Borrowed from the facade, which owns it.
  platform::Recording_System *recording = nullptr;
  std::unique_ptr<Game_interface> facade;
  DirectX_8::Driver *driver = nullptr;
  Bitmap page;
  Particle_system::Particles *store = nullptr;
  std::unique_ptr<Camera> camera;
  Render_context context;
};

void BM_Sprite_Particles_Frame(benchmark::State &state) {
  Particle_engine engine;
  if (engine.store == nullptr) {
    state.SkipWithError("no sprite store was made");
    return;
  }
  Particle_system::Particles &store = *engine.store;
  std::array<Particle_system::Particles::Birth, BIRTHS_PER_RUN> births;
  for (auto _ : state) {
    // Emitted as the generators' decisions hand them over, in runs.
    for (uint32_t first = 0; first < PARTICLES; first += BIRTHS_PER_RUN) {
      const uint32_t run = std::min(BIRTHS_PER_RUN, PARTICLES - first);
      for (uint32_t k = 0; k < run; ++k) {
        births[k] = {Birth_Place(first + k), RISE, 0.0f};
      }
      store.Add(engine.context, std::span<const Particle_system::Particles::Birth>(births.data(), run));
    }
    store.Integrate(engine.context, FRAME_SECONDS);
    store.Draw(engine.context);
    // What the device does with the batches is not the store's work.
    state.PauseTiming();
    engine.driver->flush();
    engine.recording->Log().Clear();
    store.Release_Particles();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * PARTICLES);
}

// The same frame's output written the plainest way: each point moved by its
// velocity, scaled onto the screen and written as four vertices and six
// indices.
struct Plain_vertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

void BM_Plain_Quads_Reference(benchmark::State &state) {
  std::vector<Plain_vertex> vertices(4 * PARTICLES);
  std::vector<uint16_t> indices(6 * PARTICLES);
  std::vector<float> xs(PARTICLES);
  std::vector<float> ys(PARTICLES);
  std::vector<float> zs(PARTICLES);
  for (auto _ : state) {
    for (uint32_t i = 0; i < PARTICLES; ++i) {
      const Vec3<float> p = Birth_Place(i);
      xs[i] = p.x;
      ys[i] = p.y + FRAME_SECONDS * RISE.y;
      zs[i] = p.z;
    }
    for (uint32_t i = 0; i < PARTICLES; ++i) {
      const float rhw = 1.0f / zs[i];
      const float sx = xs[i] * rhw * 512.0f + 512.0f;
      const float sy = 384.0f - ys[i] * rhw * 384.0f;
      const float g = rhw * 0.05f * 384.0f;
      Plain_vertex *const quad = &vertices[4 * i];
      quad[0] = {sx + g, sy, 0.5f, rhw, 0x80FFFFFFu, 0, 1.0f, 1.0f};
      quad[1] = {sx, sy + g, 0.5f, rhw, 0x80FFFFFFu, 0, 0.0f, 1.0f};
      quad[2] = {sx - g, sy, 0.5f, rhw, 0x80FFFFFFu, 0, 0.0f, 0.0f};
      quad[3] = {sx, sy - g, 0.5f, rhw, 0x80FFFFFFu, 0, 1.0f, 0.0f};
      const auto base = static_cast<uint16_t>((4 * i) % 1000);
      uint16_t *const triangles = &indices[6 * i];
      triangles[0] = static_cast<uint16_t>(base + 1);
      triangles[1] = static_cast<uint16_t>(base + 2);
      triangles[2] = static_cast<uint16_t>(base + 3);
      triangles[3] = static_cast<uint16_t>(base + 1);
      triangles[4] = static_cast<uint16_t>(base + 3);
      triangles[5] = base;
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * PARTICLES);
}

BENCHMARK(BM_Sprite_Particles_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain_Quads_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace sprite_particles_bench
