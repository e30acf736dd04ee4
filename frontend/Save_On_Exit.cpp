#include "frontend/Save_On_Exit.h"

#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "core/Text_Encoding.h"
#include "frontend/CQvApp.h"
#include "interface/Game.h"
#include "platform/Tick_Count.h"
#include "players/Game_World.h"

namespace {

// A save takes a few frames of the clocks; a game that has not answered by
// then will not.
constexpr uint32_t SAVE_WAIT_MS = 20000;

}  // namespace

bool Save_Running_Game(CQvApp &app, const std::string &name, std::string &why) {
  Game *const game = app.GetGameWindow();
  Client *const client = Client::Instance();
  if (game == nullptr || game->World() == nullptr || client == nullptr || Server::Instance() == nullptr ||
      !game->Has_Begun()) {
    why = "no single-player game is running";
    return false;
  }
  Game_World &world = *game->World();
  bool saved = false;
  bool failed = false;
  world.onSaved = [&saved] { saved = true; };
  world.onSaveFailed = [&failed, &why](const std::string &text) {
    failed = true;
    why = text.empty() ? "the server did not say why" : text;
  };
  // The camera's last place goes into the client state.
  game->Record_Camera();
  client->Queue_Save_As(Utf8_To_Wide(name));
  const uint32_t start = platform::GetTickCount();
  while (!saved && !failed && platform::GetTickCount() - start < SAVE_WAIT_MS && app.GetGameWindow() == game) {
    app.OnIdle();
  }
  if (app.GetGameWindow() == game) {
    world.onSaved = nullptr;
    world.onSaveFailed = nullptr;
  }
  if (!saved && !failed) {
    why = "the game did not finish saving";
  }
  return saved;
}
