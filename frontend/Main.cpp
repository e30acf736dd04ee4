#include "Build_Version.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwGameRenderer.h"
#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "platform/Gl_Render_System.h"
#include "platform/Message_Box.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int EXIT_MOUNT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NO_GRAPHICS = 3;

void Print_Version() {
  std::printf("%s %s (build %d)\n", QV_PRODUCT_NAME, QV_VERSION_STRING, QV_BUILD_NUMBER);
}

void Print_Usage() {
  std::printf(
      "usage: quellvane [--data DIR] [--frames N] [--version] [--help]\n"
      "  --data DIR  the folder holding \"data.pmp\" (a pack or a folder), \"saved\" and\n"
      "              \"data_used\"; default: %s\n"
      "  --frames N  end after N frames instead of when the window closes\n",
      QV_DEFAULT_DATA_DIR);
}

// Mounts the data areas; on failure the player is told, as before any window
// exists, and the program ends through main's own return.
bool Mount_Data(const std::string &dataFolder) {
  const Game_file_manager::Mount_Result result = Game_file_manager::Start(Utf8_To_Wide(dataFolder));
  if (result == Game_file_manager::MOUNTED) {
    return true;
  }
  platform::Show_Message_Box(Game_file_manager::MOUNT_FAILURE_CAPTION, Game_file_manager::Mount_Failure_Text(result),
                             platform::Message_Box_Buttons::Ok);
  return false;
}

// The player is told that no display mode could be set, in the texts of
// the language file.
void Report_No_Graphics() {
  CStringTable table;
  table.Load("Languages\\Language");
  const std::string text = Wide_To_Utf8(table.Lookup(L"ERROR_NO_GRAPHICS"));
  const std::string title = Wide_To_Utf8(table.Lookup(L"TITLE_CANNOT_INIT"));
  platform::Show_Message_Box(title, text, platform::Message_Box_Buttons::Ok);
}

bool Parse_Frames(const char *text, uint32_t &frames) {
  const char *const end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, frames);
  return error == std::errc() && last == end;
}

// Frames and window messages until the window closes, or until the given
// number of frames (0: no limit) is drawn.
void Run_Frames(Game_interface &facade, platform::Window &window, const uint32_t frames) {
  for (uint32_t frame = 1; frames == 0 || frame <= frames; ++frame) {
    platform::Window_Message message;
    while (window.Poll_Message(message)) {
      if (message.code == platform::Window_Message_Code::Close) {
        return;
      }
      facade.Handle_Window_Message(message);
    }
    facade.Render_Frame(frame);
  }
}

// Opens the window and the engine, sets the display mode from the options
// and runs frames. EXIT_SUCCESS, or EXIT_NO_GRAPHICS after telling the
// player when no mode can be set.
int Run_Game(const uint32_t frames) {
  Engine_options &options = Engine_options::Instance();
  int status = EXIT_SUCCESS;
  {
    std::string title = std::string(QV_PRODUCT_NAME) + " " + QV_VERSION_STRING;
    platform::Window window(title, options.default_screen_width.Get(), options.default_screen_height.Get(), false);
    Platform_services services(&window);
    std::unique_ptr<platform::Render_System> system;
    if (window.Is_Valid()) {
      system = std::make_unique<platform::Gl_Render_System>(window);
    }
    Game_interface facade(options, services, std::move(system));
    // Game sets load their models through the engine's caches.
    Engine_Game_Set_Services gameSetServices(options.enable_high_quality_animations_v2.Get() != 0, 1);
    gameSetServices.Install();
    gameSetServices.Set_Material_Cache(&facade.Display()->Materials());
    if (facade.Set_Display_Mode_From_Options()) {
      // From here on boxes are the toolkit's own, drawn in the game's
      // frames; its views leave with it, before the engine.
      CPwGameRenderer toolkitRenderer(facade, &window);
      CPwApplication &application = CPwApplication::Instance();
      application.SetMessageWindow(&window);
      application.Init(&toolkitRenderer);
      Run_Frames(facade, window, frames);
      application.Destroy();
    } else {
      // A device that failed inside its own driver has told the player already.
      if (!facade.Display()->Fatal_Device_Error()) {
        Report_No_Graphics();
      }
      status = EXIT_NO_GRAPHICS;
    }
    facade.Shutdown();
  }
  Engine_options::Destroy_Instance();
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  // The toolkit takes over the boxes that core shows (safe-reference
  // violations) from the first moment.
  CPwApplication::Instance();
  std::string dataFolder = QV_DEFAULT_DATA_DIR;
  uint32_t frames = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      Print_Version();
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      Print_Usage();
      return 0;
    }
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      dataFolder = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && Parse_Frames(argv[i + 1], frames)) {
      ++i;
      continue;
    }
    std::fprintf(stderr, "quellvane: unknown option '%s'\n", argv[i]);
    Print_Usage();
    return EXIT_USAGE;
  }
  if (!Mount_Data(dataFolder)) {
    return EXIT_MOUNT_FAILED;
  }
  Print_Version();
  const int status = Run_Game(frames);
  Delete_Game_File_Manager();
  return status;
}
