#include "interface/Minimap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace minimap_bench {

namespace {

// A map of 128 x 128 tiles under a picture of 128 x 128 pixels, as the
// demo's maps have them, with 500 objects on it.
constexpr int32_t SIDE = 128;
constexpr int32_t OBJECTS = 500;

// The tiles in flat arrays: what the player sees (the middle half of the
// map), and per row the objects standing on it with their colours.
class Grid_Ground : public Minimap::Ground {
 public:
  Grid_Ground() : seen(size_t{SIDE} * SIDE, 0), objects(SIDE) {
    for (int32_t z = SIDE / 4; z < 3 * SIDE / 4; ++z) {
      for (int32_t x = 0; x < SIDE; ++x) {
        seen[Index(x, z)] = 1;
      }
    }
    uint32_t state = 4242;
    for (int32_t i = 0; i < OBJECTS; ++i) {
      state = state * 1664525u + 1013904223u;
      const int32_t x = static_cast<int32_t>((state >> 8) % SIDE);
      state = state * 1664525u + 1013904223u;
      const int32_t z = static_cast<int32_t>((state >> 8) % SIDE);
      objects[static_cast<size_t>(z)].push_back({x, 0xFF000000u | (state & 0xFFFFFFu)});
    }
    for (std::vector<Minimap::Tile_Colour> &row : objects) {
      std::sort(row.begin(), row.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
    }
  }

  void Read_Row(const int32_t z, uint8_t, const std::span<uint8_t> row,
                std::vector<Minimap::Tile_Colour> &colours) const override {
    colours.clear();
    std::copy_n(&seen[Index(0, z)], row.size(), row.begin());
    for (const Minimap::Tile_Colour &object : objects[static_cast<size_t>(z)]) {
      if (row[static_cast<size_t>(object.x)] != 0) {
        colours.push_back(object);
      }
    }
  }

 private:
  static size_t Index(const int32_t x, const int32_t z) { return static_cast<size_t>(z) * SIDE + static_cast<size_t>(x); }

  std::vector<uint8_t> seen;
  std::vector<std::vector<Minimap::Tile_Colour>> objects;
};

Bitmap Picture() {
  Pixel_format format;
  format.type = Pixel_format::ARGB;
  format.bits_per_pixel = 32;
  format.alpha_bits = format.red_bits = format.green_bits = format.blue_bits = 8;
  Bitmap picture;
  picture.Allocate(SIDE, SIDE, format);
  for (uint32_t y = 0; y < SIDE; ++y) {
    for (uint32_t x = 0; x < SIDE; ++x) {
      picture.Set_Pixel(x, y, Colour(0xFF204010u + x + (y << 16)));
    }
  }
  return picture;
}

// The heaviest frame: the whole picture painted, as after a change of the
// display layers.
void BM_Minimap_Full_Repaint_500_Objects(benchmark::State &state) {
  Minimap minimap(CPwRect{0.0f, 0.0f, 0.5f, 0.5f}, Vec2<float>{0.5f, 0.5f}, nullptr, nullptr);
  minimap.Build(SIDE, SIDE, "", "");
  minimap.Set_Picture(Picture());
  minimap.Show();
  const Grid_Ground ground;
  for (auto _ : state) {
    minimap.Set_Needs_Refresh(true);
    minimap.Update_Picture(ground);
    benchmark::DoNotOptimize(minimap.Working_Picture().Get_Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}

// Reference: the same finished pixels, known beforehand, written into a
// picture of the same size one by one.
void BM_Reference_Write_Same_Pixels(benchmark::State &state) {
  Minimap minimap(CPwRect{0.0f, 0.0f, 0.5f, 0.5f}, Vec2<float>{0.5f, 0.5f}, nullptr, nullptr);
  minimap.Build(SIDE, SIDE, "", "");
  minimap.Set_Picture(Picture());
  minimap.Show();
  const Grid_Ground ground;
  minimap.Update_Picture(ground);
  const Bitmap &painted = minimap.Working_Picture();
  std::vector<uint32_t> finished;
  for (uint32_t y = 0; y < SIDE; ++y) {
    for (uint32_t x = 0; x < SIDE; ++x) {
      finished.push_back(painted.Get_Pixel(x, y).argb);
    }
  }
  Bitmap target = Picture();
  for (auto _ : state) {
    const std::span<uint8_t> pixels = target.Get_Pixels();
    for (size_t i = 0; i < finished.size(); ++i) {
      uint8_t *const p = &pixels[i * 4];
      const uint32_t argb = finished[i];
      p[0] = static_cast<uint8_t>(argb >> 24);
      p[1] = static_cast<uint8_t>(argb >> 16);
      p[2] = static_cast<uint8_t>(argb >> 8);
      p[3] = static_cast<uint8_t>(argb);
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}

BENCHMARK(BM_Minimap_Full_Repaint_500_Objects);
BENCHMARK(BM_Reference_Write_Same_Pixels);

}  // namespace

}  // namespace minimap_bench
