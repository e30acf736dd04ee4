#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailProfileSelection.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_front_end.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/CPwSkinManager.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "platform/Registry.h"
#include "players/CUserProfileManager.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Rasteriser/DirectX_8/System_services.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

// One frame of the front end's first screen, the profile selection with a
// list of profiles, drawn through the widget tree on the recording device,
// beside the frame of the same engine and application with nothing shown.

namespace {

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;
constexpr int32_t PROFILES = 12;

class Still_services : public System_services {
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

void Write(const std::filesystem::path &path, const std::string &bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string File_Name(const std::string &gameName) {
  std::string name = gameName;
  for (char &c : name) {
    if (c == '\\') {
      c = '/';
    }
  }
  return name;
}

class Bench_Renderer : public CPwRenderer {
 public:
  explicit Bench_Renderer(Font_manager &fonts) : fonts(fonts) {}

  int32_t Screen_Width() const override { return SCREEN_WIDTH; }
  int32_t Screen_Height() const override { return SCREEN_HEIGHT; }
  void Render_Frame(uint32_t) override {}
  bool Get_Cursor_Position(float &x, float &y) const override {
    x = 0.0f;
    y = 0.0f;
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

 private:
  Font_manager &fonts;
};

// The front end's fonts as TrueType descriptions over one face, the saved
// area holding the profiles, a 640 x 480 recording device and the
// application on it.
struct Front_End_Engine {
  Front_End_Engine() {
    root = std::filesystem::temp_directory_path() / ("qv_front_end_bench_" + std::to_string(::getpid()));
    const std::filesystem::path data = root / "data.pmp";
    std::ifstream face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    Write(data / "DejaVuSans.ttf", std::string(std::istreambuf_iterator<char>(face), {}));
    for (const char *font : {Retail_fonts::morpheus_15, Retail_fonts::morpheus_20, Retail_fonts::morpheus_30,
                             Retail_fonts::morpheus_40, Retail_fonts::morpheus_50, Retail_fonts::morpheus_61,
                             Retail_fonts::proportional_15, Retail_fonts::proportional_20}) {
      Write(data / File_Name(font), "glyph_width 0 glyph_height 14 locale ANSI typeface DejaVuSans.ttf");
    }
    for (int32_t i = 0; i < PROFILES; ++i) {
      const std::wstring name = L"Player " + std::to_wstring(i + 1);
      Write(root / "saved" / "Users" / (Wide_To_Utf8(name) + ".usr"),
            "\xFF\xFE" + Wide_To_Utf16le_Bytes(L"User Name \"" + name + L"\" End_User"));
    }
    Game_file_manager::Start(root.wstring());
    auto owned = std::make_unique<platform::Recording_System>();
    system = owned.get();
    display = std::make_unique<Display_system>(options, services, std::move(owned));
    DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
    auto made = DirectX_8::Driver::Create_Windowed(*display, *system, platform::Device_Type::Hal, SCREEN_WIDTH,
                                                   SCREEN_HEIGHT, outcome);
    driver = made.get();
    display->Install_Driver(std::move(made));
    fonts = std::make_unique<Font_manager>(*display);
    renderer = std::make_unique<Bench_Renderer>(*fonts);
    application = new CPwApplication;
    application->Init(renderer.get());
    application->SetFont(Retail_fonts::proportional_15, false);
    profiles = std::make_unique<CUserProfileManager>(*Game_file_manager::Get());
    profiles->load_all_profiles();
  }
  ~Front_End_Engine() {
    application->Destroy();
    CPwSkinManager::Destroy_Instance();
    profiles.reset();
    renderer.reset();
    fonts.reset();
    display.reset();
    Delete_Game_File_Manager();
    std::filesystem::remove_all(root);
  }

  // Runs the drawing as the frame's view would, then forgets the calls the
  // device recorded and returns their number.
  size_t Draw_Frame(Draw_context &context) {
    Draw_state text;
    driver->begin_frame();
    context.Run(0, Screen_rect::Full_Screen(), text, *display);
    const size_t calls = system->Log().Calls().size();
    system->Log().Clear();
    return calls;
  }

  std::filesystem::path root;
  platform::Registry registry;
  Engine_options options{registry};
  // Not backed by a file: the screen's settings stay in memory.
  platform::Registry store;
  CQvRegistryObj settings{store};
  Still_services services;
  platform::Recording_System *system = nullptr;
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
  std::unique_ptr<Font_manager> fonts;
  std::unique_ptr<Bench_Renderer> renderer;
  CPwApplication *application = nullptr;
  std::unique_ptr<CUserProfileManager> profiles;
};

// The front end without the engine (no flag) over the whole screen, with
// the profile selection on top of its menu stack.
class Profile_Screen {
 public:
  explicit Profile_Screen(Front_End_Engine &engine) {
    frontEnd = new Retail_front_end;
    engine.application->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    selection = new CRetailProfileSelection(frontEnd, &engine.settings, engine.profiles.get());
    selection->Show(false);
    frontEnd->AddChild(selection);
    front_end_push_menu(*frontEnd, selection);
  }
  ~Profile_Screen() {
    selection->Destroy();
    frontEnd->Destroy();
  }
  Profile_Screen(const Profile_Screen &) = delete;
  Profile_Screen &operator=(const Profile_Screen &) = delete;

 private:
  Retail_front_end *frontEnd = nullptr;
  CRetailProfileSelection *selection = nullptr;
};

void BM_Profile_Screen_Frame(benchmark::State &state) {
  Front_End_Engine engine;
  const Profile_Screen screen(engine);
  Draw_context context(CPwApplication::DrawWidgetTree, engine.application);
  size_t calls = 0;
  for (auto _ : state) {
    calls = engine.Draw_Frame(context);
  }
  state.counters["device_calls"] = static_cast<double>(calls);
  state.SetItemsProcessed(state.iterations());
}

void BM_Empty_Frame(benchmark::State &state) {
  Front_End_Engine engine;
  Draw_context context(CPwApplication::DrawWidgetTree, engine.application);
  size_t calls = 0;
  for (auto _ : state) {
    calls = engine.Draw_Frame(context);
  }
  state.counters["device_calls"] = static_cast<double>(calls);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Profile_Screen_Frame);
BENCHMARK(BM_Empty_Frame);
