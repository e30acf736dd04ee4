#pragma once

#include "../v/Recording_Engine.h"
#include "bench/Bench_Temp_Folder.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/CPwSkinManager.h"
#include "core/Game_file_manager.h"
#include "platform/Recording_Log.h"
#include "platform/Render_Device.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>


// The engine as the toolkit sees it, on the recording device: fonts of the
// bench's own data folder, a cursor the bench moves, no views of its own
// (the bench draws the tree itself, as a view's callback would).
class Bench_Renderer : public CPwRenderer {
 public:
  Bench_Renderer(Font_manager &fonts, const int32_t width, const int32_t height)
      : fonts(fonts), width(width), height(height) {}

  int32_t Screen_Width() const override { return width; }
  int32_t Screen_Height() const override { return height; }
  void Render_Frame(uint32_t) override {}
  bool Get_Cursor_Position(float &x, float &y) const override {
    x = cursorX;
    y = cursorY;
    return true;
  }
  Sprite *Get_Cursor_Sprite() const override { return nullptr; }
  void Set_Cursor_Sprite(Sprite *) override {}
  Sprite *Load_Sprite(const std::string &) override { return nullptr; }
  void Free_Sprite(Sprite *&sprite) override { sprite = nullptr; }
  Font_reference *Load_Font(const std::string &fontName) override { return fonts.Load(fontName); }
  std::unique_ptr<View> Create_View(Draw_context::Callback, void *, bool) override {
    return std::make_unique<View>();
  }

  float cursorX = 0.0f;
  float cursorY = 0.0f;

 private:
  Font_manager &fonts;
  int32_t width;
  int32_t height;
};

// A data folder of the bench's own, filled by the bench and removed with
// it; a recording device of the given size; fonts and an application
// object on it.
struct Toolkit_Bench_Engine {
  static void Write(const std::filesystem::path &path, const std::string &bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A TrueType face the fonts of the data folder can name.
  static void Write_Face(const std::filesystem::path &data) {
    std::ifstream face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    Write(data / "DejaVuSans.ttf", std::string(std::istreambuf_iterator<char>(face), {}));
  }

  Toolkit_Bench_Engine(const std::string &folder, const uint32_t width, const uint32_t height,
                       const std::function<void(const std::filesystem::path &root)> &fill)
      : temp(folder.c_str()) {
    if (temp.Is_Made()) {
      fill(temp.Path());
      Game_file_manager::Start(temp.Path().wstring());
    }
    engine = std::make_unique<Recording_Engine>(width, height);
    fonts = std::make_unique<Font_manager>(*engine->display);
    renderer = std::make_unique<Bench_Renderer>(*fonts, static_cast<int32_t>(width), static_cast<int32_t>(height));
    application = new CPwApplication;
    application->Init(renderer.get());
  }
  ~Toolkit_Bench_Engine() {
    application->Destroy();
    CPwSkinManager::Destroy_Instance();
    renderer.reset();
    fonts.reset();
    engine.reset();
    Delete_Game_File_Manager();
  }
  Toolkit_Bench_Engine(const Toolkit_Bench_Engine &) = delete;
  Toolkit_Bench_Engine &operator=(const Toolkit_Bench_Engine &) = delete;

  // Runs the drawing as the frame's view would, then forgets the calls the
  // device recorded and returns their number; draws counts the draws among
  // them.
  size_t Draw_Frame(Draw_context &context) {
    Draw_state text;
    engine->driver->begin_frame();
    context.Run(0, Screen_rect::Full_Screen(), text, *engine->display);
    platform::Recording_Log &log = engine->system->Log();
    const size_t calls = log.Calls().size();
    draws = log.Count("Draw_Primitive_Up") + log.Count("Draw_Indexed_Primitive");
    log.Clear();
    return calls;
  }

  // The primitives of one frame, gathered by kind (list type and vertex
  // format) in the order the frame drew them.
  struct Gathered_primitives {
    platform::Primitive_Type type;
    uint32_t fvf;
    uint32_t stride;
    uint32_t count;
    std::vector<uint8_t> vertices;
  };
  std::vector<Gathered_primitives> Gather_Frame(Draw_context &context) {
    Draw_state text;
    engine->driver->begin_frame();
    context.Run(0, Screen_rect::Full_Screen(), text, *engine->display);
    std::vector<Gathered_primitives> kinds;
    for (const platform::Recorded_Call *draw : engine->system->Log().Find("Draw_Primitive_Up")) {
      const auto type = static_cast<platform::Primitive_Type>(draw->args[0]);
      auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Gathered_primitives &k) {
        return k.type == type && k.fvf == draw->args[3];
      });
      if (kind == kinds.end()) {
        kinds.push_back({type, draw->args[3], draw->args[2], 0, {}});
        kind = kinds.end() - 1;
      }
      kind->count += draw->args[1];
      kind->vertices.insert(kind->vertices.end(), draw->data.begin(), draw->data.end());
    }
    engine->system->Log().Clear();
    return kinds;
  }

  size_t draws = 0;

  Bench_Temp_Folder temp;
  std::unique_ptr<Recording_Engine> engine;
  std::unique_ptr<Font_manager> fonts;
  std::unique_ptr<Bench_Renderer> renderer;
  CPwApplication *application = nullptr;
};
