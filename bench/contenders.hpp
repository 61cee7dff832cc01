// The benchmarks of one binary and their peers: each case of libvigil is paired
// with the peers it is measured against, and RunWithRatios (bench_ratios.hpp)
// prints the ratio of every pair that ran.
//
// Add registers a case for one contender, named "<case> | <contender>"; Pair
// pairs two benchmarks registered otherwise (BENCHMARK macros), by their full
// names as Google Benchmark reports them.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace vigil::bench {

class Contenders {
 public:
  static constexpr const char *kOurs = "vigil";

  template <typename Body>
  void Add(const std::string &caseName, const std::string &contender, Body body) {
    const std::string name = caseName + " | " + contender;
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State &state) {
      for (auto _ : state) body();
    });
    if (contender != kOurs) Pair(caseName + " | " + kOurs, name);
  }

  void Pair(std::string ours, std::string peer) {
    pairs_.emplace_back(std::move(ours), std::move(peer));
  }

  const std::vector<std::pair<std::string, std::string>> &Pairs() const { return pairs_; }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace vigil::bench
