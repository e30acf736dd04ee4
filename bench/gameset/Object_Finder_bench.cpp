#include "clientserver/Server_Side_Object.h"
#include "gameset/Object_Finder_Intersection.h"
#include "gameset/Object_Finder_Union.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int32_t LIST_SIZE = 1000;

// Finds a fixed list, standing for the operands of a combining finder.
class Fixed_List_Finder : public Object_Finder {
 public:
  explicit Fixed_List_Finder(std::vector<Server_Side_Object *> objects) : objects(std::move(objects)) {}
  bool Parse(Text_File_Parser &) override { return true; }
  bool Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const override { return false; }
  bool Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const override {
    results.insert(results.end(), objects.begin(), objects.end());
    return !objects.empty();
  }

 private:
  std::vector<Server_Side_Object *> objects;
};

// Two lists of LIST_SIZE objects that share half their objects.
struct Two_Lists {
  Two_Lists() {
    for (int32_t id = 0; id < LIST_SIZE * 3 / 2; ++id) {
      objects.push_back(std::make_unique<Server_Side_Object>(id));
    }
    for (int32_t i = 0; i < LIST_SIZE; ++i) {
      first.push_back(objects[i].get());
      second.push_back(objects[i + LIST_SIZE / 2].get());
    }
  }
  template <typename Combining>
  std::unique_ptr<Combining> Combine() const {
    auto finder = std::make_unique<Combining>();
    finder->Add_Sub_Finder(std::make_unique<Fixed_List_Finder>(first));
    finder->Add_Sub_Finder(std::make_unique<Fixed_List_Finder>(second));
    return finder;
  }

  std::vector<std::unique_ptr<Server_Side_Object>> objects;
  std::vector<Server_Side_Object *> first;
  std::vector<Server_Side_Object *> second;
};

template <typename Combining>
void Combine(benchmark::State &state) {
  const Two_Lists lists;
  const std::unique_ptr<Combining> finder = lists.template Combine<Combining>();
  Server_Side_Object &context = *lists.objects.front();
  for (auto _ : state) {
    Server_Finder_Result_List results;
    benchmark::DoNotOptimize(finder->Find_Server(context, results));
    benchmark::DoNotOptimize(results.size());
  }
}

void BM_Finder_Union(benchmark::State &state) { Combine<Object_Finder_Union>(state); }
void BM_Finder_Intersection(benchmark::State &state) { Combine<Object_Finder_Intersection>(state); }

// The reference: the union of the same ids through a sorted set, into a
// list as the finders give theirs.
void BM_Sorted_Set_Union(benchmark::State &state) {
  const Two_Lists lists;
  for (auto _ : state) {
    std::set<int32_t> ids;
    for (const Server_Side_Object *const object : lists.first) {
      ids.insert(object->Network_Id());
    }
    for (const Server_Side_Object *const object : lists.second) {
      ids.insert(object->Network_Id());
    }
    Server_Finder_Result_List results;
    for (const int32_t id : ids) {
      results.push_back(lists.objects[id].get());
    }
    benchmark::DoNotOptimize(results.size());
  }
}

}  // namespace

BENCHMARK(BM_Finder_Union);
BENCHMARK(BM_Finder_Intersection);
BENCHMARK(BM_Sorted_Set_Union);
