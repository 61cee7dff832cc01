// Companion files of any bytes: reading the version answers without reading
// outside them.
#include "lib/events/program_version.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  UInt32 version = 0;
  vigil::events::VersionInCompanion({data, size}, &version);
  return 0;
}
