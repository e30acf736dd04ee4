#include "../clientserver/Idle_Server_World.h"
#include "clientserver/Server.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Server_Order.h"
#include "orders/Task.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace order_run_bench {

namespace {

constexpr int32_t OBJECTS = 1000;
constexpr int32_t TASKS = 3;
// Per object and tick: the order's start and its updates until purged,
// and each task's start and update.
constexpr int32_t CALLS_PER_OBJECT = 1 + 5 + 2 * TASKS;

class Bench_Processor : public Server_Order_Processor {
 public:
  explicit Bench_Processor(const int32_t networkId)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Server_Order_Processor(networkId, nullptr) {}
};

// A task done at its first update.
class Quick_Task : public Task {
 public:
  Quick_Task() : Task(nullptr, 0) {}
  const char *Get_Kind_Name() const override { return "Quick"; }
  bool Update() override {
    Terminate();
    return false;
  }
};

// Issues an order of three tasks to every object and works the queues
// until each order has run and been purged.
void BM_Issue_Run_Purge(benchmark::State &state) {
  Idle_Server_World world;
  Server server(world);
  std::vector<std::unique_ptr<Bench_Processor>> objects;
  for (int32_t i = 0; i < OBJECTS; ++i) {
    objects.push_back(std::make_unique<Bench_Processor>(100 + i));
  }
  for (auto _ : state) {
    for (const std::unique_ptr<Bench_Processor> &object : objects) {
      auto order = std::make_shared<Server_Order>(nullptr, 0, object.get());
      for (int32_t task = 0; task < TASKS; ++task) {
        order->Add_Task(std::make_unique<Quick_Task>());
      }
      object->Queue_Order(order, Order_Processor::MODE_REPLACE);
      for (int32_t update = 0; update < 8 && object->Order_Count() != 0; ++update) {
        object->Update_Orders();
      }
    }
    benchmark::DoNotOptimize(objects.front()->Order_Count());
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_Issue_Run_Purge);

struct Plain_Base {
  virtual ~Plain_Base() = default;
  virtual int32_t Step(int32_t value) = 0;
};
struct Plain_Step : Plain_Base {
  int32_t Step(const int32_t value) override { return value + 1; }
};

// The reference: as many plain virtual calls per object as the order run
// makes through the order and its tasks.
void BM_Plain_Virtual_Calls(benchmark::State &state) {
  std::vector<std::unique_ptr<Plain_Base>> objects;
  for (int32_t i = 0; i < OBJECTS; ++i) {
    objects.push_back(std::make_unique<Plain_Step>());
  }
  for (auto _ : state) {
    int32_t sum = 0;
    for (const std::unique_ptr<Plain_Base> &object : objects) {
      for (int32_t call = 0; call < CALLS_PER_OBJECT; ++call) {
        sum = object->Step(sum);
        benchmark::DoNotOptimize(sum);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_Plain_Virtual_Calls);

}  // namespace

}  // namespace order_run_bench
