/*
 * Tests the volume routines against the machine's mounts. One test uses WithPrivateVolumes and
 * looks up volumes named Locked, small and Plain. Inside its callback it checks locks, free space,
 * names and name-and-date lookups, and it is skipped when mounting is impossible. The other tests
 * walk the mounted volumes by index and by list, and check feature queries and the volume of an
 * open file.
 */
#include "lib/files/volume_queries.h"

#include "platform/core/gestalt.h"
#include "platform/files/open_forks.h"
#include "platform/files/volumes.h"
#include "platform/text/cf_base.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/private_mounts.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::TempFolder;

// Answers 0 when the lookup fails, which the checks below treat as missing.
SInt16 VolumeNamed(const char *name) {
  SInt16 vRefNum = 0;
  return GetVolumeRefFromName(PString(name).get(), &vRefNum) == noErr ? vRefNum : 0;
}

TEST(VolumeQueries, AnswerFromTheMachinesMounts) {
  TempFolder folder;
  const int status = vigil::testing::WithPrivateVolumes(folder.path(), [&] {
    const SInt16 locked = VolumeNamed("Locked");
    // The trailing colon exercises the path where none is appended.
    const SInt16 small = VolumeNamed("small:");
    const SInt16 plain = VolumeNamed("Plain");
    VIGIL_CHILD_CHECK(locked != 0 && small != 0 && plain != 0 && small != plain);

    Boolean answer = true;
    VIGIL_CHILD_CHECK(IsVolumeLocked(locked, &answer) == noErr && answer);
    VIGIL_CHILD_CHECK(IsVolumeLocked(small, &answer) == noErr && !answer);
    VIGIL_CHILD_CHECK(IsVolumeLocked(small, nullptr) == paramErr);
    VIGIL_CHILD_CHECK(IsNetworkVolume(small, &answer) == noErr && !answer);
    VIGIL_CHILD_CHECK(FSIsHFSPlusVolume(small, &answer) == noErr && !answer);
    VIGIL_CHILD_CHECK(!IsVolumeEjected(small));

    UInt64 bytes = 0;
    // These figures follow from the small volume having 16 free blocks of 4096 bytes.
    VIGIL_CHILD_CHECK(FSGetVolumeFreeSpaceBytes(small, &bytes) == noErr && bytes == 65536);
    VIGIL_CHILD_CHECK(FSGetVolumeFreeSpaceKiloBytes(small, &bytes) == noErr && bytes == 64);
    VIGIL_CHILD_CHECK(GetVolumeFreeSpaceBytes(small) == 65536);
    VIGIL_CHILD_CHECK(GetVolumeFreeSpaceKiloBytes(small) == 64);
    VIGIL_CHILD_CHECK(GetVolumeAllocationBlockSize(small) == 4096);
    SInt32 shortfall = -1;
    VIGIL_CHILD_CHECK(IsDiskSpaceAvailable(small, 10000, &shortfall) && shortfall == 0);
    // One block is always kept in reserve.
    VIGIL_CHILD_CHECK(!IsDiskSpaceAvailable(small, 61440, &shortfall) && shortfall == 0);
    // The shortfall is 65536 + 4096 - 65536, one block.
    VIGIL_CHILD_CHECK(!IsDiskSpaceAvailable(small, 65536, &shortfall) && shortfall == 4096);

    PString name;
    VIGIL_CHILD_CHECK(GetVolumeName(plain, name.get()) == noErr && name.str() == "Plain");
    CFStringRef parentName = nullptr;
    const std::string inside = folder / "Plain/file";
    // Creating the file gives FSPathMakeRef an existing item to resolve.
    std::fclose(std::fopen(inside.c_str(), "w"));
    VIGIL_CHILD_CHECK(FSPathGetParentVolumeName(inside.c_str(), &parentName) == noErr);
    VIGIL_CHILD_CHECK(std::string(CFStringGetCStringPtr(parentName, kCFStringEncodingUTF8)) == "Plain");
    CFRelease(parentName);

    // By name and date: the name wins when the date fits; a name that no
    // volume has falls back to a volume of that date; neither is nsvErr.
    HParamBlockRec block{};
    block.volumeParam.ioVRefNum = plain;
    VIGIL_CHILD_CHECK(PBHGetVInfoSync(&block) == noErr);
    // Plain's creation date is read directly so that lookups can match it exactly.
    const UInt32 plainDate = block.volumeParam.ioVCrDate;
    SInt16 found = 0;
    VIGIL_CHILD_CHECK(FindNamedDatedVolume(PString("PLAIN").get(), plainDate, &found) == noErr &&
                found == plain);
    // A date that does not fit still answers Plain through the name fallback.
    VIGIL_CHILD_CHECK(FindNamedDatedVolume(PString("Plain").get(), plainDate + 100000, &found) ==
                    noErr &&
                found == plain);
    // Another volume may share that date, so only the found volume's date is checked.
    VIGIL_CHILD_CHECK(FindNamedDatedVolume(PString("Nowhere").get(), plainDate, &found) == noErr);
    block.volumeParam.ioVRefNum = found;
    VIGIL_CHILD_CHECK(PBHGetVInfoSync(&block) == noErr && block.volumeParam.ioVCrDate == plainDate);
    // No volume is expected to have date 1, and the unknown name gives no name match.
    VIGIL_CHILD_CHECK(FindNamedDatedVolume(PString("Nowhere").get(), 1, &found) == nsvErr);
    // A null name skips every volume.
    VIGIL_CHILD_CHECK(FindNamedDatedVolume(nullptr, 0, nullptr) == nsvErr);
    return 0;
  });
  if (status == vigil::testing::kChildSkipped) GTEST_SKIP() << "cannot mount file systems here";
  EXPECT_EQ(status, 0);
}

TEST(VolumeQueries, ListsAndIndexesTheMountedVolumes) {
  std::vector<SInt16> all;
  // Walks indexes from 1 until nsvErr to collect every mounted volume in order.
  for (SInt16 index = 1;; ++index) {
    SInt16 vRefNum = 0;
    const OSErr error = GetIndexedVolumeReference(index, &vRefNum);
    if (error == nsvErr) break;
    ASSERT_EQ(error, noErr);
    all.push_back(vRefNum);
  }
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), -1);

  // Two extra slots: a count of size + 1 lets the routine store up to size + 2 entries.
  std::vector<SInt16> list(all.size() + 2, 0);
  SInt16 count = 0;  // room for one entry
  ASSERT_EQ(GetVolumeReferenceList(list.data(), &count), noErr);
  EXPECT_EQ(count, 1);
  // With room for one more than exist, the walk stops at nsvErr and the count becomes the number
  // of volumes.
  count = static_cast<SInt16>(all.size() + 1);
  ASSERT_EQ(GetVolumeReferenceList(list.data(), &count), noErr);
  EXPECT_EQ(count, static_cast<SInt16>(all.size()));
  EXPECT_EQ(std::vector<SInt16>(list.begin(), list.begin() + count), all);

  // With no volume of the name and any date, the last volume is answered.
  SInt16 found = 0;
  // Creation date 0 lets every volume fit, so the last one visited wins.
  ASSERT_EQ(FindNamedDatedVolume(PString("No Such Volume").get(), 0, &found), noErr);
  EXPECT_EQ(found, all.back());
}

TEST(VolumeQueries, FeatureQueriesAndOpenFiles) {
  EXPECT_TRUE(HasLargeVolumeSupport());
  EXPECT_TRUE(IsGestaltAttributeAvailable(gestaltFSAttr, gestaltHasHFSPlusAPIs));
  // 64 + n folds back to bit n.
  EXPECT_TRUE(IsGestaltAttributeAvailable(gestaltFSAttr, 64 + gestaltHasHFSPlusAPIs));
  EXPECT_FALSE(IsGestaltAttributeAvailable(gestaltFSAttr, 40));  // tests bit 31
  // An unknown selector makes the feature query fail, which answers false.
  EXPECT_FALSE(IsGestaltAttributeAvailable(0x3F3F3F3F, 0));

  TempFolder folder;
  const FSSpec fileSpec = vigil::testing::FileSpecOf(folder.File("open"));
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&fileSpec, fsRdPerm, &refNum), noErr);
  SInt16 vRefNum = 0;
  EXPECT_EQ(FileRefToVolumeRef(refNum, &vRefNum), noErr);
  EXPECT_EQ(vRefNum, fileSpec.vRefNum);
  EXPECT_EQ(FindVolumeReferenceNumber(refNum), fileSpec.vRefNum);
  EXPECT_EQ(FileRefToVolumeRef(-1, &vRefNum), paramErr);
  EXPECT_EQ(FindVolumeReferenceNumber(-1), 0);
  ASSERT_EQ(FSClose(refNum), noErr);
  // After closing, refNum no longer names an open file, so the control-block query fails.
  EXPECT_EQ(FindVolumeReferenceNumber(refNum), 0);
  EXPECT_EQ(FileRefToVolumeRef(refNum, &vRefNum), rfNumErr);
}

}  // namespace
