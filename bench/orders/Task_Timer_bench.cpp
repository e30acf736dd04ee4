#include "bench/Bench_Game_Set_Folder.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace task_timer_bench {

namespace {

constexpr int32_t RUNNING_TASKS = 1000;

// A game set of one order whose task arms a timer of a second.
class Bench_Processor : public Server_Order_Processor {
 public:
  explicit Bench_Processor(const int32_t networkId)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr),
        Server_Order_Processor(networkId, nullptr) {}
};

// A running task that arms its blueprint's triggers as it starts, as every
// task kind does.
class Timed_Task : public Task {
 public:
  using Task::Task;
  const char *Get_Kind_Name() const override { return "Timed"; }
  bool Start() override {
    if (!Task::Start()) {
      return false;
    }
    Create_Runtime_Triggers();
    return true;
  }
};

// The same number of objects, each asked one virtual question a tick. Each
// is as large as a task, and made beside an allocation as large as its
// order, so both sides walk the same bytes laid out alike.
class Due_Check {
 public:
  virtual ~Due_Check() = default;
  virtual bool Due(float now) const { return now >= next; }
  float next = 1.0f;
  char rest[sizeof(Timed_Task) - sizeof(void *) - sizeof(float)];
};

void BM_Task_Timers_Fired_A_Tick(benchmark::State &state) {
  const Bench_Game_Set_Folder gameSet("qv-task-timer-bench",
                                     "VERSION 3.1\n"
                                     "ORDER \"Wait\"\n\tCLASS_TYPE UPGRADE\nEND_ORDER\n"
                                     "TASK \"Tick\"\n\tCLASS_TYPE UPGRADE\n\tTRIGGER TIMER CONSTANT 1\n\tEND_TRIGGER\nEND_TASK\n");
  const Task_Blueprint *const tick = Task_Blueprint::Registry.Find_By_Name("Tick");
  if (tick == nullptr) {
    state.SkipWithError("the bench game set did not load");
    return;
  }
  Bench_Processor performer(10);
  std::vector<std::unique_ptr<Server_Order>> orders;
  // The tick's list of running tasks, as an order processor walks it.
  std::vector<Task *> running;
  for (int32_t i = 0; i < RUNNING_TASKS; ++i) {
    orders.push_back(
        std::make_unique<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Wait"), 0, &performer));
    auto task = std::make_unique<Timed_Task>(tick, 0);
    task->Attach(orders.back().get());
    task->Start();
    running.push_back(task.get());
    orders.back()->Add_Task(std::move(task));
  }
  for (auto _ : state) {
    for (Task *const task : running) {
      task->Fire_Triggers();
    }
  }
  state.SetItemsProcessed(state.iterations() * RUNNING_TASKS);
}
BENCHMARK(BM_Task_Timers_Fired_A_Tick);

// The reference: as many virtual calls, each on an object of its own.
void BM_As_Many_Virtual_Calls(benchmark::State &state) {
  std::vector<std::unique_ptr<Due_Check>> checks;
  std::vector<std::unique_ptr<char[]>> orders;
  for (int32_t i = 0; i < RUNNING_TASKS; ++i) {
    orders.push_back(std::make_unique<char[]>(sizeof(Server_Order)));
    checks.push_back(std::make_unique<Due_Check>());
  }
  float now = 0.5f;
  for (auto _ : state) {
    int32_t due = 0;
    for (const auto &check : checks) {
      due += check->Due(now) ? 1 : 0;
    }
    benchmark::DoNotOptimize(due);
    benchmark::DoNotOptimize(now);
  }
  state.SetItemsProcessed(state.iterations() * RUNNING_TASKS);
}
BENCHMARK(BM_As_Many_Virtual_Calls);

}  // namespace

}  // namespace task_timer_bench
