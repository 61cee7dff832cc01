// Where the benchmarks keep the files they make once and reuse between runs.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace vigil::bench {

// name in $TMPDIR, or in /tmp when it is not set.
inline std::string ScratchPath(std::string_view name) {
  const char *base = std::getenv("TMPDIR");
  return std::string(base != nullptr ? base : "/tmp") + "/" + std::string(name);
}

}  // namespace vigil::bench
