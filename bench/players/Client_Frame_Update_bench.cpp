#include "bench/objects/Bench_Models.h"
#include "bench/Bench_Game_Set_Folder.h"

#include "clientserver/Network_Packet.h"
#include "core/Matrix3x4_template.h"
#include "gameset/Game_Set.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Client_Prop.h"
#include "players/Client_Level.h"
#include "terrain/Client_Landscape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace client_frame_update_bench {

namespace {

constexpr uint32_t MAP_TILES = 256;
constexpr float FRAME_SECONDS = 0.016f;
// A walk across a tile at a unit a second, then the frames that end it.
constexpr float WALK_SECONDS = 4.0f;
constexpr int32_t FRAMES_PER_WALK = 260;

// A 256 x 256 grid of client tiles, a client level and a game set of one
// prop kind, with replicas of it that each walk across their own tile, so
// that every frame moves them all and none changes its tile (its sight
// stays as it was).
class Bench_World {
 public:
  explicit Bench_World(const int32_t count) {
    Client_Landscape::Set_Current(&grid);
    level = std::make_unique<Client_Level>(1, nullptr);
    Prop_Blueprint *const cart = Prop_Blueprint::Registry.Find_By_Name("Cart");
    for (int32_t i = 0; i < count; ++i) {
      auto replica = std::make_unique<Client_Prop>(i + 10, cart);
      const auto column = static_cast<float>(static_cast<uint32_t>(i) % MAP_TILES);
      const auto row = static_cast<float>(static_cast<uint32_t>(i) / MAP_TILES);
      replica->Set_Place({column * 5.0f + 0.5f, 0.0f, row * 5.0f + 2.5f});
      replica->Reapply_Disable();
      replicas.push_back(std::move(replica));
    }
  }
  ~Bench_World() {
    replicas.clear();
    level.reset();
    Client_Landscape::Set_Current(nullptr);
  }

  // Each replica sets off from where it stands to the other side of its
  // tile, as the server's move message tells it.
  void Start_Walks(const float now) {
    for (const auto &replica : replicas) {
      const Vec3<float> here = replica->position;
      const float column = std::floor(here.x / 5.0f) * 5.0f;
      const float to = here.x - column < 2.5f ? column + 4.5f : column + 0.5f;
      Network_Packet move(Network_Packet::MESSAGE_CAPACITY);
      move.Write_Position(here.x, here.z);
      move.Write_Position(to, here.z);
      move.Write_Float(now);
      move.Write_Float(now + WALK_SECONDS);
      replica->Read_Move_Message(move, Client_Collidable::MESSAGE_STRAIGHT_MOVE);
    }
  }

  Client_Level &Level() { return *level; }
  const std::vector<std::unique_ptr<Client_Prop>> &Replicas() const { return replicas; }

 private:
  Bench_Models models{1000};
  Bench_Game_Set_Folder folder{"qv-client-bench",
                               "VERSION 3.1\nNAME \"Bench\"\nPROP \"Cart\" \"Cart\\\"\nEND_PROP\n",
                               {"Cart/Default.Anim3"},
                               &models};
  Client_Landscape grid{MAP_TILES, MAP_TILES};
  std::unique_ptr<Client_Level> level;
  std::vector<std::unique_ptr<Client_Prop>> replicas;
};

// The client's per-frame step of the replicas that play back moves, over a
// whole walk: each comes to its place of the client time, checked against
// its tile, and stops at the walk's end.
void Client_Replica_Frame(benchmark::State &state) {
  Bench_World world(static_cast<int32_t>(state.range(0)));
  float now = 1.0f;
  for (auto _ : state) {
    state.PauseTiming();
    world.Start_Walks(now);
    state.ResumeTiming();
    for (int32_t frame = 0; frame < FRAMES_PER_WALK; ++frame) {
      now += FRAME_SECONDS;
      world.Level().Update_Collidables(now);
    }
  }
  if (world.Replicas().front()->Current_Move() != nullptr) {
    state.SkipWithError("the walks did not end");
  }
  state.SetItemsProcessed(state.iterations() * FRAMES_PER_WALK * state.range(0));
}

// The reference: as many passes over the same renderables computing the
// transform each is drawn with.
void Renderable_Transform_Pass(benchmark::State &state) {
  Bench_World world(static_cast<int32_t>(state.range(0)));
  const Matrix3x4_template<float> identity = Matrix3x4_template<float>::Identity;
  for (auto _ : state) {
    for (int32_t frame = 0; frame < FRAMES_PER_WALK; ++frame) {
      for (const auto &replica : world.Replicas()) {
        benchmark::DoNotOptimize(replica->World_Transform(nullptr, identity, Vec3<float>::Zero));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * FRAMES_PER_WALK * state.range(0));
}

}  // namespace

BENCHMARK(Client_Replica_Frame)->Arg(2000);
BENCHMARK(Renderable_Transform_Pass)->Arg(2000);

}  // namespace client_frame_update_bench
