// Looks for resources in arbitrary resource forks: every offset and length of
// the fork must be checked before it is used.
#include "platform/files/alias_fork.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> fork(data, size);
  for (const SInt16 id : {SInt16{0}, SInt16{-1}, SInt16{128}}) {
    const auto found = vigil::files::ResourceInFork(fork, vigil::files::kAliasResourceType, id);
    if (found && found->size() > size) __builtin_trap();
  }
  return 0;
}
