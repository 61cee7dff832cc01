/*
 * Checks the reference containers' growth steps, bounds, duplicate detection and alias resolution.
 * Numbered references fill most cases, and real files are used where aliases need them.
 */
#include "lib/files/reference_containers.h"

#include "platform/core/result_codes.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using vigil::testing::RefOf;

// Puts the number in the first four bytes of an otherwise zero reference: a distinct value that
// need not name any item.
FSRef NumberedRef(UInt32 number) {
  FSRef ref{};
  std::memcpy(ref.hidden, &number, sizeof number);
  return ref;
}

TEST(FSRefArray, CapacityGrowsInThreeSteps) {
  FSRefArray array;
  FSRefArrayInit(&array);
  const struct {
    SInt32 wanted, capacity;
  } steps[] = {{1, 32}, {32, 32}, {33, 256}, {256, 256}, {257, 4096}, {5000, 8192}};
  for (const auto &step : steps) {
    ASSERT_EQ(FSRefArrayReserve(&array, step.wanted), noErr);
    EXPECT_EQ(array.capacity, step.capacity) << "after reserving " << step.wanted;
  }
  FSRefArrayClear(&array);
  EXPECT_EQ(array.capacity, 0);
  EXPECT_EQ(FSRefArrayGetPtr(&array), nullptr);

  // Clear set the capacity back to 0, so 32 is no longer below it and is raised to the next step,
  // 256.
  ASSERT_EQ(FSRefArrayReserve(&array, 32), noErr);
  EXPECT_EQ(array.capacity, 256);
  FSRefArrayClear(&array);
}

TEST(FSRefArray, AppendsKeepEveryReferenceInOrder) {
  FSRefArray array;
  FSRefArrayInit(&array);
  for (UInt32 i = 0; i < 300; ++i) {
    const FSRef ref = NumberedRef(i);
    ASSERT_EQ(FSRefArrayAppend(&array, &ref), noErr);
  }
  EXPECT_EQ(FSRefArrayGetCount(&array), 300);
  // Appends grew the capacity from 32 to 256, then jumped to 4096 at the 257th reference.
  EXPECT_EQ(array.capacity, 4096);
  FSRef *found = nullptr;
  ASSERT_EQ(FSRefArrayGetIndexedPtr(&array, 299, &found), noErr);
  EXPECT_EQ(std::memcmp(found, NumberedRef(299).hidden, sizeof(FSRef)), 0);
  EXPECT_EQ(found, FSRefArrayGetPtr(&array) + 299);
  EXPECT_EQ(FSRefArrayGetIndexedPtr(&array, -1, &found), kLibRangeErr);
  EXPECT_EQ(FSRefArrayGetIndexedPtr(&array, 300, &found), kLibRangeErr);
  EXPECT_EQ(FSRefArrayAppend(&array, nullptr), kLibMissingArgErr);

  // Release frees the storage but leaves the numbers alone.
  FSRefArrayRelease(&array);
  EXPECT_EQ(FSRefArrayGetPtr(&array), nullptr);
  // Release leaves the count at 300 with null storage, so only Clear gives a truly empty array.
  EXPECT_EQ(FSRefArrayGetCount(&array), 300);
}

TEST(FSRefSet, NoticesReferencesSeenBeforeAcrossStorageBlocks) {
  FSRefSet *set = nullptr;
  ASSERT_EQ(FSRefSetCreate(&set), noErr);
  // 781 members need a second storage block.
  for (UInt32 i = 0; i < 781; ++i) {
    const FSRef ref = NumberedRef(i);
    ASSERT_EQ(FSRefSetAdd(set, &ref), noErr) << i;
  }
  for (UInt32 i = 0; i < 781; ++i) {
    const FSRef ref = NumberedRef(i);
    // Every reference already added is reported as present, not added again.
    ASSERT_EQ(FSRefSetAdd(set, &ref), kLibAlreadyPresentErr) << i;
  }
  const FSRef fresh = NumberedRef(781);
  EXPECT_EQ(FSRefSetAdd(set, &fresh), noErr);
  EXPECT_EQ(FSRefSetAdd(set, nullptr), kLibMissingArgErr);
  EXPECT_EQ(FSRefSetAdd(nullptr, &fresh), kLibMissingArgErr);
  EXPECT_EQ(FSRefSetRelease(set), noErr);
  // A null set is a missing argument, even for release.
  EXPECT_EQ(FSRefSetRelease(nullptr), kLibMissingArgErr);
  EXPECT_EQ(FSRefSetCreate(nullptr), kLibMissingArgErr);
}

TEST(AliasArray, FindsItemsAgainAndZeroesThoseThatAreGone) {
  vigil::testing::TempFolder folder;
  const FSRef refs[] = {RefOf(folder.File("kept.txt", "k")), RefOf(folder.File("gone.txt", "g"))};
  AliasArray aliases;
  ASSERT_EQ(AliasArrayInit(&aliases, refs, 2), noErr);
  EXPECT_EQ(aliases.count, 2u);
  // The second file is removed after its alias was made, so its alias can no longer be resolved.
  ASSERT_EQ(std::remove((folder / "gone.txt").c_str()), 0);

  FSRef found[2];
  // Filling with 0xAB shows that the lost entry is zeroed by the call, not left as it was.
  std::memset(found, 0xAB, sizeof found);
  EXPECT_EQ(AliasArrayUpdateFSRefs(&aliases, found, 2), noErr);
  EXPECT_EQ(std::memcmp(&found[0], &refs[0], sizeof(FSRef)), 0);
  const FSRef zero{};
  EXPECT_EQ(std::memcmp(&found[1], &zero, sizeof(FSRef)), 0);
  // The count must match the array's exactly.
  EXPECT_EQ(AliasArrayUpdateFSRefs(&aliases, found, 1), kLibRangeErr);
  AliasArrayRelease(&aliases);
  EXPECT_EQ(aliases.count, 0u);
  AliasArrayRelease(nullptr);

  // A reference the file manager cannot make an alias of empties the array.
  const FSRef bad[] = {refs[0], NumberedRef(7)};
  EXPECT_EQ(AliasArrayInit(&aliases, bad, 2), paramErr);
  EXPECT_EQ(aliases.count, 0u);
  EXPECT_EQ(aliases.aliases, nullptr);
  // Zero references need no array, and a null one is accepted.
  EXPECT_EQ(AliasArrayInit(&aliases, nullptr, 0), noErr);
}

}  // namespace
