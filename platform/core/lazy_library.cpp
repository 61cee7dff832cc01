/*
 * Opens the library at most once on the first lookup, even across threads, then resolves each
 * requested symbol. A failed open is reported once; a missing symbol is reported on each lookup.
 */
#include "platform/core/lazy_library.hpp"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

namespace vigil::core {

void *LazyLibrary::Find(const char *function) const {
  std::call_once(opened_, [this] {
    // Local: the library's names stay out of the way of every other library's.
    handle_ = dlopen(fileName_, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char *why = dlerror();
      std::fprintf(stderr, "%s: the system library %s cannot be loaded%s%s\n",
                   program_invocation_short_name, fileName_, why != nullptr ? ": " : "",
                   why != nullptr ? why : "");
    }
  });
  // A failed open leaves handle_ null for good, so later lookups return null without retrying or
  // printing again.
  if (handle_ == nullptr) return nullptr;
  void *found = dlsym(handle_, function);
  if (found == nullptr) {
    std::fprintf(stderr, "%s: the system library %s lacks %s (too old)\n",
                 program_invocation_short_name, fileName_, function);
  }
  return found;
}

}  // namespace vigil::core
