#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwGameRenderer.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwProgressBar.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwWidgetFactory.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Input_Script.h"
#include "PelmWindows/TPwCommand.h"
#include "core/Game_file_manager.h"
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Uidemo_Layout.h"
#include "tools/qvtool/Uidemo_Widgets_Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Structures/Bitmap.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// "qvtool uidemo": the widget toolkit on the engine, offscreen or in a
// window, with a screen of both skins' widgets and a window of menus, tabs
// and drop-down lists. An input script plays the
// player's part, one line per pass of the run loop; the run ends with the
// script (after two frames without one), on its quit line, or when the
// window closes, and the last frame is written as PNG.

namespace {

constexpr const char *UIDEMO_USAGE = "uidemo [--data DIR] [--size WxH] [--script FILE] --png OUT";
constexpr const char *FONT = "Fonts\\Proportional\\15\\Proportional - 15.TTF";
constexpr const char *PICTURE = "Interface\\FrontEnd\\front_end_flag.tga";
// Without a script the demo draws this many frames: the first lays the
// screen out, the second shows it settled.
constexpr uint32_t PASSES_WITHOUT_SCRIPT = 2;
// The pass that follows the first frame, which placed the tabs.
constexpr uint32_t SETTLED_PASS = 2;
constexpr int32_t LIST_ROWS = 20;

struct Uidemo_Arguments {
  Demo_Arguments demo;
  std::string script;
};

// --script FILE, then the drawing demos' --size and --png; --png is needed.
bool Parse_Uidemo_Arguments(const std::vector<std::string> &arguments, Uidemo_Arguments &out) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != "--script") {
      rest.push_back(arguments[i]);
    } else if (i + 1 < arguments.size() && !arguments[i + 1].empty()) {
      out.script = arguments[++i];
    } else {
      return false;
    }
  }
  return Parse_Demo_Arguments(rest, out.demo) && !out.demo.png.empty() && out.demo.frames == 0 &&
         out.demo.lossFrame == 0;
}

// What the "Ask" button does: a Yes/No question, its answer printed.
class Ask_Handler {
 public:
  int32_t On_Ask(CPwWidget *) {
    const int32_t result = PwMessageBox(L"Question", L"Do you like the look of the game's own skin?",
                                        PW_MESSAGE_BOX_YES_NO, true);
    std::printf("message box result: %d\n", result);
    std::fflush(stdout);
    return 0;
  }
};

// The demo's two windows: one in the game's skin with passive controls
// and a button that asks a question, one in the default skin with the
// controls that take input.
class Uidemo_Screen {
 public:
  explicit Uidemo_Screen(CPwApplication &application);
  ~Uidemo_Screen();
  Uidemo_Screen(const Uidemo_Screen &) = delete;
  Uidemo_Screen &operator=(const Uidemo_Screen &) = delete;

  // The first frame has been drawn.
  void On_Settled() { widgetsWindow->On_Settled(); }

 private:
  void Build_Game_Window(CPwApplication &application, CPwSkin *gameSkin);
  void Build_Default_Window(CPwApplication &application);

  Ask_Handler asker;
  TPwCommand<Ask_Handler> askCommand{&asker, &Ask_Handler::On_Ask, &asker};
  std::vector<CPwWidget *> widgets;
  // The third window, of the toolkit's menus, tabs and drop-down lists.
  std::unique_ptr<Uidemo_Widgets_Window> widgetsWindow;
};

Uidemo_Screen::Uidemo_Screen(CPwApplication &application) {
  CPwSkin *const gameSkin = CPwSkinManager::Instance().Register<CQuellvaneSkin>();
  application.SetMessageBoxSkin(gameSkin);
  application.SetTooltipSkin(gameSkin);
  Build_Game_Window(application, gameSkin);
  Build_Default_Window(application);
  widgetsWindow = std::make_unique<Uidemo_Widgets_Window>(application, gameSkin);
}

Uidemo_Screen::~Uidemo_Screen() {
  widgetsWindow.reset();
  // Controls first, then their windows: a window does not end its children.
  for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
    (*widget)->Destroy();
  }
}

void Uidemo_Screen::Build_Game_Window(CPwApplication &application, CPwSkin *const gameSkin) {
  CPwWindow *const window = Open_Window(application, new CPwWindow, L"Demo", "Demo", 40, 40, 440, 340);
  widgets.push_back(window);
  CPwLabel *const label = Add_Control(*window, new CPwLabel, 60, 80, 420, 100);
  label->text = L"Widgets in the game's own skin";
  CPwProgressBar *const progress = Add_Control(*window, new CPwProgressBar, 60, 110, 420, 130);
  progress->SetRange(100);
  progress->SetPos(50);
  CPwBitmap *const picture = Add_Control(*window, new CPwBitmap, 60, 145, 260, 265);
  picture->SetImage(PICTURE);
  CPwButton *const ask = Add_Control(*window, new CPwButton, 60, 280, 200, 320);
  ask->SetName("Ask");
  ask->SetText(L"Ask");
  ask->SetTooltipText(L"Opens a question");
  ask->AddCommand(PW_EVENT_CLICK, &askCommand);
  widgets.insert(widgets.end(), {label, progress, picture, ask});
  window->SetSkin(gameSkin, true);
}

void Uidemo_Screen::Build_Default_Window(CPwApplication &application) {
  // Plain controls made by kind, as code that does not name their classes
  // builds them.
  CPwWidgetFactory factory;
  CPwWindow *const window =
      Open_Window(application, factory.CreateWindow(0, "Default skin"), L"Default skin", "Default skin", 480, 40, 760, 340);
  widgets.push_back(window);
  CPwEditBox *const edit = Add_Control(*window, factory.CreateEditBox(1, "Edit"), 500, 80, 740, 102);
  edit->SetText(L"Type here");
  CPwListBox *const list = Add_Control(*window, factory.CreateListBox(2, "List"), 500, 115, 740, 280);
  list->AddColumn(L"Row", 1.0f);
  for (int32_t row = 1; row <= LIST_ROWS; ++row) {
    list->AddRow(L"Row " + std::to_wstring(row), nullptr);
  }
  CPwPushButton *const push = Add_Control(*window, factory.CreatePushButton(3, "Push"), 500, 295, 620, 325);
  push->SetText(L"Push");
  widgets.insert(widgets.end(), {edit, list, push});
}

// Plays the script, or quits after a few passes without one; a failing
// script ends the run.
class Uidemo_Input {
 public:
  Uidemo_Input(platform::Window &window, DirectX_8::Driver &driver, Input_Script *script)
      : window(window), driver(driver), script(script) {}

  void Pass();
  bool Failed() const { return failed; }
  // Runs once, when the first frame has been drawn.
  void Set_On_Settled(std::function<void()> handler) { onSettled = std::move(handler); }

 private:
  void Quit();

  platform::Window &window;
  DirectX_8::Driver &driver;
  Input_Script *script;
  std::function<void()> onSettled;
  uint32_t passes = 0;
  bool quitting = false;
  bool failed = false;
};

void Uidemo_Input::Pass() {
  ++passes;
  if (passes == SETTLED_PASS && onSettled) {
    onSettled();
  }
  if (script == nullptr) {
    if (passes > PASSES_WITHOUT_SCRIPT) {
      Quit();
    }
    return;
  }
  const Input_Script::Pass played = script->Play_Pass(
      [this](const platform::Window_Message &message) { window.Post_Message(message); },
      [this](Bitmap &frame) { return driver.Read_Back_Buffer(frame); });
  if (played == Input_Script::Pass::Failed && !failed) {
    std::fprintf(stderr, "qvtool uidemo: %s\n", script->Error().c_str());
    failed = true;
  }
  if (played == Input_Script::Pass::Failed || played == Input_Script::Pass::Ended) {
    Quit();
  }
}

// Quits as the player closing the window would; once is enough, since
// quitting ends every loop.
void Uidemo_Input::Quit() {
  if (quitting) {
    return;
  }
  quitting = true;
  platform::Window_Message close;
  close.code = platform::Window_Message_Code::Close;
  window.Post_Message(close);
}

// The toolkit on the facade until the input is over; true unless the
// script failed.
bool Run_Toolkit(Game_interface &facade, platform::Window &window, DirectX_8::Driver &driver,
                 Input_Script *script) {
  CPwGameRenderer renderer(facade, &window);
  CPwApplication &application = CPwApplication::Instance();
  application.Init(&renderer);
  application.SetMessageWindow(&window);
  application.SetFont(FONT, false);
  application.SetTooltipFont(FONT);
  application.Set_Message_Box_Font(FONT);
  application.SetMessageBoxTexts(L"OK", L"Cancel", L"Yes", L"No");
  Uidemo_Input input(window, driver, script);
  application.SetInputHook([&input] { input.Pass(); });
  {
    Uidemo_Screen screen(application);
    input.Set_On_Settled([&screen] { screen.On_Settled(); });
    application.Run(true);
    input.Set_On_Settled({});
  }
  application.SetInputHook({});
  application.Destroy();
  CPwSkinManager::Destroy_Instance();
  return !input.Failed();
}

int Run_Uidemo(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Uidemo_Arguments uidemo;
  if (!Take_Data_Option(arguments, data) || !Parse_Uidemo_Arguments(data.rest, uidemo)) {
    std::fprintf(stderr, "usage: qvtool %s\n", UIDEMO_USAGE);
    return 2;
  }
  Input_Script script;
  if (!uidemo.script.empty() && !script.Load(uidemo.script)) {
    std::fprintf(stderr, "qvtool uidemo: %s\n", script.Error().c_str());
    return 1;
  }
  if (!Mount_Data_Option(data, "uidemo")) {
    return 1;
  }
  int status = 1;
  {
    platform::Registry registry;
    Engine_options options(registry);
    Demo_Options(options, uidemo.demo);
    platform::Window window("Quellvane widget demo", uidemo.demo.width, uidemo.demo.height, false);
    if (!window.Is_Valid()) {
      std::fprintf(stderr, "qvtool uidemo: no window: %s\n", window.Error().c_str());
    } else {
      Platform_services services(&window);
      Game_interface facade(options, services, std::make_unique<platform::Gl_Render_System>(window));
      auto *const driver = facade.Set_Display_Mode_From_Options() ? dynamic_cast<DirectX_8::Driver *>(facade.Driver())
                                                                   : nullptr;
      if (driver == nullptr) {
        std::fprintf(stderr, "qvtool uidemo: no display mode could be set\n");
      } else if (Run_Toolkit(facade, window, *driver, uidemo.script.empty() ? nullptr : &script)) {
        if (Write_Demo_Png(*driver, uidemo.demo.png)) {
          status = 0;
        } else {
          std::fprintf(stderr, "qvtool uidemo: \"%s\" could not be written\n", uidemo.demo.png.c_str());
        }
      }
    }
  }
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration uidemoRegistration("uidemo", UIDEMO_USAGE, Run_Uidemo);

}  // namespace
