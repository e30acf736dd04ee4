#pragma once

#include "Fake_Renderer.h"
#include "tests/v/Font_Fixture.h"

#include "PelmWindows/CPwApplication.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"
#include "v/Structures/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A renderer that serves the test's fonts and images by name and shows
// the cursor image the test sets.
class Skin_Renderer : public Fake_Renderer {
 public:
  Font_reference *Load_Font(const std::string &name) override {
    const auto found = fonts.find(name);
    return found != fonts.end() ? found->second : nullptr;
  }
  Sprite *Get_Cursor_Sprite() const override { return cursor; }
  Sprite *Load_Sprite(const std::string &name) override {
    const auto found = sprites.find(name);
    return found != sprites.end() ? found->second : nullptr;
  }

  std::map<std::string, Font_reference *> fonts;
  std::map<std::string, Sprite *> sprites;
  Sprite *cursor = nullptr;
};

// An image of the given size whose quads carry a material of its own, so
// that a test can tell which image was drawn.
struct Test_Image {
  Test_Image(uint32_t width, uint32_t height) {
    piece.page_width = width;
    piece.page_height = height;
    piece.right = static_cast<float>(width);
    piece.bottom = static_cast<float>(height);
    piece.material = &material;
    image.width = width;
    image.height = height;
    image.first_piece = &piece;
    sprite.image = &image;
  }
  Test_Image(const Test_Image &) = delete;
  Test_Image &operator=(const Test_Image &) = delete;

  Plain_material material;
  Sprite_piece piece;
  Sprite_image image;
  Sprite sprite;
};

// A filled rectangle as Fill_Rect draws it (two triangles), in the colour
// of its top-left corner.
struct Recorded_Fill {
  float l, t, r, b;
  uint32_t argb;
};

// Skins draw through a real drawing context on the 800 x 600 recording
// driver, and read the program's application, which is this test's own on
// a renderer serving one font: "TEST.FONT", whose glyphs '!' to 'z' are
// each 10 pixels wide and 8 high.
class Skin_Test : public Font_Fixture {
 protected:
  static constexpr float GLYPH_WIDTH = 10.0f;
  static constexpr float GLYPH_HEIGHT = 8.0f;

  struct Recorded_Line {
    float x0, y0, x1, y1;
  };

  void SetUp() override {
    // The skins read the program's application: this test's takes its place.
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    application = new CPwApplication;
    application->Init(&renderer);
    std::vector<int> runs;
    for (char c = '!'; c <= 'z'; ++c) {
      runs.push_back(-1);
      runs.push_back(static_cast<int>(GLYPH_WIDTH));
    }
    runs.push_back(-1);
    Write_Band_Sheet("glyphs.tga", runs, static_cast<uint32_t>(GLYPH_HEIGHT));
    files.Write("TEST.FONT", "height 8 glyph_gap 0 space_size 10 source_file glyphs.tga first_glyph 33");
    font = fonts.Load("TEST.FONT");
    ASSERT_NE(nullptr, font);
    renderer.fonts["TEST.FONT"] = font;
    application->SetFont("TEST.FONT", false);
    application->SetTooltipFont("TEST.FONT");
  }
  void TearDown() override {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      (*it)->Destroy();
    }
    application->Destroy();
  }

  // A visible widget of the class at pixels (l, t)-(r, b), a child of the
  // parent (the application when null).
  template <class W>
  W *Make(float l, float t, float r, float b, CPwWidget *parent = nullptr) {
    W *const w = new W;
    made.push_back(w);
    (parent != nullptr ? parent : application)->AddChild(w);
    w->SetRectValues(l / 800.0f, t / 600.0f, r / 800.0f, b / 600.0f);
    w->Show(true);
    return w;
  }
  // A widget whose parent window the test did not add (no layout through
  // a client window): placed on the whole screen's fractions.
  template <class W>
  W *Make_Free(float l, float t, float r, float b) {
    W *const w = new W;
    made.push_back(w);
    w->SetRectValues(l / 800.0f, t / 600.0f, r / 800.0f, b / 600.0f);
    w->Show(true);
    return w;
  }

  // Runs the drawing inside a frame and keeps what it drew.
  template <typename Draw>
  void Run(Draw draw) {
    driver->lines.clear();
    driver->triangles.clear();
    driver->quads.clear();
    Draw_context context([](Draw_context &self, void *user) { (*static_cast<Draw *>(user))(self); }, &draw);
    context.Run(1, view, state, display);
  }

  void Cursor(float x, float y) {
    renderer.cursorX = x;
    renderer.cursorY = y;
  }

  std::vector<Recorded_Fill> Fills() const {
    std::vector<Recorded_Fill> fills;
    const auto &t = driver->triangles;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      const auto &first = t[i];
      const auto &second = t[i + 1];
      if (second.a.x == first.b.x && second.a.y == first.c.y && second.b == first.c && second.c == first.b &&
          first.a.y == first.b.y && first.a.x == first.c.x) {
        fills.push_back({first.a.x, first.a.y, first.b.x, first.c.y, first.colourA.argb});
        ++i;
      }
    }
    return fills;
  }
  // Rectangles the default skin draws from unrounded screen fractions.
  static bool Near(const std::vector<float> &expected, const std::vector<float> &actual) {
    if (expected.size() != actual.size()) {
      return false;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
      if (std::abs(expected[i] - actual[i]) > 0.01f) {
        return false;
      }
    }
    return true;
  }
  // The lines of one colour.
  std::vector<Recorded_Line> Lines_Of(uint32_t argb) const {
    std::vector<Recorded_Line> found;
    for (const auto &line : driver->lines) {
      if (line.fromColour.argb == argb) {
        found.push_back({line.from.x, line.from.y, line.to.x, line.to.y});
      }
    }
    return found;
  }
  bool Has_Line(uint32_t argb, float x0, float y0, float x1, float y1) const {
    const std::vector<Recorded_Line> lines = Lines_Of(argb);
    return std::any_of(lines.begin(), lines.end(), [&](const Recorded_Line &l) {
      return l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1;
    });
  }
  // Glyph quads of one colour, in the order drawn (images are drawn in
  // white with alpha 0, which no text uses).
  std::vector<Recorded_Fill> Glyphs_Of(uint32_t argb) const {
    std::vector<Recorded_Fill> glyphs;
    for (const auto &quad : driver->quads) {
      if (quad.colour.argb == argb) {
        glyphs.push_back({quad.area.x0, quad.area.y0, quad.area.x1, quad.area.y1, quad.colour.argb});
      }
    }
    return glyphs;
  }
  // The quads of a test image.
  size_t Image_Quads(const Test_Image &image) const {
    return static_cast<size_t>(std::count_if(driver->quads.begin(), driver->quads.end(),
                                             [&](const auto &quad) { return quad.material == &image.material; }));
  }

  Skin_Renderer renderer;
  CPwApplication *application = nullptr;
  std::vector<CPwWidget *> made;
  Screen_rect view = Screen_rect::Full_Screen();
  Draw_state state;
  Font_manager fonts{display};
  Font_reference *font = nullptr;
};
