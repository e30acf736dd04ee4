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
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Structures/Bitmap.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// "qvtool uidemo": the widget toolkit on the engine, offscreen or in a
// window, with a screen of both skins' widgets. An input script plays the
// player's part, one line per pass of the run loop; the run ends with the
// script (after two frames without one), on its quit line, or when the
// window closes, and the last frame is written as PNG.

namespace {

constexpr const char *USAGE = "uidemo [--data DIR] [--size WxH] [--script FILE] --png OUT";
constexpr const char *FONT = "Fonts\\Proportional\\15\\Proportional - 15.TTF";
constexpr const char *PICTURE = "Interface\\FrontEnd\\front_end_flag.tga";
// Without a script the demo draws this many frames: the first lays the
// screen out, the second shows it settled.
constexpr uint32_t PASSES_WITHOUT_SCRIPT = 2;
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

// Places the widget over the screen pixels (left, top)-(right, bottom),
// counted from its parent's top-left corner, which is already laid out.
void Place(CPwWidget &widget, const int32_t left, const int32_t top, const int32_t right, const int32_t bottom) {
  float parentLeft = 0.0f;
  float parentTop = 0.0f;
  float parentRight = 0.0f;
  float parentBottom = 0.0f;
  if (widget.GetParent() != nullptr) {
    widget.GetParent()->GetScreenRect(parentLeft, parentTop, parentRight, parentBottom);
  }
  const int32_t x = static_cast<int32_t>(parentLeft);
  const int32_t y = static_cast<int32_t>(parentTop);
  widget.SetLeft(left - x, CPwWidget::EDGE_FROM_NEAR);
  widget.SetTop(top - y, CPwWidget::EDGE_FROM_NEAR);
  widget.SetRight(right - x, CPwWidget::EDGE_FROM_NEAR);
  widget.SetBottom(bottom - y, CPwWidget::EDGE_FROM_NEAR);
}

// A titled window over the screen pixels, shown, on the application. Its
// edges are fractions of the screen, as dragging moves them.
CPwWindow *Open_Window(CPwApplication &application, const std::wstring &title, const std::string &name,
                       const int32_t left, const int32_t top, const int32_t right, const int32_t bottom) {
  CPwWindow *const window = new CPwWindow;
  window->SetName(name);
  window->SetTitle(title);
  application.AddChild(window);
  const float w = static_cast<float>(application.GetScreenWidth());
  const float h = static_cast<float>(application.GetScreenHeight());
  window->SetRectValues(static_cast<float>(left) / w, static_cast<float>(top) / h, static_cast<float>(right) / w,
                        static_cast<float>(bottom) / h);
  window->Show(true);
  return window;
}

// Adds a control to the window's client area over the screen pixels.
template <class Control>
Control *Add_Control(CPwWindow &window, Control *control, const int32_t left, const int32_t top,
                     const int32_t right, const int32_t bottom) {
  window.AddChild(control);
  Place(*control, left, top, right, bottom);
  control->Show(true);
  return control;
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

 private:
  void Build_Game_Window(CPwApplication &application, CPwSkin *gameSkin);
  void Build_Default_Window(CPwApplication &application);

  Ask_Handler asker;
  TPwCommand<Ask_Handler> askCommand{&asker, &Ask_Handler::On_Ask, &asker};
  std::vector<CPwWidget *> widgets;
};

Uidemo_Screen::Uidemo_Screen(CPwApplication &application) {
  CPwSkin *const gameSkin = CPwSkinManager::Instance().Register<CQuellvaneSkin>();
  application.SetMessageBoxSkin(gameSkin);
  application.SetTooltipSkin(gameSkin);
  Build_Game_Window(application, gameSkin);
  Build_Default_Window(application);
}

Uidemo_Screen::~Uidemo_Screen() {
  // Controls first, then their windows: a window does not end its children.
  for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
    (*widget)->Destroy();
  }
}

void Uidemo_Screen::Build_Game_Window(CPwApplication &application, CPwSkin *const gameSkin) {
  CPwWindow *const window = Open_Window(application, L"Demo", "Demo", 40, 40, 440, 340);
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
  CPwWindow *const window = Open_Window(application, L"Default skin", "Default skin", 480, 40, 760, 340);
  widgets.push_back(window);
  CPwEditBox *const edit = Add_Control(*window, new CPwEditBox, 500, 80, 740, 102);
  edit->SetText(L"Type here");
  CPwListBox *const list = Add_Control(*window, new CPwListBox, 500, 115, 740, 280);
  list->AddColumn(L"Row", 1.0f);
  for (int32_t row = 1; row <= LIST_ROWS; ++row) {
    list->AddRow(L"Row " + std::to_wstring(row), nullptr);
  }
  CPwPushButton *const push = Add_Control(*window, new CPwPushButton, 500, 295, 620, 325);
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

 private:
  void Quit();

  platform::Window &window;
  DirectX_8::Driver &driver;
  Input_Script *script;
  uint32_t passes = 0;
  bool quitting = false;
  bool failed = false;
};

void Uidemo_Input::Pass() {
  ++passes;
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
    application.Run(true);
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
    std::fprintf(stderr, "usage: qvtool %s\n", USAGE);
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

const Qvtool_Command_Registration registration("uidemo", USAGE, Run_Uidemo);

}  // namespace
