// The entry of every bench program. A benchmark that stops with an error
// (State::SkipWithError) measured nothing, so the program then ends with a
// failure status instead of printing an error row among good figures.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Shows the runs as the chosen reporter would and remembers whether any of
// them failed.
template <typename Reporter>
class Failure_Noting_Reporter : public Reporter {
 public:
  using Reporter::Reporter;
  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run> &runs) override {
    for (const benchmark::BenchmarkReporter::Run &run : runs) {
      if (run.error_occurred) {
        failures++;
      }
    }
    Reporter::ReportRuns(runs);
  }
  int failures = 0;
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
