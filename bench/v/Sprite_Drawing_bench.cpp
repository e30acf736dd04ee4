#include "Recording_Engine.h"

#include "platform/Recording_Log.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Sprite_manager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <vector>

namespace sprite_drawing_bench {

namespace {

// A crowded interface frame: ten different pictures (icons, portraits,
// cursors), each drawn 500 times.
constexpr int SPRITE_KINDS = 10;
constexpr int DRAWS_PER_KIND = 500;
constexpr uint32_t SPRITE_SIDE = 32;

// A driver on a recording device with ten sprites of 32 x 32, each on a
// page of its own (the same device for every measurement).
struct Sprite_engine {
  Sprite_engine() {
    bitmaps.resize(SPRITE_KINDS);
    for (int kind = 0; kind < SPRITE_KINDS; ++kind) {
      bitmaps[kind].Allocate(SPRITE_SIDE, SPRITE_SIDE, Pixel_format::Colour_32(true));
      bitmaps[kind].Fill(static_cast<uint8_t>(0x10 * kind));
      sprites.push_back(engine.display->Sprites().Load_From_Bitmap(bitmaps[kind], 1));
    }
    driver = engine.driver;
    system = engine.system;
  }
  ~Sprite_engine() {
    for (Sprite *&sprite : sprites) {
      engine.display->Sprites().Free(sprite);
    }
  }

  Recording_Engine engine;
  DirectX_8::Driver *driver = nullptr;
  platform::Recording_System *system = nullptr;
  std::vector<Bitmap> bitmaps;
  std::vector<Sprite *> sprites;
};

float Place_X(const int i) { return static_cast<float>(i % 30) * 33.0f; }
float Place_Y(const int i) { return static_cast<float>((i / 30) % 22) * 33.0f; }

// As the 2D drawing context draws them: one blit per sprite.
void BM_Sprites_Blitted(benchmark::State &state) {
  Sprite_engine engine;
  engine.driver->begin_frame();
  for (auto _ : state) {
    for (int kind = 0; kind < SPRITE_KINDS; ++kind) {
      const Sprite &sprite = *engine.sprites[kind];
      for (int i = 0; i < DRAWS_PER_KIND; ++i) {
        benchmark::DoNotOptimize(
            engine.driver->Blit_Sprite(Place_X(i), Place_Y(i), sprite, nullptr, Colour::White, sprite.back));
      }
    }
    engine.system->Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * SPRITE_KINDS * DRAWS_PER_KIND);
}

// As the facade draws its cursor: the viewport set to the whole screen
// before every sprite.
void BM_Sprites_Through_Draw_Sprite(benchmark::State &state) {
  Sprite_engine engine;
  engine.driver->begin_frame();
  for (auto _ : state) {
    for (int kind = 0; kind < SPRITE_KINDS; ++kind) {
      const Sprite &sprite = *engine.sprites[kind];
      for (int i = 0; i < DRAWS_PER_KIND; ++i) {
        engine.driver->draw_sprite(Place_X(i), Place_Y(i), sprite, nullptr);
      }
    }
    engine.system->Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * SPRITE_KINDS * DRAWS_PER_KIND);
}

// The same quads with the same page textures, vertices written by hand and
// sent to the device directly: one texture change per kind.
void BM_Sprite_Quads_Straight_To_The_Device(benchmark::State &state) {
  Sprite_engine engine;
  engine.driver->begin_frame();
  platform::Render_Device &device = *engine.driver->Device();
  // Pages of the same side and contents, made and kept by hand.
  std::vector<std::unique_ptr<DirectX_8::Texture>> pages;
  for (const Bitmap &bitmap : engine.bitmaps) {
    pages.push_back(DirectX_8::Texture::Create_Page(*engine.driver, SPRITE_SIDE, bitmap, 0));
    pages.back()->Upload(bitmap, 0, 0, nullptr);
  }
  struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
  };
  const float texel = 1.0f / static_cast<float>(SPRITE_SIDE);
  const float u0 = 0.5f * texel;
  const float u1 = 1.0f - 0.5f * texel;
  for (auto _ : state) {
    for (int kind = 0; kind < SPRITE_KINDS; ++kind) {
      device.Set_Texture(0, pages[kind]->Device_Texture());
      for (int i = 0; i < DRAWS_PER_KIND; ++i) {
        const float x0 = Place_X(i);
        const float y0 = Place_Y(i);
        const float x1 = x0 + static_cast<float>(SPRITE_SIDE);
        const float y1 = y0 + static_cast<float>(SPRITE_SIDE);
        const Vertex quad[4] = {{x1, y1, 0, 1, Colour::White.argb, u1, u1},
                                {x0, y1, 0, 1, Colour::White.argb, u0, u1},
                                {x0, y0, 0, 1, Colour::White.argb, u0, u0},
                                {x1, y0, 0, 1, Colour::White.argb, u1, u0}};
        device.Set_Vertex_Shader(platform::Fvf::XYZRHW_DIFFUSE_TEX1);
        benchmark::DoNotOptimize(device.Draw_Primitive_Up(
            platform::Primitive_Type::Triangle_Fan, 2,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(quad), sizeof quad), sizeof(Vertex)));
      }
    }
    engine.system->Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * SPRITE_KINDS * DRAWS_PER_KIND);
}

BENCHMARK(BM_Sprite_Quads_Straight_To_The_Device)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_Blitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_Through_Draw_Sprite)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sprite_drawing_bench
