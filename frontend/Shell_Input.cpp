#include "frontend/Shell_Input.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/Input_Script.h"
#include "PelmWindows/Widget_Finder.h"
#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "frontend/CLobbyMsgList.h"
#include "frontend/Termination_Signal.h"
#include "interface/CGameTextWindow.h"
#include "interface/Game.h"
#include "platform/Tick_Count.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Png_File.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// The running game's clock as the unit report reads it: a host's or a
// single player's server, else a guest's client.
bool Game_Clock_Milliseconds(uint32_t &milliseconds) {
  if (const Server *const server = Server::Instance(); server != nullptr && server->Is_Running()) {
    milliseconds = Time_Manager::Server_Clock().Current_Milliseconds();
    return true;
  }
  if (const Client *const client = Client::Instance(); client != nullptr && client->Is_Running()) {
    milliseconds = client->Current_Time();
    return true;
  }
  return false;
}

}  // namespace

Shell_Input::Shell_Input(platform::Window &window_, DirectX_8::Driver *driver_, Input_Script *script_)
    : window(window_), driver(driver_), script(script_) {
  if (script != nullptr) {
    script->Set_Game_Clock(&Game_Clock_Milliseconds);
    script->Set_Game_Presence([] { return Game::Instance() != nullptr; });
  }
}

void Shell_Input::Set_Screenshot(const std::string &file, const uint32_t afterMs) {
  screenshotFile = file;
  screenshotAfterMs = afterMs;
}

void Shell_Input::Front_End_Starts() {
  frontEnd = true;
  frontEndTick = platform::GetTickCount();
  frontEndPasses = 0;
}

void Shell_Input::Pass() {
  ++passes;
  if (passes == 1) {
    clockTick = platform::GetTickCount();
    clockPasses = passes;
  }
  if (frontEnd) {
    ++frontEndPasses;
  }
  // The front end's first pass has drawn nothing yet.
  if (!screenshotFile.empty() && !screenshotTaken && frontEndPasses > 1 &&
      platform::GetTickCount() - frontEndTick >= screenshotAfterMs) {
    Take_Screenshot();
  }
  if (Termination_Signalled()) {
    Close_Window();
  }
  if (script != nullptr) {
    Play_Script();
  } else if (!screenshotFile.empty() && screenshotTaken) {
    Close_Window();
  }
  if (frameLimit != 0 && passes > frameLimit && !closing) {
    Report_Frame_Rate();
    Close_Window();
  }
}

void Shell_Input::Restart_Frame_Clock() {
  clockTick = platform::GetTickCount();
  clockPasses = passes;
}

// The clock starts at the first pass or the game's beginning, so the frames
// counted are the ones drawn after it.
void Shell_Input::Report_Frame_Rate() const {
  const uint32_t elapsedMs = platform::GetTickCount() - clockTick;
  const uint32_t frames = passes - clockPasses;
  const double perSecond = elapsedMs == 0 ? 0.0 : 1000.0 * static_cast<double>(frames) / elapsedMs;
  std::printf("frames %u in %u ms: %.1f frames per second\n", frames, elapsedMs, perSecond);
  std::fflush(stdout);
}

namespace {

// A lobby's chat lines are its rows: a line is found by its text alone or
// as shown after its sender's name.
bool Find_Chat_Line(CPwWidget &widget, const std::wstring_view text, Widget_Finder::Place &place) {
  auto *const chat = dynamic_cast<CLobbyMsgList *>(&widget);
  if (chat == nullptr) {
    return false;
  }
  for (const CLobbyMsgList::Message &message : chat->Get_Messages()) {
    if (Widget_Finder::Same_Text(message.text, text) || Widget_Finder::Same_Text(message.prefix + message.text, text)) {
      place = Widget_Finder::Place{};
      place.widget = chat;
      chat->GetScreenRect(place.left, place.top, place.right, place.bottom);
      return true;
    }
  }
  return false;
}

// The running game's message lines ("Game speed: fast") and the words over
// a paused game are rows of its window.
bool Find_Message_Line(CPwWidget &widget, const std::wstring_view text, Widget_Finder::Place &place) {
  auto *const game = dynamic_cast<Game *>(&widget);
  if (game == nullptr) {
    return false;
  }
  const std::wstring paused = game->Paused_Text();
  bool found = !paused.empty() && Widget_Finder::Same_Text(paused, text);
  for (const Game::Message_Line &line : game->Message_Lines()) {
    found = found || Widget_Finder::Same_Text(line.text, text);
  }
  if (found) {
    place = Widget_Finder::Place{};
    place.widget = game;
    game->GetScreenRect(place.left, place.top, place.right, place.bottom);
  }
  return found;
}

// The lines of a game text window's shown page ("Victory!") are rows of
// the window.
bool Find_Page_Line(CPwWidget &widget, const std::wstring_view text, Widget_Finder::Place &place) {
  auto *const window = dynamic_cast<CGameTextWindow *>(&widget);
  if (window == nullptr || window->Current_Page() >= window->Pages().size()) {
    return false;
  }
  for (const CGameTextWindow::Line &line : window->Pages()[window->Current_Page()].lines) {
    if (Widget_Finder::Same_Text(line.text, text)) {
      place = Widget_Finder::Place{};
      place.widget = window;
      window->GetScreenRect(place.left, place.top, place.right, place.bottom);
      return true;
    }
  }
  return false;
}

// The tooltip beside the pointer reads as a row of the widget it belongs
// to: over the world, the command a right click there would give.
bool Find_Tooltip(CPwWidget &widget, const std::wstring_view text, Widget_Finder::Place &place) {
  if (&widget != CPwApplication::Instance().GetHovered()) {
    return false;
  }
  const std::wstring *const tooltip = widget.GetTooltipText();
  if (tooltip == nullptr || !Widget_Finder::Same_Text(*tooltip, text)) {
    return false;
  }
  place = Widget_Finder::Place{};
  place.widget = &widget;
  widget.GetScreenRect(place.left, place.top, place.right, place.bottom);
  return true;
}

}  // namespace

// Texts are looked for on the screen the player sees: the application's
// widgets as the last pass left them.
bool Shell_Input::Find_Text(const std::wstring &text, Input_Script::Text_Place &place) {
  if (!CPwApplication::Exists()) {
    return false;
  }
  Widget_Finder::Place found;
  if (!Widget_Finder(CPwApplication::Instance(), {&Find_Chat_Line, &Find_Message_Line, &Find_Page_Line, &Find_Tooltip}).Find(text, found)) {
    return false;
  }
  place.left = static_cast<int32_t>(found.left);
  place.top = static_cast<int32_t>(found.top);
  place.right = static_cast<int32_t>(found.right);
  place.bottom = static_cast<int32_t>(found.bottom);
  return true;
}

void Shell_Input::Play_Script() {
  const Input_Script::Pass played = script->Play_Pass(
      [this](const platform::Window_Message &message) { window.Post_Message(message); },
      [this](Bitmap &frame) { return driver != nullptr && driver->Read_Back_Buffer(frame); }, &Find_Text);
  if (played == Input_Script::Pass::Failed && !failed) {
    std::fprintf(stderr, "script: %s\n", script->Error().c_str());
    std::fflush(stderr);
    failed = true;
  }
  if (played == Input_Script::Pass::Failed || played == Input_Script::Pass::Ended) {
    Close_Window();
  }
  Pace_Waiting_Pass();
}

// Drawing as fast as the machine goes while the script only waits would
// take the processor from the game's server and from any other program on
// the machine (a network peer, another run) and change nothing it waits for.
void Shell_Input::Pace_Waiting_Pass() {
  if (!script->Waiting()) {
    waitingPaced = false;
    return;
  }
  const uint32_t sinceMs = platform::GetTickCount() - waitingPassTick;
  if (waitingPaced && sinceMs < WAITING_PASS_MS) {
    std::this_thread::sleep_for(std::chrono::milliseconds(WAITING_PASS_MS - sinceMs));
  }
  waitingPaced = true;
  waitingPassTick = platform::GetTickCount();
}

void Shell_Input::Take_Screenshot() {
  screenshotTaken = true;
  Bitmap frame;
  if (driver == nullptr || !driver->Read_Back_Buffer(frame) || !Png_File::Save(frame, screenshotFile)) {
    std::fprintf(stderr, "quellvane: the screenshot \"%s\" could not be written\n", screenshotFile.c_str());
    failed = true;
  }
}

// As the player closing the window would; once is enough.
void Shell_Input::Close_Window() {
  if (closing) {
    return;
  }
  closing = true;
  platform::Window_Message close;
  close.code = platform::Window_Message_Code::Close;
  window.Post_Message(close);
}
