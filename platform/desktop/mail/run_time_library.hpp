// Libraries that mail loads when it first needs them (libcurl, libsecret)
// rather than when the program starts: opening one, finding its functions,
// and handing out the set once it is ready.
#pragma once

#include "platform/desktop/localized_strings.hpp"

#include <dlfcn.h>

#include <string>

namespace vigil::desktop::mail {

// A library's functions once loaded, or why they are not there.
template <typename Functions>
struct RunTimeLibrary {
  Functions functions{};
  std::string error;
  bool ready = false;
};

// The library's handle; nullptr, with error saying so (cannotLoad with the
// file for its one %s, in the user's language) and the loader's reason, when
// it cannot be opened.
inline void *OpenLibrary(const char *file, const std::string &cannotLoad, std::string *error) {
  void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *why = dlerror();
    *error = FormatWithString(cannotLoad, file) + (why != nullptr ? std::string(": ") + why : std::string());
  }
  return library;
}

// Finds a function of the library (or of the libraries it loaded); the first
// one missing is named in missing.
template <typename Function>
void Resolve(void *library, const char *name, Function *function, std::string *missing) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  if (*function == nullptr && missing->empty()) *missing = name;
}

// The functions when the library is ready; else nullptr, with error saying why.
template <typename Functions>
const Functions *ReadyFunctions(const RunTimeLibrary<Functions> &library, std::string *error) {
  if (!library.ready) {
    if (error != nullptr) *error = library.error;
    return nullptr;
  }
  return &library.functions;
}

}  // namespace vigil::desktop::mail
