/*
 * Times 200 missile flights stepped through one second in ten steps, beside a reference that does
 * the ballistic and terrain arithmetic by hand. Both draw their starts, velocities, ground and
 * tiles from one shared field and count one item per flight and step, so their rates compare
 * directly.
 */
#include "objects/Client_Missile_Trajectory.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace missile_flight_bench {

namespace {

constexpr int32_t FLIGHTS = 200;
constexpr int32_t STEPS = 10;
constexpr float STEP_SECONDS = 0.1f;
// Negative because it is added to the upward motion; y grows upward.
constexpr float GRAVITY = -9.81f;

// Flat ground of 64 x 64 tiles with the client's tiles over it, empty, and
// 200 arrows fired upward in a fan from its middle: none lands within the
// second each round steps through.
struct Flight_Field {
  // 65 grid points a side bound 64 tiles, which must match the 64 by 64 of the tiles member.
  Flight_Field() {
    Landscape::Build_Input input;
    input.gridWidth = 65;
    input.gridHeight = 65;
    input.heights.assign(65 * 65, 0.0f);
    ground.Build(input);
    for (int32_t i = 0; i < FLIGHTS; ++i) {
      // Runs from -10.0 for the first flight to 9.9 for the last. After one second x lies between
      // 150 and 169.9, z between 170.1 and 190, and y is 1 + 15 - 4.905 = 11.095, still above the
      // ground at 0.
      const float spread = static_cast<float>(i - FLIGHTS / 2) * 0.1f;
      starts.push_back({160.0f, 1.0f, 160.0f});
      velocities.push_back({spread, 15.0f, 20.0f - spread});
    }
  }
  Landscape ground;
  Client_Landscape tiles{64, 64};
  std::vector<Vec3<float>> starts;
  std::vector<Vec3<float>> velocities;
};

// Built on the first call and then shared by both benchmarks, so neither may change it.
Flight_Field &Field() {
  static Flight_Field field;
  return field;
}

void BM_Missile_Flights_Stepped(benchmark::State &state) {
  Flight_Field &field = Field();
  std::vector<std::unique_ptr<Client_Missile_Trajectory>> flights;
  for (int32_t i = 0; i < FLIGHTS; ++i) {
    flights.push_back(std::make_unique<Client_Missile_Trajectory>(i + 1, nullptr, nullptr, field.starts[i],
                                                                  field.velocities[i], 0.0f));
  }
  Client_Missile_Trajectory::World world;
  world.ground = &field.ground;
  world.tiles = &field.tiles;
  world.gravity = GRAVITY;
  for (auto _ : state) {
    for (int32_t step = 1; step <= STEPS; ++step) {
      // Both clocks must name the same moment: step 3 gives 0.3 seconds and 300 milliseconds. They
      // start again from the first step in each round, while the flights are kept.
      world.seconds = static_cast<float>(step) * STEP_SECONDS;
      world.milliseconds = static_cast<uint32_t>(step) * 100;
      for (auto &flight : flights) {
        benchmark::DoNotOptimize(flight->Step(world));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * FLIGHTS * STEPS);
}
BENCHMARK(BM_Missile_Flights_Stepped);

// The same arithmetic without the flights: each step's ballistic point, the
// playable box, the terrain test over the tiles the step crosses and a look
// at each crossed tile's occupants.
void BM_Missile_Flights_Reference(benchmark::State &state) {
  Flight_Field &field = Field();
  std::vector<Vec3<float>> places = field.starts;
  std::vector<Landscape::Tile_Coord> crossed;
  const Landscape::Box &area = field.ground.Play_Area();
  for (auto _ : state) {
    for (int32_t step = 1; step <= STEPS; ++step) {
      const float t = static_cast<float>(step) * STEP_SECONDS;
      for (int32_t i = 0; i < FLIGHTS; ++i) {
        const Vec3<float> &start = field.starts[i];
        const Vec3<float> &velocity = field.velocities[i];
        const Vec3<float> next = {start.x + velocity.x * t, start.y + velocity.y * t + GRAVITY * t * t * 0.5f,
                                  start.z + velocity.z * t};
        // The result steers nothing; it is handed over only so that the box test is not optimised
        // away.
        benchmark::DoNotOptimize(next.x < area.minX || next.x >= area.maxX || next.z < area.minZ ||
                                 next.z >= area.maxZ);
        // The full displacement since the last place rather than a unit direction, so its length
        // is the distance covered in this step.
        const Vec3<float> d = {next.x - places[i].x, next.y - places[i].y, next.z - places[i].z};
        Vec3<float> hit{};
        // Clearing keeps the vector's capacity, so later picks can reuse its storage.
        crossed.clear();
        benchmark::DoNotOptimize(field.ground.Ray_Pick(places[i], d, hit, &crossed));
        for (const Landscape::Tile_Coord &tile : crossed) {
          // The tile is used without a null test, which relies on the crossed tiles lying inside
          // the 64 by 64 field.
          benchmark::DoNotOptimize(field.tiles.Get_Tile(tile.x, tile.z)->Occupants().size());
        }
        // Places carry over between rounds, so a later round's first step leads from the
        // one-second point back to the 0.1 second point.
        places[i] = next;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * FLIGHTS * STEPS);
}
BENCHMARK(BM_Missile_Flights_Reference);

}  // namespace

}  // namespace missile_flight_bench
