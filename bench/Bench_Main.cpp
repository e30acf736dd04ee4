// The entry of every bench program. A benchmark that stops with an error
// (State::SkipWithError) measured nothing, so the program then ends with a
// failure status instead of printing an error row among good figures.
//
// A benchmark measured at several sizes that names its size
// (State::SetComplexityN) gets, after the table, each larger size's time as
// a multiple of the smallest's: the figure a goal on scaling is read
// against, taken from one run so that both sizes meet the same machine.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The seconds per iteration of each repetition of one size, on the clock
// and on the processor (which a loaded machine disturbs less).
struct Sized_Case {
  int64_t size = 0;
  std::vector<double> seconds;
  std::vector<double> cpuSeconds;
};

struct Scaled_Family {
  std::string name;
  // By the instance's place in its family.
  std::map<int64_t, Sized_Case> cases;
};

// The label that names a benchmark's reference family.
constexpr std::string_view AGAINST = "against ";

// The seconds per iteration of each repetition of one case, by family name
// and arguments.
struct Timed_Case {
  std::vector<double> seconds;
  std::vector<double> cpuSeconds;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The first case's median as a multiple of the second's; 0 when the second
// took no time.
double Ratio(const std::vector<double> &measured, const std::vector<double> &reference) {
  const double base = Median(reference);
  return base > 0.0 ? Median(measured) / base : 0.0;
}

// Shows the runs as the chosen reporter would, remembers whether any of
// them failed and ends with the scale ratios.
template <typename Reporter>
class Failure_Noting_Reporter : public Reporter {
 public:
  using Reporter::Reporter;
  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run> &runs) override {
    for (const benchmark::BenchmarkReporter::Run &run : runs) {
      if (run.error_occurred) {
        failures++;
      } else {
        Note_Size(run);
        Note_Case(run);
      }
    }
    Reporter::ReportRuns(runs);
  }
  void Finalize() override {
    Reporter::Finalize();
    Print_Ratios();
    Print_Reference_Ratios();
  }
  int failures = 0;

 private:
  void Note_Size(const benchmark::BenchmarkReporter::Run &run) {
    if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration || run.complexity_n <= 0 ||
        run.iterations <= 0) {
      return;
    }
    Scaled_Family &family = families[run.family_index];
    family.name = run.run_name.function_name;
    Sized_Case &sized = family.cases[run.per_family_instance_index];
    sized.size = run.complexity_n;
    sized.seconds.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
    sized.cpuSeconds.push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations));
  }

  void Note_Case(const benchmark::BenchmarkReporter::Run &run) {
    if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration || run.iterations <= 0) {
      return;
    }
    const std::pair<std::string, std::string> key = {run.run_name.function_name, run.run_name.args};
    Timed_Case &timed = timedCases[key];
    timed.seconds.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
    timed.cpuSeconds.push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations));
    if (run.report_label.rfind(AGAINST, 0) == 0) {
      const std::string reference = run.report_label.substr(AGAINST.size());
      if (std::find(compared.begin(), compared.end(), std::make_pair(key, reference)) == compared.end()) {
        compared.emplace_back(key, reference);
      }
    }
  }

  // A case whose reference did not run (filtered out) prints nothing.
  void Print_Reference_Ratios() {
    std::ostream &out = Ratio_Stream();
    for (const auto &[key, reference] : compared) {
      const auto found = timedCases.find({reference, key.second});
      if (found == timedCases.end()) {
        continue;
      }
      const Timed_Case &measured = timedCases.at(key);
      const std::string name = key.second.empty() ? key.first : key.first + "/" + key.second;
      char line[512];
      std::snprintf(line, sizeof line, "ratio %s: %.2fx the time of %s, %.2fx its CPU time\n", name.c_str(),
                    Ratio(measured.seconds, found->second.seconds), reference.c_str(),
                    Ratio(measured.cpuSeconds, found->second.cpuSeconds));
      out << line;
    }
  }

  // The JSON format keeps its output a document: the ratios go to the
  // error stream there.
  std::ostream &Ratio_Stream() { return Json() ? this->GetErrorStream() : this->GetOutputStream(); }

  void Print_Ratios() {
    std::ostream &out = Ratio_Stream();
    for (const auto &[index, family] : families) {
      std::vector<const Sized_Case *> cases;
      for (const auto &[instance, sized] : family.cases) {
        cases.push_back(&sized);
      }
      if (cases.size() < 2) {
        continue;
      }
      std::stable_sort(cases.begin(), cases.end(),
                       [](const Sized_Case *a, const Sized_Case *b) { return a->size < b->size; });
      const Sized_Case &smallest = *cases.front();
      for (size_t i = 1; i < cases.size(); ++i) {
        char line[512];
        std::snprintf(line, sizeof line,
                      "scale %s: %lld against %lld (%.3gx the size) takes %.2fx the time, %.2fx the CPU time\n",
                      family.name.c_str(), static_cast<long long>(cases[i]->size),
                      static_cast<long long>(smallest.size),
                      static_cast<double>(cases[i]->size) / static_cast<double>(smallest.size),
                      Ratio(cases[i]->seconds, smallest.seconds), Ratio(cases[i]->cpuSeconds, smallest.cpuSeconds));
        out << line;
      }
    }
  }
  static constexpr bool Json() { return std::is_same_v<Reporter, benchmark::JSONReporter>; }

  std::map<int64_t, Scaled_Family> families;
  std::map<std::pair<std::string, std::string>, Timed_Case> timedCases;
  // Each labelled case and its reference family, in the order first run.
  std::vector<std::pair<std::pair<std::string, std::string>, std::string>> compared;
};

// The display format named on the command line: "console" unless
// --benchmark_format says "json".
bool Wants_Json(const int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--benchmark_format=json") {
      return true;
    }
  }
  return false;
}

template <typename Reporter>
int Run(Reporter &reporter) {
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failures > 0) {
    std::fprintf(stderr, "%d benchmark(s) failed\n", reporter.failures);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const bool json = Wants_Json(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  if (json) {
    Failure_Noting_Reporter<benchmark::JSONReporter> reporter;
    return Run(reporter);
  }
  Failure_Noting_Reporter<benchmark::ConsoleReporter> reporter(
      isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
  return Run(reporter);
}
