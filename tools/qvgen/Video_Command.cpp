/*
 * Draws a short title clip and stores it as a video file, under the qvgen command "video".
 * Run_Video has Render_Title draw the lettering once into a Glyph_Layer, then has
 * Video_Paint_Frame fill one RGBA buffer per frame from the frame number and that layer, and
 * passes each buffer to the writer. The writer is opened before the first frame and closed after
 * the last; a failure in any of these steps ends the run with status 1.
 */
#include "platform/Video_File.h"
#include "tools/qvgen/Qvgen_Command.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The intro video of the demo: the game's name over a backdrop of slow
// diagonal bands, small and short so the build stays quick. Every frame is
// computed, so the same bytes come out every build.
constexpr int32_t WIDTH = 320;
constexpr int32_t HEIGHT = 240;
constexpr int32_t FRAMES_PER_SECOND = 15;
constexpr int32_t SECONDS = 3;
constexpr int32_t TEXT_PIXELS = 40;
constexpr const char *TITLE = "QUELLVANE";
// Pixels the bands move per frame.
constexpr float BAND_SPEED = 2.0f;
constexpr float BAND_WIDTH = 40.0f;

// One byte per pixel, row by row from the top: 0 is no ink, 255 full ink. Video_Paint_Frame
// indexes it without a check, so it must hold WIDTH * HEIGHT bytes, as it does once Render_Title
// has returned true.
struct Glyph_Layer {
  std::vector<uint8_t> coverage;
};

// The title's coverage, centred on the picture; false when the face does
// not load.
bool Render_Title(const std::string &facePath, Glyph_Layer &layer) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    return false;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(library);
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, TEXT_PIXELS);
  // A first pass only adds up the widths, because the pen's start depends on the total. FreeType
  // gives advances in 64ths of a pixel, hence the shift by 6.
  int32_t advance = 0;
  for (const char *c = TITLE; *c != '\0'; ++c) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_DEFAULT) == 0) {
      advance += static_cast<int32_t>(face->glyph->advance.x >> 6);
    }
  }
  layer.coverage.assign(static_cast<size_t>(WIDTH) * HEIGHT, 0);
  int32_t penX = (WIDTH - advance) / 2;
  // 120 + 13 = 133: the baseline lies below the middle row, since letters stand on it and rise
  // upwards.
  const int32_t baseline = HEIGHT / 2 + TEXT_PIXELS / 3;
  for (const char *c = TITLE; *c != '\0'; ++c) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_RENDER) != 0) {
      continue;
    }
    const FT_GlyphSlot slot = face->glyph;
    for (uint32_t row = 0; row < slot->bitmap.rows; ++row) {
      for (uint32_t column = 0; column < slot->bitmap.width; ++column) {
        const int32_t x = penX + slot->bitmap_left + static_cast<int32_t>(column);
        // bitmap_top counts upwards from the baseline while picture rows count downwards, so it is
        // subtracted.
        const int32_t y = baseline - slot->bitmap_top + static_cast<int32_t>(row);
        if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) {
          continue;
        }
        uint8_t &cell = layer.coverage[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)];
        // The larger value wins, so where the boxes of two neighbouring glyphs overlap, the empty
        // edge of one does not erase the other. Rows are pitch bytes apart, which may be more than
        // the width.
        cell = std::max(cell, slot->bitmap.buffer[row * static_cast<uint32_t>(slot->bitmap.pitch) + column]);
      }
    }
    penX += static_cast<int32_t>(slot->advance.x >> 6);
  }
  // The face belongs to the library, so it has to go first.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return true;
}

void Video_Paint_Frame(const int32_t frame, const Glyph_Layer &title, std::vector<uint8_t> &rgba) {
  const float shift = BAND_SPEED * static_cast<float>(frame);
  // The name fades in over the first second.
  const float fade = std::min(1.0f, static_cast<float>(frame) / FRAMES_PER_SECOND);
  for (int32_t y = 0; y < HEIGHT; ++y) {
    for (int32_t x = 0; x < WIDTH; ++x) {
      // Pixels with the same x + y share a value, which makes the bands diagonal. One wave spans 2
      // * BAND_WIDTH = 80 pixels, so at 2 pixels a frame the pattern repeats after 40 frames.
      const float band = 0.5f + 0.5f * std::sin((static_cast<float>(x + y) + shift) / BAND_WIDTH * 3.14159265f);
      float red = 20.0f + 40.0f * band;
      float green = 30.0f + 50.0f * band;
      float blue = 60.0f + 90.0f * band;
      // Ink runs from 0 to 1 and mixes backdrop and letter colour. In frame 3 the fade is 3 / 15 =
      // 0.2, so a fully covered pixel is one fifth gold.
      const float ink = fade * static_cast<float>(title.coverage[static_cast<size_t>(y) * WIDTH + x]) / 255.0f;
      // Gold letters.
      red += (179.0f - red) * ink;
      green += (167.0f - green) * ink;
      blue += (91.0f - blue) * ink;
      uint8_t *const pixel = &rgba[(static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4];
      pixel[0] = static_cast<uint8_t>(red);
      pixel[1] = static_cast<uint8_t>(green);
      pixel[2] = static_cast<uint8_t>(blue);
      pixel[3] = 255;
    }
  }
}

int Run_Video(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: qvgen video FACE.ttf OUT.avi\n");
    return 2;
  }
  Glyph_Layer title;
  if (!Render_Title(arguments[0], title)) {
    std::fprintf(stderr, "qvgen video: cannot load the face %s\n", arguments[0].c_str());
    return 1;
  }
  platform::Video_Writer writer;
  if (!writer.Open(arguments[1], WIDTH, HEIGHT, FRAMES_PER_SECOND)) {
    std::fprintf(stderr, "qvgen video: %s: %s\n", arguments[1].c_str(), writer.Error().c_str());
    return 1;
  }
  // One buffer serves all 45 frames; nothing carries over, since each frame writes every pixel.
  std::vector<uint8_t> rgba(static_cast<size_t>(WIDTH) * HEIGHT * 4);
  for (int32_t frame = 0; frame < FRAMES_PER_SECOND * SECONDS; ++frame) {
    Video_Paint_Frame(frame, title, rgba);
    if (!writer.Write_Frame(rgba)) {
      std::fprintf(stderr, "qvgen video: %s\n", writer.Error().c_str());
      return 1;
    }
  }
  if (!writer.Close()) {
    std::fprintf(stderr, "qvgen video: %s\n", writer.Error().c_str());
    return 1;
  }
  return 0;
}

const Qvgen_Command_Registration videoRegistration("video", "video FACE.ttf OUT.avi", Run_Video);

}  // namespace
