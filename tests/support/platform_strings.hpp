// Platform strings of UTF-8 text for tests, released at the end of the scope.
#pragma once

#include "platform/text/cf_base.h"
#include "platform/text/cf_object.hpp"

#include <string>

namespace vigil::testing {

class String {
 public:
  explicit String(const std::string &text) : string_(vigil::text::MakeCFString(text)) {}
  // Takes over a string that a routine answered (may be null).
  explicit String(CFStringRef adopted) : string_(adopted) {}
  ~String() {
    if (string_ != nullptr) CFRelease(string_);
  }
  String(const String &) = delete;
  String &operator=(const String &) = delete;

  CFStringRef get() const { return string_; }
  std::string text() const {
    return string_ != nullptr ? std::string(vigil::text::CFStringView(string_)) : "<none>";
  }

 private:
  CFStringRef string_;
};

}  // namespace vigil::testing
