/*
 * Tests finding resources in forks built by the test helpers, and following alias files through
 * FSResolveAliasFile. A made alias resolves to its target, a flagged file without a record stays
 * ordinary, and a removed target gives fnfErr.
 */
#include "platform/files/alias_files.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/aliases.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/resource_fork_format.hpp"
#include "tests/support/alias_files.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::PathOf;
using vigil::testing::RefOf;

TEST(AliasFiles, ResourcesAreFoundOnlyInsideWellFormedForks) {
  const std::vector<UInt8> data = {1, 2, 3};
  const auto fork = vigil::testing::ForkWithResource(vigil::files::kAliasResourceType, 0, data);
  EXPECT_EQ(vigil::files::FindForkResource(fork, vigil::files::kAliasResourceType, 0), data);
  EXPECT_FALSE(vigil::files::FindForkResource(fork, vigil::files::kAliasResourceType, 1));
  EXPECT_FALSE(vigil::files::FindForkResource(fork, 0x53545223, 0));
  // Every cut of the fork, and a data length beyond its area, is refused.
  for (size_t size = 0; size < fork.size(); ++size) {
    // Every shorter prefix must fail, since some header, map or data offset then points past its
    // end.
    EXPECT_FALSE(vigil::files::FindForkResource(std::span(fork).first(size),
                                              vigil::files::kAliasResourceType, 0))
        << size;
  }
  auto tooLong = fork;
  // Only the low byte of the 4-byte length changes; 200 claims far more than the 3 bytes stored.
  tooLong[259] = 200;  // the resource's length
  EXPECT_FALSE(vigil::files::FindForkResource(tooLong, vigil::files::kAliasResourceType, 0));
}

TEST(AliasFiles, AreResolvedToTheirTargetLikeLinks) {
  vigil::testing::TempFolder folder;
  const std::string target = folder.File("docs/target.txt", "t");
  vigil::testing::MakeAliasFile(folder / "alias", target);
  FSRef ref = RefOf(folder / "alias");
  // isFolder starts true so the test sees the call clear it.
  Boolean isFolder = true, wasAliased = false;
  ASSERT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), noErr);
  EXPECT_TRUE(wasAliased);
  EXPECT_FALSE(isFolder);
  EXPECT_EQ(PathOf(ref), target);

  // A file with the alias flag but no record is an ordinary file.
  const std::string plain = folder.File("flagged", "f");
  vigil::files::Companion companion;
  // Byte 8 is the high byte of the big-endian Finder flags, so 0x80 sets 0x8000, the alias flag.
  companion.finderInfo[8] = 0x80;
  ASSERT_EQ(vigil::files::StoreCompanion(plain, companion), noErr);
  ref = RefOf(plain);
  ASSERT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), noErr);
  EXPECT_FALSE(wasAliased);

  // With the target gone, resolving the same alias must report fnfErr.
  std::remove(target.c_str());
  ref = RefOf(folder / "alias");
  EXPECT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), fnfErr);
}

}  // namespace
