#include "../PelmWindows/Toolkit_Bench_Engine.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailProfileSelection.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_front_end.h"
#include "core/Text_Encoding.h"
#include "platform/Registry.h"
#include "players/CUserProfileManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace profile_screen_bench {

// One frame of the front end's first screen, the profile selection with a
// list of profiles, drawn through the widget tree on the recording device,
// beside the frame of the same engine and application with nothing shown.

namespace {

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;
constexpr int32_t PROFILES = 12;

std::string File_Name(const std::string &gameName) {
  std::string name = gameName;
  for (char &c : name) {
    if (c == '\\') {
      c = '/';
    }
  }
  return name;
}

// The front end's fonts as TrueType descriptions over one face, the saved
// area holding the profiles, a 640 x 480 recording device and the
// application on it.
struct Front_End_Engine : Toolkit_Bench_Engine {
  Front_End_Engine()
      : Toolkit_Bench_Engine("qv_front_end_bench", SCREEN_WIDTH, SCREEN_HEIGHT, [](const std::filesystem::path &root) {
          const std::filesystem::path data = root / "data.pmp";
          Write_Face(data);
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
        }) {
    application->SetFont(Retail_fonts::proportional_15, false);
    profiles = std::make_unique<CUserProfileManager>(*Game_file_manager::Get());
    profiles->load_all_profiles();
  }
  ~Front_End_Engine() { profiles.reset(); }

  // Not backed by a file: the screen's settings stay in memory.
  platform::Registry store;
  CQvRegistryObj settings{store};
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

}  // namespace profile_screen_bench
