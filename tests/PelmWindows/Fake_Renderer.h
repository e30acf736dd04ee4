#pragma once

#include "PelmWindows/CPwRenderer.h"
#include "platform/Window.h"
#include "v/Structures/Sprite.h"

#include <functional>
#include <string>
#include <vector>

// The engine facade as the toolkit sees it, without an engine: a screen
// size, a cursor the test moves, and frames that only count (and run a
// hook, so a test can act from inside a loop).
class Fake_Renderer : public CPwRenderer {
 public:
  struct Fake_View : View {
    Draw_context::Callback callback;
    void *argument;
    bool overlay;
  };

  int32_t Screen_Width() const override { return width; }
  int32_t Screen_Height() const override { return height; }
  void Render_Frame(uint32_t) override {
    ++frames;
    if (onFrame) {
      onFrame(frames);
    }
  }
  bool Get_Cursor_Position(float &x, float &y) const override {
    int32_t windowX = 0;
    int32_t windowY = 0;
    if (window != nullptr && window->Cursor_Position(windowX, windowY)) {
      x = static_cast<float>(windowX);
      y = static_cast<float>(windowY);
      return true;
    }
    x = cursorX;
    y = cursorY;
    return true;
  }
  Sprite *Get_Cursor_Sprite() const override { return nullptr; }
  void Set_Cursor_Sprite(Sprite *cursor) override { cursorSet = cursor; }
  // Names starting "missing" do not load; the rest share one image-less sprite.
  Sprite *Load_Sprite(const std::string &name) override {
    return name.rfind("missing", 0) == 0 ? nullptr : &sprite;
  }
  void Free_Sprite(Sprite *&sprite) override { sprite = nullptr; }
  Font_reference *Load_Font(const std::string &) override { return nullptr; }
  std::unique_ptr<View> Create_View(Draw_context::Callback callback, void *argument, bool overlay) override {
    auto view = std::make_unique<Fake_View>();
    view->callback = callback;
    view->argument = argument;
    view->overlay = overlay;
    views.push_back(view.get());
    return view;
  }
  void Handle_Window_Message(const platform::Window_Message &message) override {
    engineMessages.push_back(message.code);
  }

  int32_t width = 800;
  int32_t height = 600;
  float cursorX = 0.0f;
  float cursorY = 0.0f;
  uint32_t frames = 0;
  std::function<void(uint32_t frame)> onFrame;
  std::vector<Fake_View *> views;
  Sprite sprite;
  // The last cursor asked for.
  Sprite *cursorSet = nullptr;
  // When set, the cursor is the window's (borrowed).
  platform::Window *window = nullptr;
  std::vector<platform::Window_Message_Code> engineMessages;
};

// The process's application, initialised once on one fake renderer that
// lives as long as the process.
class CPwApplication;
CPwApplication &Test_Application();
Fake_Renderer &Test_Renderer();
