#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Constant_Value_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Finder_Judging.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Candidate.h"
#include "gameset/Object_Finder_Grade_Select.h"
#include "gameset/Object_Finder_Intersection.h"
#include "gameset/Object_Finder_Union.h"
#include "tests/core/Memory_File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace object_finder_bench {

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

constexpr int32_t GRADE_CANDIDATES = 1000;
constexpr int32_t GRADE_TAKEN = 10;

// Grades the Candidate by a fixed scramble of its network id, so that the
// best ones lie anywhere in the list.
float Scrambled_Grade(const int32_t id) { return static_cast<float>((static_cast<uint32_t>(id) * 7919u) % 1009u); }

class Scrambled_Grade_Equation : public Equation_Blueprint {
 public:
  explicit Scrambled_Grade_Equation(Text_File_Parser &parser) : Equation_Blueprint(parser) {}
  float Evaluate_Server(Server_Side_Object &) const override {
    return Scrambled_Grade(Object_Finder_Candidate::Get_Current_Server()->Network_Id());
  }
};

std::unique_ptr<Text_File_Parser> Parser_Over(const std::string &text) {
  auto parser = std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                                   &Game_Set_Keyword_Table());
  parser->Next_Keyword();
  return parser;
}

// The equation stays filed for the whole run, as a loaded game set's does.
const Equation_Blueprint &Bench_Grade() {
  static const std::unique_ptr<Scrambled_Grade_Equation> equation = [] {
    auto made = std::make_unique<Scrambled_Grade_Equation>(*Parser_Over("EQUATION \"Bench Grade\"\nEND_EQUATION\n"));
    Equation_Blueprint::Registry.Add_Key(made.get());
    return made;
  }();
  return *equation;
}

// Takes its count as built here: the value factory refuses every value
// while no game set is loaded, which would leave the count absent and grade
// and order all the candidates.
class Counted_Grade_Select : public Object_Finder_Grade_Select {
 public:
  void Set_Count(std::unique_ptr<Value_Determination_Blueprint> value) { count = std::move(value); }
};

void BM_Finder_Grade_Select(benchmark::State &state) {
  Bench_Grade();
  std::vector<std::unique_ptr<Server_Side_Object>> objects;
  std::vector<Server_Side_Object *> candidates;
  for (int32_t id = 0; id < GRADE_CANDIDATES; ++id) {
    objects.push_back(std::make_unique<Server_Side_Object>(id));
    candidates.push_back(objects.back().get());
  }
  // The written sub-finder, FINDER_CANDIDATE, finds nothing outside a
  // judgement; the list added after it gives the candidates.
  Counted_Grade_Select finder;
  const std::unique_ptr<Text_File_Parser> parser =
      Parser_Over("FINDER_GRADE_SELECT BY_HIGHEST \"Bench Grade\"\n\tFINDER_CANDIDATE\n");
  if (!finder.Parse(*parser)) {
    state.SkipWithError("the grade selection does not parse");
    return;
  }
  finder.Set_Count(std::make_unique<Constant_Value_Blueprint>(*Parser_Over("CONSTANT " + std::to_string(GRADE_TAKEN))));
  finder.Add_Sub_Finder(std::make_unique<Fixed_List_Finder>(candidates));
  Server_Finder_Result_List taken;
  finder.Find_Server(*objects.front(), taken);
  if (taken.size() != static_cast<size_t>(GRADE_TAKEN)) {
    state.SkipWithError("the grade selection does not take its count");
    return;
  }
  for (auto _ : state) {
    Server_Finder_Result_List results;
    benchmark::DoNotOptimize(finder.Find_Server(*objects.front(), results));
    benchmark::DoNotOptimize(results.size());
  }
}

// The reference: the same candidates gathered into a result list as the
// sub-finder gives them, graded by the same equation as the Candidate, and
// the best ten taken by a partial sort.
void BM_Partial_Sort_Of_Grades(benchmark::State &state) {
  const Equation_Blueprint &grade = Bench_Grade();
  std::vector<std::unique_ptr<Server_Side_Object>> objects;
  std::vector<Server_Side_Object *> candidates;
  for (int32_t id = 0; id < GRADE_CANDIDATES; ++id) {
    objects.push_back(std::make_unique<Server_Side_Object>(id));
    candidates.push_back(objects.back().get());
  }
  Server_Side_Object &context = *objects.front();
  for (auto _ : state) {
    const Server_Finder_Result_List found(candidates.begin(), candidates.end());
    std::vector<std::pair<float, Server_Side_Object *>> graded;
    graded.reserve(found.size());
    for (Server_Side_Object *const candidate : found) {
      graded.emplace_back(Finder_Judging::Grade(grade, context, *candidate), candidate);
    }
    std::partial_sort(graded.begin(), graded.begin() + GRADE_TAKEN, graded.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    Server_Finder_Result_List results;
    for (int32_t i = 0; i < GRADE_TAKEN; ++i) {
      results.push_back(graded[static_cast<size_t>(i)].second);
    }
    benchmark::DoNotOptimize(results.size());
  }
}

}  // namespace

BENCHMARK(BM_Finder_Union);
BENCHMARK(BM_Finder_Intersection);
BENCHMARK(BM_Sorted_Set_Union);
BENCHMARK(BM_Finder_Grade_Select);
BENCHMARK(BM_Partial_Sort_Of_Grades);

}  // namespace object_finder_bench
