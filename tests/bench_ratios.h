// A benchmark main that prints, after the usual table, how each benchmark compares with
// its reference measured in the same run: the reference's time per iteration divided by
// the benchmark's, so that a figure above 1 means faster than the reference. Used where a
// benchmark and its reference do the same work (the library's loader beside plain libpng,
// the renderer beside pixman), so that the ratio is read off directly.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Names the references of a benchmark run (by its full name); none: not compared.
  using References = std::function<std::vector<std::string>(const std::string&)>;

  explicit BenchRatioReporter(References references) : references_(std::move(references)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      if (times_.emplace(name, run.GetAdjustedRealTime()).second) order_.push_back(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool heading = false;
    for (const std::string& name : order_) {
      for (const std::string& reference : references_(name)) {
        const auto found = times_.find(reference);
        if (found == times_.end() || times_[name] <= 0) continue;
        if (!heading) {
          std::printf("\nSpeed against the reference in this run (reference time / time; above 1 is faster):\n");
          heading = true;
        }
        std::printf("  %-50s vs %-50s %6.2f\n", name.c_str(), reference.c_str(), found->second / times_[name]);
      }
    }
    std::fflush(stdout);
  }

 private:
  References references_;
  std::map<std::string, double> times_;
  std::vector<std::string> order_;
};

// Runs the registered benchmarks with the ratio lines at the end.
inline int RunBenchmarksWithRatios(int argc, char** argv, BenchRatioReporter::References references) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchRatioReporter reporter(std::move(references));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
