#pragma once

#include "Fake_Renderer.h"
#include "tests/v/Font_Fixture.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwWidget.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"
#include "v/Structures/Sprite.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The fake engine with fonts from the display's font manager and counted
// sprites for the image names a test declares loadable.
class Drawing_Renderer : public Fake_Renderer {
 public:
  explicit Drawing_Renderer(Font_manager &fonts) : fonts(fonts) {}

  Sprite *Load_Sprite(const std::string &fileName) override {
    if (loadable.count(fileName) == 0) {
      return nullptr;
    }
    std::unique_ptr<Sprite> &sprite = sprites[fileName];
    if (sprite == nullptr) {
      sprite = std::make_unique<Sprite>();
    } else {
      ++sprite->reference_count;
    }
    return sprite.get();
  }
  void Free_Sprite(Sprite *&sprite) override {
    --sprite->reference_count;
    sprite = nullptr;
  }
  Font_reference *Load_Font(const std::string &fontName) override { return fonts.Load(fontName); }

  // The references held on the named sprite; 0 once all are given back.
  int32_t References(const std::string &fileName) const {
    const auto found = sprites.find(fileName);
    return found == sprites.end() ? 0 : found->second->reference_count;
  }

  std::set<std::string> loadable;

 private:
  Font_manager &fonts;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
};

// An application of the test's own on the drawing renderer (it replaces
// the process's singleton for the test), with a recording 800 x 600
// display to draw on and a font "A.FONT" whose "A" is 10 pixels wide with
// a space of 2 and lines 8 pixels high.
class Drawing_Fixture : public Font_Fixture {
 protected:
  void SetUp() override {
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    application = &CPwApplication::Instance();
    application->Init(&renderer);
    Write_Band_Sheet("a.tga", {-1, 10, -1}, 8);
    files.Write("A.FONT", "height 8 glyph_gap 0 space_size 2 source_file a.tga first_glyph 65");
  }
  void TearDown() override {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      (*it)->Destroy();
    }
    application->Destroy();
  }
  // A visible widget of the class at pixels (l, t)-(r, b) on the
  // application.
  template <class W>
  W *Make(float l, float t, float r, float b) {
    W *const w = new W;
    made.push_back(w);
    application->AddChild(w);
    w->SetRectValues(l / 800.0f, t / 600.0f, r / 800.0f, b / 600.0f);
    w->Show(true);
    return w;
  }
  // Runs the drawing in one frame of a full-screen view.
  template <typename Draw>
  void Run(Draw draw) {
    Draw_context context([](Draw_context &self, void *user) { (*static_cast<Draw *>(user))(self); }, &draw);
    context.Run(1, view, state, display);
  }

  Font_manager fonts{display};
  Drawing_Renderer renderer{fonts};
  CPwApplication *application = nullptr;
  std::vector<CPwWidget *> made;
  Screen_rect view = Screen_rect::Full_Screen();
  Draw_state state;
};
