// Companion files come from any disk: any bytes must either be refused or decode
// to a companion whose encoding is stable (encoding what it decodes to gives the
// same bytes again).
#include "platform/files/apple_double.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const auto companion = vigil::files::DecodeCompanion({data, size});
  if (!companion) return 0;
  (void)vigil::files::CompanionComment(*companion);
  const auto encoded = vigil::files::EncodeCompanion(*companion);
  const auto again = vigil::files::DecodeCompanion(encoded);
  if (!again || vigil::files::EncodeCompanion(*again) != encoded) std::abort();
  return 0;
}
