// Decimals grouped by ',' and byte sizes in human units against snprintf, each
// doing what the C library alone would need: "%llu" followed by inserting the
// separators, and "%.2f" of the single-precision quotient with the trailing
// zeros trimmed and the unit appended.
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_ratios.hpp"
#include "bench/contenders.hpp"
#include "lib/format/number_writing.h"

namespace {

using vigil::bench::Contenders;
constexpr const char *kOurs = Contenders::kOurs;

Contenders contenders;

void GroupedBySnprintf(unsigned long long value, char *out) {
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%llu", value);
  int o = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out[o++] = ',';
    out[o++] = digits[i];
  }
  out[o] = '\0';
}

void SizeBySnprintf(unsigned long long size, char *out) {
  static const char *const units[] = {"Bytes", "KB", "MB", "GB", "TB"};
  int unit = 0;
  while (unit < 4 && size >= (1ull << (10 * (unit + 1)))) ++unit;
  int n = std::snprintf(out, 32, "%.2f", double(float(size) / float(1ull << (10 * unit))));
  while (out[n - 1] == '0') --n;
  if (out[n - 1] == '.') {
    out[n - 1] = ' ';
  } else {
    out[n++] = ' ';
  }
  std::strcpy(out + n, units[unit]);
}

}  // namespace

int main(int argc, char **argv) {
  std::mt19937_64 rng(26);
  static std::vector<unsigned long long> values;
  for (int i = 0; i < 1000; ++i) values.push_back(rng() >> (rng() % 64));
  static char out[64];
  contenders.Add("write 1000 grouped decimals", kOurs, [] {
    for (const unsigned long long v : values) UInt64ToSeparatedString(v, out);
    benchmark::DoNotOptimize(out);
  });
  contenders.Add("write 1000 grouped decimals", "snprintf", [] {
    for (const unsigned long long v : values) GroupedBySnprintf(v, out);
    benchmark::DoNotOptimize(out);
  });
  contenders.Add("write 1000 byte sizes", kOurs, [] {
    for (const unsigned long long v : values) SizeToFormattedString(v, out);
    benchmark::DoNotOptimize(out);
  });
  contenders.Add("write 1000 byte sizes", "snprintf", [] {
    for (const unsigned long long v : values) SizeBySnprintf(v, out);
    benchmark::DoNotOptimize(out);
  });
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
