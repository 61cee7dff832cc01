#include "platform/core/lazy_library.hpp"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

// Two functions as a library's header would declare them: one that zlib (a
// library every system has, and that this test is not linked with) defines, and
// one that no library defines.
extern "C" const char *zlibVersion(void);
extern "C" int vigil_absent_library_function(int value);

namespace {
constinit const vigil::core::LazyLibrary kZlib("libz.so.1");
constinit const vigil::core::LazyLibrary kAbsent("libvigil-absent-library.so.7");
}  // namespace

VIGIL_LAZY_FUNCTION(kZlib, zlibVersion, (void), ())
VIGIL_LAZY_FUNCTION_DEFINITION("hidden", kAbsent, vigil_absent_library_function, (int value),
                               (value), -value)

namespace vigil::core {
namespace {

TEST(LazyLibraryTest, CallsPassOnToTheLibraryOpenedOnFirstUse) {
  const char *version = zlibVersion();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version[0], '1');
  EXPECT_EQ(zlibVersion(), version);
}

TEST(LazyLibraryTest, AMissingLibraryOrFunctionAnswersTheFallbackAndSaysWhy) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(vigil_absent_library_function(5), -5);
  EXPECT_EQ(vigil_absent_library_function(6), -6);
  const std::string said = testing::internal::GetCapturedStderr();
  // Said once, naming the library.
  EXPECT_NE(said.find("libvigil-absent-library.so.7 cannot be loaded"), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot be loaded"), said.rfind("cannot be loaded")) << said;

  testing::internal::CaptureStderr();
  EXPECT_EQ(kZlib.Find("vigil_no_such_function"), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("libz.so.1 lacks vigil_no_such_function"),
            std::string::npos);
}

}  // namespace
}  // namespace vigil::core
