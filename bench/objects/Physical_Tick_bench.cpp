#include "Bench_Models.h"
#include "bench/Bench_Game_Set_Folder.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Game_Set.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Prop.h"
#include "clientserver/Server_Spatial.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace physical_tick_bench {

namespace {

constexpr uint32_t MAP_TILES = 256;
constexpr uint32_t TICK_MS = 200;

// Every animation file is one model in memory whose animation lasts 1.1 s,
// so that an animation played once ends within six ticks.
constexpr uint32_t ANIMATION_MS = 1100;

class Bench_Tiles : public Server_Landscape {
 public:
  Bench_Tiles() : Server_Persistent(2), Server_Landscape(2, nullptr) { Lay_Tiles(MAP_TILES, MAP_TILES); }
};

// A flat 256 x 256 map with its game tiles and a game set of one prop kind
// whose look has a default and a "Die" animation.
class Bench_Map {
 public:
  Bench_Map() {
    Landscape::Build_Input input;
    input.gridWidth = MAP_TILES + 1;
    input.gridHeight = MAP_TILES + 1;
    input.heights.assign(static_cast<size_t>(input.gridWidth) * input.gridHeight, 0.0f);
    ground.Build(input);
    tiles.Take_Steepest_Normals(ground);
    Landscape::Set_Current(&ground);
    Server_Landscape::Set_Current(&tiles);
    Time_Manager::Server_Clock().Set_Time(1.0f);
  }
  ~Bench_Map() {
    Server_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
    Time_Manager::Server_Clock().Reset();
  }

  // count props spread over the map, started on their tiles, each playing
  // "Die" once from a different tick so that some fall back on every tick.
  std::vector<std::unique_ptr<Server_Side_Object>> Props(const int32_t count) {
    Prop_Blueprint *const lamp = Prop_Blueprint::Registry.Find_By_Name("Lamp");
    std::vector<std::unique_ptr<Server_Side_Object>> props;
    uint32_t seed = 777;
    const float side = static_cast<float>(MAP_TILES) * 5.0f;
    for (int32_t i = 0; i < count; ++i) {
      auto prop = std::make_unique<Server_Prop>(i + 10, lamp);
      seed = seed * 1664525u + 1013904223u;
      const float x = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * side;
      seed = seed * 1664525u + 1013904223u;
      const float z = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * side;
      prop->Set_Position(x, 0.0f, z, false);
      prop->Add_Blueprint_Reactions();
      prop->Start();
      props.push_back(std::move(prop));
    }
    return props;
  }

  // The server clock one tick on; every 25th object starts "Die" again, as
  // reactions would.
  void Next_Tick(const std::vector<std::unique_ptr<Server_Side_Object>> &objects, const int32_t tick) {
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Set_Time(static_cast<float>(clock.Current_Milliseconds() + TICK_MS) / 1000.0f);
    for (size_t i = static_cast<size_t>(tick % 25); i < objects.size(); i += 25) {
      if (auto *const prop = dynamic_cast<Server_Prop *>(objects[i].get())) {
        prop->Play_Animation(2, false);
      }
    }
  }

 private:
  Bench_Models models{ANIMATION_MS};
  Bench_Game_Set_Folder folder{"qv-physical-bench",
                               "VERSION 3.1\nNAME \"Bench\"\nANIMATION_TAG \"Die\"\nPROP \"Lamp\" \"Lamp\\\"\nEND_PROP\n",
                               {"Lamp/Default.Anim3", "Lamp/Die.Anim3"},
                               &models};
  Landscape ground;
  Bench_Tiles tiles;
};

// A server tick's step of every object: the physical objects' animation
// step, which plays the default again once a play-once animation is over.
void Physical_Object_Tick(benchmark::State &state) {
  Bench_Map map;
  const auto props = map.Props(static_cast<int32_t>(state.range(0)));
  int32_t tick = 0;
  for (auto _ : state) {
    state.PauseTiming();
    map.Next_Tick(props, tick++);
    state.ResumeTiming();
    for (const auto &prop : props) {
      prop->Update();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(props.size()));
}

// The reference: the same tick over as many objects whose step does
// nothing, so the difference is what a body costs per object.
void Empty_Object_Tick(benchmark::State &state) {
  Bench_Map map;
  std::vector<std::unique_ptr<Server_Side_Object>> objects;
  for (int32_t i = 0; i < state.range(0); ++i) {
    objects.push_back(std::make_unique<Server_Spatial>(i + 10));
  }
  int32_t tick = 0;
  for (auto _ : state) {
    state.PauseTiming();
    map.Next_Tick(objects, tick++);
    state.ResumeTiming();
    for (const auto &object : objects) {
      object->Update();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}

}  // namespace

BENCHMARK(Physical_Object_Tick)->Arg(2000);
BENCHMARK(Empty_Object_Tick)->Arg(2000);

}  // namespace physical_tick_bench
