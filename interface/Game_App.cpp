/*
 * Keeps the process's one registered application: the first constructed stays registered until it
 * is destroyed, and a later one neither replaces nor clears it.
 */
#include "interface/Game_App.h"

namespace {

Game_App *theApp = nullptr;

}  // namespace

Game_App::Game_App() {
  if (theApp == nullptr) {
    theApp = this;
  }
}

Game_App::~Game_App() {
  if (theApp == this) {
    theApp = nullptr;
  }
}

Game_App *Game_App::Instance() { return theApp; }

void Start_Single_Player_Game(const std::wstring &path) {
  if (Game_App *const app = Game_App::Instance()) {
    app->PostAppMessage(Game_App::APP_START_SINGLE_PLAYER_GAME, reinterpret_cast<uintptr_t>(path.c_str()), 0);
  }
}
