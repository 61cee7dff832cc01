// A system library opened on the first call of one of its functions rather than
// when the program starts. A program that never needs the library (a watch
// without a display, a bus or a block device to probe) then neither maps it nor
// pays for loading it and the libraries it pulls in.
//
// The code keeps calling the library's functions by their own names: for each
// function it uses, one line of VIGIL_LAZY_FUNCTION defines that name as a
// function that looks the library's function up once and passes the call on,
// and the program is linked without the library. When the library cannot be
// opened (or lacks a function), that is said once on standard error and the call
// answers the fallback: by default the zero of its result type (a null pointer,
// false, 0), which every caller already handles as the library's own failure.
#pragma once

#include <mutex>

namespace vigil::core {

class LazyLibrary {
 public:
  // fileName: the library's versioned file name (libX11.so.6), so that the ABI
  // the code was compiled against is the one opened.
  explicit constexpr LazyLibrary(const char *fileName) : fileName_(fileName) {}
  LazyLibrary(const LazyLibrary &) = delete;
  LazyLibrary &operator=(const LazyLibrary &) = delete;

  // The library's function of that name, the library opened on the first call;
  // nullptr when it cannot be had.
  void *Find(const char *function) const;

 private:
  const char *fileName_;
  mutable std::once_flag opened_;
  mutable void *handle_ = nullptr;
};

template <typename Function>
Function FindFunction(const LazyLibrary &library, const char *name) {
  return reinterpret_cast<Function>(library.Find(name));
}

}  // namespace vigil::core

// Defines the library function `name`, declared by the library's header, with
// its parameter list `parameters` and the same names as `arguments`:
//   VIGIL_LAZY_FUNCTION(kX11, XFlush, (Display *display), (display))
// The definition is hidden: it serves the program or library it is linked into.
#define VIGIL_LAZY_FUNCTION(library, name, parameters, arguments)                   \
  VIGIL_LAZY_FUNCTION_DEFINITION("hidden", library, name, parameters, arguments, \
                                 decltype(name arguments)())

// The same with the symbol visibility ("hidden" or "default", for a definition
// that code outside the library reaches too) and the value `fallback` answered
// when the library cannot be had.
#define VIGIL_LAZY_FUNCTION_DEFINITION(symbolVisibility, library, name, parameters, arguments, fallback) \
  extern "C" __attribute__((visibility(symbolVisibility))) auto name parameters                         \
      -> decltype(name arguments) {                                                                 \
    static const auto function = ::vigil::core::FindFunction<decltype(&name)>(library, #name);     \
    if (function == nullptr) return fallback;                                                      \
    return function arguments;                                                                     \
  }
