// File references, triples and paths of real items, for tests of the file layer.
#pragma once

#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"

#include <string>

#include <gtest/gtest.h>

namespace vigil::testing {

inline FSRef RefOf(const std::string &path) {
  FSRef ref{};
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8 *>(path.c_str()), &ref, nullptr), noErr)
      << path;
  return ref;
}

inline FSSpec FileSpecOf(const std::string &path) {
  FSSpec fileSpec{};
  const FSRef ref = RefOf(path);
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr), noErr);
  return fileSpec;
}

inline std::string PathOf(const FSRef &ref) {
  UInt8 buffer[4096];
  if (FSRefMakePath(&ref, buffer, sizeof buffer) != noErr) return "<error>";
  return reinterpret_cast<const char *>(buffer);
}

}  // namespace vigil::testing
