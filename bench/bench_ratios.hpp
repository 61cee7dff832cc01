// A benchmark main that, after the usual report, prints the ratio of each of
// our benchmarks' time to its peer's, measured in the same run. A benchmark
// that ran without its pair, failed, or has no peer at all is named as such, so
// that no comparison goes missing silently.
#pragma once

#include "bench/contenders.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vigil::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      if (run.error_occurred) {
        errors_[run.benchmark_name()] = run.error_message;
      } else {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios(const Contenders &contenders) const {
    std::printf("\nRatios (time of ours / time of the peer; below 1 is faster):\n");
    std::set<std::string> paired;
    for (const auto &[ours, peer] : contenders.Pairs()) {
      paired.insert(ours);
      paired.insert(peer);
      const bool oursRan = Ran(ours), peerRan = Ran(peer);
      if (oursRan && peerRan && times_.at(peer) != 0) {
        std::printf("  %-48s / %-40s = %.3f\n", ours.c_str(), peer.c_str(),
                    times_.at(ours) / times_.at(peer));
      } else if (oursRan || peerRan || Failed(ours) || Failed(peer)) {
        std::printf("  %-48s / %-40s : no ratio, %s\n", ours.c_str(), peer.c_str(),
                    Why(oursRan ? peer : ours).c_str());
      }
    }
    for (const auto &[name, time] : times_) {
      if (!paired.contains(name)) std::printf("  %-48s : no peer to compare with\n", name.c_str());
    }
  }

 private:
  bool Ran(const std::string &name) const { return times_.contains(name); }
  bool Failed(const std::string &name) const { return errors_.contains(name); }
  std::string Why(const std::string &name) const {
    if (const auto error = errors_.find(name); error != errors_.end()) {
      return name + " failed: " + error->second;
    }
    return name + " did not run";
  }

  std::map<std::string, double> times_;
  std::map<std::string, std::string> errors_;
};

// Runs every registered benchmark and prints the ratios of the pairs.
inline int RunWithRatios(int argc, char **argv, const Contenders &contenders) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(contenders);
  benchmark::Shutdown();
  return 0;
}

}  // namespace vigil::bench
