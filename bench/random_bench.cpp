// Each generator against std::mt19937, per draw.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratios.hpp"
#include "lib/random/random_generators.h"

namespace {

constexpr int kDraws = 1 << 16;

template <typename Draw>
void RunDraws(benchmark::State &state, Draw draw) {
  for (auto _ : state) {
    UInt32 sum = 0;
    // Every draw is converted to UInt32 and summed, and the sum goes to DoNotOptimize so the
    // compiler cannot drop the calls.
    for (int i = 0; i < kDraws; ++i) sum += UInt32(draw());
    benchmark::DoNotOptimize(sum);
  }
  // There are 65,536 draws per timed iteration, so the items-per-second figure is a rate per draw.
  state.SetItemsProcessed(state.iterations() * kDraws);
}

void Mt19937(benchmark::State &state) {
  std::mt19937 engine(1);
  RunDraws(state, [&] { return engine(); });
}

void Seed() {
  // StandardRandomInit runs first, so StandardRandom is already seeded when MixRandomInit and
  // R250RandomInit receive it.
  StandardRandomInit(1);
  Shift32RandomInit(1);
  MixRandomInit(StandardRandom);
  HashRandomInit(1, 1, 4);
  R250RandomInit(StandardRandom);
  ParkMillerRandomInit(1);
}

template <auto Draw>
void Generator(benchmark::State &state) {
  // Reseeding on every call makes each run start from the same state, whatever an earlier
  // benchmark drew.
  Seed();
  RunDraws(state, Draw);
}

}  // namespace

BENCHMARK(Mt19937)->Name("mt19937");
BENCHMARK(Generator<StandardRandom>)->Name("StandardRandom");
BENCHMARK(Generator<Shift32Random>)->Name("Shift32Random");
BENCHMARK(Generator<MixRandom>)->Name("MixRandom");
BENCHMARK(Generator<HashRandom>)->Name("HashRandom");
BENCHMARK(Generator<R250Random>)->Name("R250Random");
BENCHMARK(Generator<ParkMillerRandomInteger>)->Name("ParkMillerRandomInteger");
BENCHMARK(Generator<ParkMillerRandomFloat>)->Name("ParkMillerRandomFloat");

int main(int argc, char **argv) {
  vigil::bench::Contenders contenders;
  // These names must match those given to BENCHMARK, since each generator is paired with mt19937
  // as its peer under that name.
  for (const char *name : {"StandardRandom", "Shift32Random", "MixRandom", "HashRandom", "R250Random",
                           "ParkMillerRandomInteger", "ParkMillerRandomFloat"})
    contenders.Pair(name, "mt19937");
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
