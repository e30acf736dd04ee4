#include "PelmWindows/CPwApplication.h"
#include "bench/Bench_Temp_Folder.h"
#include "PelmWindows/CPwGameRenderer.h"
#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "interface/Game.h"
#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "players/CUserProfileManager.h"
#include "players/Game_Services.h"
#include "terrain/Landscape_display.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Mesh_draw.h"

#include "../v/Recording_Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <stdlib.h>

namespace game_frame_bench {

namespace {

constexpr int32_t SCREEN_WIDTH = 1024;
constexpr int32_t SCREEN_HEIGHT = 768;
constexpr const wchar_t *LEVEL = L"Save_Games\\Basic Economy.lvl";
constexpr const wchar_t *PROFILE = L"Bench";
// Frames of the program's loop the level may take to begin.
constexpr int32_t MOST_START_FRAMES = 2000;

// The cursor rests in the middle of the view, no key held.
class Resting_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = SCREEN_WIDTH / 2;
    y = SCREEN_HEIGHT / 2;
    return true;
  }
  bool Is_Key_Down(uint32_t) const override { return false; }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return SCREEN_WIDTH; }
  int32_t Screen_Height() const override { return SCREEN_HEIGHT; }
};

// The program's engine, game set services and toolkit over the built demo
// data, drawing on the recording device; Basic Economy started in a game
// window and run until the server has begun it. It lives for the process.
class Game_Frame_World {
 public:
  explicit Game_Frame_World(const Bench_Temp_Folder &folder) {
    if (!folder.Is_Made()) {
      failure = "no temporary folder";
      return;
    }
    // The settings of the run stay in the bench's own folder.
    setenv("QUELLVANE_CONFIG_DIR", (folder.Path() / "settings").c_str(), 1);
    std::error_code error;
    // Where the player's profile and the game's saves are written.
    std::filesystem::create_directories(folder.Path() / "saved" / "users", error);
    failure = folder.Mount_Demo_Data(QV_DEFAULT_DATA_DIR);
    if (!failure.empty()) {
      return;
    }
    // The server begins the game once the player's profile has told it
    // that this client has loaded.
    CUserProfileManager *const profiles = CUserProfileManager::GetInstance();
    if (profiles == nullptr || (profiles->SetCurrentProfile(PROFILE) == nullptr &&
                                (profiles->CreateProfile(PROFILE) || profiles->SetCurrentProfile(PROFILE) == nullptr))) {
      failure = "no player profile";
      return;
    }
    Engine_options &options = Engine_options::Instance();
    options.default_screen_width.Set(SCREEN_WIDTH);
    options.default_screen_height.Set(SCREEN_HEIGHT);
    auto owned = std::make_unique<platform::Recording_System>();
    log = owned->Shared_Log();
    facade = std::make_unique<Game_interface>(options, services, std::move(owned));
    if (!facade->Set_Display_Mode_From_Options()) {
      failure = "the recording device does not open";
      return;
    }
    gameSetServices = std::make_unique<Engine_Game_Set_Services>(false, 1);
    gameSetServices->Install();
    gameSetServices->Set_Material_Cache(&facade->Display()->Materials());
    gameSetServices->Set_Game_Interface(facade.get());
    Landscape_display::Install(facade->Display());
    Mesh_draw::Install();
    renderer = std::make_unique<CPwGameRenderer>(*facade, nullptr);
    application = new CPwApplication;
    application->Init(renderer.get());
    game = new Game(facade.get(), &input);
    game->SetTitleBar(false);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    application->AddChild(game);
    game->Show(true);
    application->SetFocus(game);
    if (std::wstring refusal; !game->Start(LEVEL, refusal)) {
      failure = "Basic Economy does not start: " + Wide_To_Utf8(refusal);
      return;
    }
    for (int32_t frame = 0; frame < MOST_START_FRAMES && !game->Has_Begun(); ++frame) {
      Program_Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!game->Has_Begun()) {
      failure = "Basic Economy never begins";
      return;
    }
    // A few frames of play, so that the view, minimap and panel have
    // settled.
    for (int32_t frame = 0; frame < 30; ++frame) {
      Program_Step();
      game->Update();
      application->RedrawNow();
      log->Clear();
    }
  }
  Game_Frame_World(const Game_Frame_World &) = delete;
  Game_Frame_World &operator=(const Game_Frame_World &) = delete;

  // What the program's loop does around the game window's own update.
  void Program_Step() {
    Time_Manager::Application_Clock().Update();
    if (Server *const server = Server::Instance()) {
      server->Update();
    }
    if (Client *const client = Client::Instance()) {
      client->Update();
    }
    if (Server *const server = Server::Instance()) {
      server->Flush();
    }
    if (Client *const client = Client::Instance()) {
      client->Send();
    }
  }

  std::string failure;
  Idle_services services;
  Game_Services gameServices;
  Resting_Input input;
  std::shared_ptr<platform::Recording_Log> log;
  std::unique_ptr<Game_interface> facade;
  std::unique_ptr<Engine_Game_Set_Services> gameSetServices;
  std::unique_ptr<CPwGameRenderer> renderer;
  CPwApplication *application = nullptr;
  Game *game = nullptr;
};

// The engine is made once a process, as the program makes it, so the game
// is started once for every run of both benchmarks; the folder it wrote in
// goes at exit.
Game_Frame_World &Shared_World() {
  static const Bench_Temp_Folder folder("qv-game-frame-bench");
  static Game_Frame_World *const world = new Game_Frame_World(folder);
  return *world;
}

// One frame of a running game as the player sees it: the window's update,
// then the world and every panel over it.
void BM_Game_Frame_Basic_Economy(benchmark::State &state) {
  Game_Frame_World &world = Shared_World();
  if (!world.failure.empty()) {
    state.SkipWithError(world.failure.c_str());
    return;
  }
  for (auto _ : state) {
    world.game->Update();
    world.application->RedrawNow();
    world.log->Clear();
  }
}
BENCHMARK(BM_Game_Frame_Basic_Economy)->Unit(benchmark::kMicrosecond);

// Reference: the same frame of the same world with the game window and its
// panels hidden: the scene drawn alone, on the same device.
void BM_Scene_Alone_Basic_Economy(benchmark::State &state) {
  Game_Frame_World &world = Shared_World();
  if (!world.failure.empty()) {
    state.SkipWithError(world.failure.c_str());
    return;
  }
  world.game->Show(false);
  for (auto _ : state) {
    world.application->RedrawNow();
    world.log->Clear();
  }
  world.game->Show(true);
}
BENCHMARK(BM_Scene_Alone_Basic_Economy)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace game_frame_bench
