#include "core/Vec2.h"
#include "core/Vec3.h"
#include "orders/Collision_Manager.h"
#include "orders/Move_Command.h"
#include "orders/Server_Collidable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t UNITS = 1000;
constexpr float TICK = 0.2f;
// Long enough that no walk ends while the benchmark runs.
constexpr float WALK_SECONDS = 1.0e6f;

// A unit's straight walk: from its place in a block across the field.
Vec2<float> From(const int32_t i) {
  return {10.0f + 2.5f * static_cast<float>(i % 40), 10.0f + 2.5f * static_cast<float>(i / 40)};
}
Vec2<float> To(const int32_t i) { return {From(i).x + 500.0f, From(i).y + 300.0f}; }

// A thousand bodies of the level, each on a long straight timed move; a tick
// ends the moves due and brings every walking body to its place.
struct Walking_Field {
  Walking_Field() {
    Collision_Manager::Set_Current(&manager);
    for (int32_t i = 0; i < UNITS; ++i) {
      bodies.push_back(std::make_unique<Server_Collidable>(100 + i));
      bodies.back()->Start_Move(0.0f, WALK_SECONDS, Move_Command::Straight(From(i), To(i)));
    }
  }
  ~Walking_Field() {
    bodies.clear();
    Collision_Manager::Set_Current(nullptr);
  }

  Collision_Manager manager;
  std::vector<std::unique_ptr<Server_Collidable>> bodies;
};

void BM_Walking_Units_Tick(benchmark::State &state) {
  Walking_Field field;
  float now = 0.0f;
  for (auto _ : state) {
    now += TICK;
    field.manager.Update(now);
    field.manager.Update_Positions(now);
    benchmark::DoNotOptimize(field.bodies.front()->position);
  }
}

// The reference: as many places interpolated along the same straight lines
// at the same times, written to one array.
void BM_Straight_Line_Interpolations(benchmark::State &state) {
  std::vector<Vec2<float>> from;
  std::vector<Vec2<float>> to;
  for (int32_t i = 0; i < UNITS; ++i) {
    from.push_back(From(i));
    to.push_back(To(i));
  }
  std::vector<Vec3<float>> places(UNITS);
  float now = 0.0f;
  for (auto _ : state) {
    now += TICK;
    const float fraction = now / WALK_SECONDS;
    for (size_t i = 0; i < places.size(); ++i) {
      places[i] = {from[i].x + (to[i].x - from[i].x) * fraction, 0.0f, from[i].y + (to[i].y - from[i].y) * fraction};
    }
    benchmark::DoNotOptimize(places.data());
  }
}

BENCHMARK(BM_Walking_Units_Tick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Straight_Line_Interpolations)->Unit(benchmark::kMicrosecond);

}  // namespace
