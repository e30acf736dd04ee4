#pragma once

#include "Recording_Rasteriser_driver.h"
#include "Test_services.h"
#include "Texture_Files.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A recording driver that also keeps its triangles and hands out textures
// and materials, so that glyphs reach it as quads.
class Font_recording_driver : public Recording_Rasteriser_driver {
 public:
  struct Triangle {
    Vec2<float> a, b, c;
    Colour colourA, colourB, colourC;
  };
  class Null_texture : public Rasteriser_texture {
   public:
    void Upload(const Bitmap &, uint32_t, uint32_t, const platform::Pixel_Rect *) override {}
  };

  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;

  void triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c, const Colour colourA,
                const Colour colourB, const Colour colourC) override {
    triangles.push_back({a, b, c, colourA, colourB, colourC});
  }
  std::unique_ptr<Rasteriser_texture> create_texture(const Bitmap &, int32_t, int32_t, int32_t, int32_t) override {
    ++texturesMade;
    return std::make_unique<Null_texture>();
  }
  Rasteriser_material *create_material(const Material_description &) override { return new Plain_material(); }

  std::vector<Triangle> triangles;
  int texturesMade = 0;
};

// A display on the recording driver (800 x 600) and a data folder served by
// the game's file manager, with writers for glyph sheets and font files.
class Font_Fixture : public testing::Test {
 protected:
  Font_Fixture() {
    auto made = std::make_unique<Font_recording_driver>(&display, options, true, 800, 600);
    driver = made.get();
    display.Install_Driver(std::move(made));
  }

  // A 32-bit ".tga" with alpha, rows from the top, pixels from the function.
  void Write_Sheet(const std::string &name, const uint32_t width, const uint32_t height,
                   const std::function<uint32_t(uint32_t, uint32_t)> &argb) const {
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t value = argb(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
          bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
      }
    }
    files.Write(name, bytes);
  }
  // One band of the height: glyph runs of the given widths (negative: a
  // separator run of that many columns).
  void Write_Band_Sheet(const std::string &name, const std::vector<int> &runs, const uint32_t height) const {
    std::vector<bool> glyphColumn;
    for (const int run : runs) {
      glyphColumn.insert(glyphColumn.end(), static_cast<size_t>(run < 0 ? -run : run), run > 0);
    }
    Write_Sheet(name, static_cast<uint32_t>(glyphColumn.size()), height,
                [&](const uint32_t x, uint32_t) { return glyphColumn[x] ? 0xFFFFFFFFu : 0u; });
  }

  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Texture_Files files;
  Display_system display{options, services};
  Font_recording_driver *driver = nullptr;
};
