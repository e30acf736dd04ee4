#include "bench/Bench_Game_Set_Folder.h"
#include "clientserver/Client.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "interface/CGameCamera.h"
#include "interface/Game.h"
#include "core/Matrix4x4_template.h"
#include "objects/Client_Character.h"
#include "players/Client_Object_Kinds.h"
#include "players/Client_Player.h"
#include "players/Game_World.h"
#include "terrain/Client_Landscape.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Renderable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace box_selection_bench {

namespace {

constexpr int32_t UNITS = 500;
constexpr int32_t SCREEN_WIDTH = 1024;
constexpr int32_t SCREEN_HEIGHT = 768;

class Bench_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = cursorX;
    y = cursorY;
    return true;
  }
  bool Is_Key_Down(uint32_t) const override { return false; }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return SCREEN_WIDTH; }
  int32_t Screen_Height() const override { return SCREEN_HEIGHT; }
  int32_t cursorX = 0;
  int32_t cursorY = 0;
};

// The game window with the view's pick handed in: every unit inside a
// box, the nearest alone around the cursor.
class Box_Game : public Game {
 public:
  using Game::Game;
  std::vector<Renderable *> picks;
  bool box = false;

 protected:
  void Collect_Picks(std::vector<Renderable *> &out) override {
    if (box) {
      out = picks;
    } else {
      out.assign(picks.begin(), picks.begin() + 1);
    }
  }
  bool Landscape_Pick(Vec3<float> &) override { return false; }
};

// A client whose local player owns UNITS peasants standing in rows on a
// 64 x 64 tile grid, under a game window.
class Bench_World {
 public:
  Bench_World() {
    Install_Client_Object_Kinds();
    Client_Landscape::Set_Current(&grid);
    client = std::make_unique<Client>(world);
    player = std::make_unique<Client_Player>(10, Player_Blueprint::Registry.Find_By_Name("Human"));
    client->Set_Active_Player(10);
    Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    for (int32_t i = 0; i < UNITS; ++i) {
      auto unit = std::make_unique<Client_Character>(100 + i, peasant);
      const Vec3<float> at{static_cast<float>(i % 25) * 4.0f + 50.0f, 0.0f, static_cast<float>(i / 25) * 4.0f + 50.0f};
      unit->Set_Place(at);
      unit->set_position(at, 0);
      unit->Set_Controller(player.get());
      unit->Set_Selectable(true);
      game_picks.push_back(unit.get());
      units.push_back(std::move(unit));
    }
    game = new Box_Game(nullptr, &input);
    game->picks = game_picks;
  }
  ~Bench_World() {
    game->Destroy();
    units.clear();
    player.reset();
    client.reset();
    Client_Landscape::Set_Current(nullptr);
  }

  // The frames of one drag across the screen: the press, the box and the
  // release, each after the view took the last frame's rectangle.
  void Frame() {
    float rectangle[4];
    game->box = game->Camera()->Take_View_Rectangle(rectangle) == 1;
    game->Process_Mouse_Events();
    game->Update_Targeting();
    game->Update_Pick_Rectangle();
  }
  void Drag() {
    input.cursorX = 10;
    input.cursorY = 100;
    game->OnLButtonDown(10, 100, 0);
    Frame();
    input.cursorX = 1000;
    input.cursorY = 600;
    Frame();
    game->OnLButtonUp(1000, 600, 0);
    Frame();
  }

  Bench_Game_Set_Folder folder{
      "qv-box-bench",
      "VERSION 3.1\nNAME \"Bench\"\nPLAYER \"Human\"\nEND_PLAYER\nCHARACTER \"Peasant\"\nEND_CHARACTER\n"};
  Client_Landscape grid{64, 64};
  Game_World world;
  std::unique_ptr<Client> client;
  std::unique_ptr<Client_Player> player;
  std::vector<std::unique_ptr<Client_Character>> units;
  std::vector<Renderable *> game_picks;
  Bench_Input input;
  Box_Game *game = nullptr;
};

// Selecting every unit with a box: the three frames of the drag and the
// selection they make.
void BM_Box_Selection_500_Units(benchmark::State &state) {
  Bench_World bench;
  bench.Frame();
  for (auto _ : state) {
    bench.Drag();
    if (bench.client->Current_Selection().Size() != static_cast<size_t>(UNITS)) {
      state.SkipWithError("the box did not select every unit");
      break;
    }
  }
}
BENCHMARK(BM_Box_Selection_500_Units);

// Reference: what the view does to find the units in the box, once per
// frame of the drag: each unit's place projected through the game camera.
void BM_Project_500_Points(benchmark::State &state) {
  Bench_World bench;
  CGameCamera &camera = *bench.game->Camera();
  camera.Set_Position({100.0f, 60.0f, 0.0f});
  camera.Set_Direction(-0.6f, 0.0f);
  camera.Apply_State();
  const Matrix4x4_template<float> &view = camera.View();
  const Matrix4x4_template<float> &projection = camera.Projection();
  // Row vectors, as the engine multiplies them.
  const auto transform = [](const Matrix4x4_template<float> &m, const float (&v)[4], float (&out)[4]) {
    for (int column = 0; column < 4; ++column) {
      out[column] = v[0] * m.m[0][column] + v[1] * m.m[1][column] + v[2] * m.m[2][column] + v[3] * m.m[3][column];
    }
  };
  for (auto _ : state) {
    for (int frame = 0; frame < 3; ++frame) {
      int32_t inside = 0;
      for (const auto &unit : bench.units) {
        const Vec3<float> p = unit->position;
        const float world[4] = {p.x, p.y, p.z, 1.0f};
        float eye[4];
        float clip[4];
        transform(view, world, eye);
        transform(projection, eye, clip);
        const float w = clip[3];
        inside += w > 0.0f && clip[0] > -w && clip[0] < w && clip[1] > -w && clip[1] < w ? 1 : 0;
      }
      benchmark::DoNotOptimize(inside);
    }
  }
}
BENCHMARK(BM_Project_500_Points);

}  // namespace

}  // namespace box_selection_bench
