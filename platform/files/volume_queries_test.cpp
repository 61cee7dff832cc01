/*
 * Exercises the volume queries against the process's own mounts and against file systems mounted
 * inside a child process, where a child that cannot mount is reported as a skipped test. It also
 * checks mountinfo parsing, reading the whole mountinfo file, labelled volume names, and the
 * control blocks and catalog bits of an open file's data fork.
 */
#include "platform/files/catalog_changes.h"
#include "platform/files/item_changes.h"
#include "platform/files/open_forks.h"
#include "platform/files/volume_table.hpp"
#include "platform/files/volumes.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/private_mounts.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

// The reference number of the volume mounted at a path, by the index walk.
SInt16 VolumeAt(const std::string &mountPoint, HVolumeParam *found) {
  // Walks indexes from 1 until the query fails, comparing each returned name with the last
  // component of the mount point, the name an unlabelled mount gets. It answers 0 when nothing
  // matches.
  for (SInt16 index = 1;; ++index) {
    PString name;
    HParamBlockRec block{};
    block.volumeParam.ioVolIndex = index;
    block.volumeParam.ioNamePtr = name.get();
    if (PBHGetVInfoSync(&block) != noErr) return 0;
    const std::string leaf = std::filesystem::path(mountPoint).filename();
    if (name.str() == leaf) {
      *found = block.volumeParam;
      return block.volumeParam.ioVRefNum;
    }
  }
}

TEST(VolumeQueries, PrivateMountsAreVolumesWithTheirAttributes) {
  TempFolder folder;
  const int status = vigil::testing::WithPrivateVolumes(folder.path(), [&] {
    HVolumeParam locked{}, small{}, plain{};
    VIGIL_CHILD_CHECK(VolumeAt(folder / "Locked", &locked) != 0);
    VIGIL_CHILD_CHECK(VolumeAt(folder / "Small", &small) != 0);
    VIGIL_CHILD_CHECK(VolumeAt(folder / "Plain", &plain) != 0);
    // The "Locked" volume must carry the software-lock bit, which the query sets only for a
    // read-only mount.
    VIGIL_CHILD_CHECK((locked.ioVAtrb & kHFSVolumeSoftwareLockMask) != 0);
    VIGIL_CHILD_CHECK((small.ioVAtrb & kHFSVolumeSoftwareLockMask) == 0);
    VIGIL_CHILD_CHECK(small.ioVDRefNum < 0);  // on line
    VIGIL_CHILD_CHECK(small.ioVSigWord != kHFSPlusSigWord);
    // 64 KiB of 4 KiB blocks, all free.
    VIGIL_CHILD_CHECK(uint64_t{small.ioVAlBlkSiz} * small.ioVNmAlBlks == 64 * 1024);
    // Before anything is written, all 64 KiB are free. With so few blocks the scale stays 1, so
    // both products are exact.
    VIGIL_CHILD_CHECK(uint64_t{small.ioVAlBlkSiz} * small.ioVFrBlk == 64 * 1024);

    // The extended query by reference number, and by name with a colon.
    XVolumeParam extended{};
    extended.ioVRefNum = small.ioVRefNum;
    VIGIL_CHILD_CHECK(PBXGetVolInfoSync(&extended) == noErr);
    VIGIL_CHILD_CHECK(extended.ioVFreeBytes == 64 * 1024 && extended.ioVTotalBytes == 64 * 1024);
    PString name("small:");  // names compare without regard to case
    HParamBlockRec byName{};
    byName.volumeParam.ioVolIndex = -1;
    byName.volumeParam.ioNamePtr = name.get();
    VIGIL_CHILD_CHECK(PBHGetVInfoSync(&byName) == noErr);
    VIGIL_CHILD_CHECK(byName.volumeParam.ioVRefNum == small.ioVRefNum);
    // The query stores the volume's own name back into the same buffer, so the folded "small:"
    // comes back as "Small".
    VIGIL_CHILD_CHECK(name.str() == "Small");

    // A file written there uses up space.
    const std::string big = folder / "Small/big";
    std::FILE *file = std::fopen(big.c_str(), "wb");
    VIGIL_CHILD_CHECK(file != nullptr);
    std::string chunk(16 * 1024, 'x');
    VIGIL_CHILD_CHECK(std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size());
    std::fclose(file);
    VIGIL_CHILD_CHECK(PBXGetVolInfoSync(&extended) == noErr);
    // Writing and closing 16 KiB leaves 48 KiB available, because the free bytes follow statvfs's
    // available blocks.
    VIGIL_CHILD_CHECK(extended.ioVFreeBytes == 48 * 1024);

    // Local file systems have no server.
    GetVolParmsInfoBuffer parms{};
    // Preset to a non-zero value, so the check below proves the reply overwrote it with 0 for a
    // local file system.
    parms.vMServerAdr = 12345;
    HParamBlockRec parmsBlock{};
    parmsBlock.ioParam.ioVRefNum = small.ioVRefNum;
    parmsBlock.ioParam.ioBuffer = reinterpret_cast<Ptr>(&parms);
    // The call copies the smaller of 32 and the reply's size, so an ioActCount of 32 shows that
    // the whole request was served.
    parmsBlock.ioParam.ioReqCount = 32;
    VIGIL_CHILD_CHECK(PBHGetVolParmsSync(&parmsBlock) == noErr);
    VIGIL_CHILD_CHECK(parms.vMServerAdr == 0 && parmsBlock.ioParam.ioActCount == 32);

    // The volume's own name in UTF-16 and its root folder.
    HFSUniStr255 unicodeName{};
    FSRef root{};
    // With a real reference number the index is ignored; "Small" comes back as 5 UTF-16 units.
    VIGIL_CHILD_CHECK(FSGetVolumeInfo(small.ioVRefNum, 0, nullptr, &unicodeName, &root) == noErr);
    VIGIL_CHILD_CHECK(unicodeName.length == 5 && unicodeName.unicode[0] == 'S');
    VIGIL_CHILD_CHECK(vigil::testing::PathOf(root) == folder / "Small");
    VIGIL_CHILD_CHECK(FlushVol(nullptr, small.ioVRefNum) == noErr);
    return 0;
  });
  // A child that could not set up its mounts reports kChildSkipped, which becomes a skipped test
  // rather than a failure.
  if (status == vigil::testing::kChildSkipped) GTEST_SKIP() << "cannot mount file systems here";
  EXPECT_EQ(status, 0);
}

TEST(VolumeQueries, IndexesEndWithNoSuchVolume) {
  HParamBlockRec block{};
  // 0x7FFF is the largest positive SInt16 and lies past any real count of mounts, so the index
  // walk ends with nsvErr.
  block.volumeParam.ioVolIndex = 0x7FFF;
  EXPECT_EQ(PBHGetVInfoSync(&block), nsvErr);
  block.volumeParam.ioVolIndex = 1;
  EXPECT_EQ(PBHGetVInfoSync(&block), noErr);
  // -1 is the first reference number handed out, and the table registers the mount of "/" as soon
  // as it is built, so index 1 lands there.
  EXPECT_EQ(block.volumeParam.ioVRefNum, -1);  // the volume holding "/"
  block.volumeParam.ioVolIndex = 0;
  // With index 0 only the reference number counts, and -0x7000 belongs to no registered volume.
  block.volumeParam.ioVRefNum = -0x7000;
  EXPECT_EQ(PBHGetVInfoSync(&block), nsvErr);
}

TEST(VolumeQueries, NetworkFileSystemsAreToldByTheirType) {
  const struct {
    const char *line;
    bool network;
  } cases[] = {
      {"36 25 0:32 / /mnt/share rw,relatime - nfs4 server:/export rw,vers=4.2", true},
      {"37 25 0:33 / /mnt/win rw shared:5 - cifs //server/share rw,vers=3.0", true},
      {"38 25 0:34 / /mnt/ssh rw - fuse.sshfs me@host:/home rw", true},
      {"39 25 0:35 / /mnt/plan9 rw - 9p host rw", true},
      {"40 25 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw", false},
      {"41 25 0:36 / /tmp rw - tmpfs tmpfs rw", false},
  };
  for (const auto &c : cases) {
    const auto mount = vigil::files::ParseMountInfoLine(c.line);
    ASSERT_TRUE(mount.has_value()) << c.line;
    EXPECT_EQ(vigil::files::IsNetworkFileSystem(mount->fsType), c.network) << c.line;
  }
  // \040 is mountinfo's octal escape for a space, which the parser undoes in the mount point.
  const auto escaped =
      vigil::files::ParseMountInfoLine("42 25 0:37 / /mnt/My\\040Disk rw - vfat /dev/sdb1 rw");
  ASSERT_TRUE(escaped.has_value());
  EXPECT_EQ(escaped->mountPoint, "/mnt/My Disk");
  // A line with too few fields has no type, so it parses to nothing.
  EXPECT_FALSE(vigil::files::ParseMountInfoLine("garbage").has_value());
  const auto tabbed = vigil::files::ParseMountInfoLine("43 25 0:38 / /mnt/usb\trw - vfat\t/dev/sdc1 rw");
  ASSERT_TRUE(tabbed.has_value());
  EXPECT_EQ(tabbed->mountPoint, "/mnt/usb");
  EXPECT_EQ(tabbed->source, "/dev/sdc1");
}

TEST(VolumeQueries, EveryMountOfTheProcessIsReadWhole) {
  int lines = 0;
  bool root = false;
  // Every line read from the file must parse, and the mount of "/" must be among them.
  vigil::files::ForEachMountInfoLine([&](std::string_view line) {
    ++lines;
    const auto mount = vigil::files::ParseMountInfoLine(line);
    ASSERT_TRUE(mount.has_value()) << line;
    root = root || mount->mountPoint == "/";
  });
  EXPECT_GT(lines, 0);
  EXPECT_TRUE(root);
}

TEST(OpenForks, FileControlBlocksAnswerTheOpenFilesVolumeAndFolder) {
  TempFolder folder;
  const std::string path = folder.File("open.txt", "12345");
  const FSSpec fileSpec = FileSpecOf(path);
  SInt16 refNum = 0;
  // Opens the fork read-write, so the control block below must carry the write flag.
  ASSERT_EQ(FSpOpenDF(&fileSpec, fsRdWrPerm, &refNum), noErr);
  EXPECT_GT(refNum, 0);
  PString name;
  FCBPBRec fcb{};
  fcb.ioRefNum = refNum;
  fcb.ioNamePtr = name.get();
  ASSERT_EQ(PBGetFCBInfoSync(&fcb), noErr);
  EXPECT_EQ(fcb.ioFCBVRefNum, fileSpec.vRefNum);
  EXPECT_EQ(SInt32{fcb.ioFCBParID}, SInt32{fileSpec.parID});
  EXPECT_EQ(SInt32{fcb.ioFCBEOF}, 5);
  EXPECT_EQ(name.str(), "open.txt");
  EXPECT_NE(fcb.ioFCBFlags & kioFCBWriteMask, 0);

  CInfoPBRec record{};
  record.hFileInfo.ioVRefNum = fileSpec.vRefNum;
  record.hFileInfo.ioDirID = fileSpec.parID;
  record.hFileInfo.ioNamePtr = const_cast<StringPtr>(fileSpec.name);
  ASSERT_EQ(PBGetCatInfoSync(&record), noErr);
  // While the fork is open, the catalog reports the file-open bit and deletion is refused with
  // fBsyErr.
  EXPECT_NE(record.hFileInfo.ioFlAttrib & kioFlAttribFileOpenMask, 0);
  EXPECT_EQ(FSpDelete(&fileSpec), fBsyErr);

  HParamBlockRec flush{};
  flush.ioParam.ioRefNum = refNum;
  EXPECT_EQ(PBFlushFileSync(&flush), noErr);
  EXPECT_EQ(FSClose(refNum), noErr);
  // A second close of the same number fails with rfNumErr, and the control-block query for that
  // number then fails too.
  EXPECT_EQ(FSClose(refNum), rfNumErr);
  fcb.ioRefNum = refNum;
  EXPECT_EQ(PBGetFCBInfoSync(&fcb), rfNumErr);
  record.hFileInfo.ioDirID = fileSpec.parID;  // the query answered the file's number there
  ASSERT_EQ(PBGetCatInfoSync(&record), noErr);
  EXPECT_EQ(record.hFileInfo.ioFlAttrib & kioFlAttribFileOpenMask, 0);

  // A locked file opens for reading only.
  ASSERT_EQ(FSpSetFLock(&fileSpec), noErr);
  // A locked file refuses read-write access with fLckdErr, while fsCurPerm opens it and its
  // control block then shows no write flag.
  EXPECT_EQ(FSpOpenDF(&fileSpec, fsRdWrPerm, &refNum), fLckdErr);
  ASSERT_EQ(FSpOpenDF(&fileSpec, fsCurPerm, &refNum), noErr);
  fcb.ioRefNum = refNum;
  ASSERT_EQ(PBGetFCBInfoSync(&fcb), noErr);
  EXPECT_EQ(fcb.ioFCBFlags & kioFCBWriteMask, 0);
  EXPECT_EQ(FSClose(refNum), noErr);
}

}  // namespace

namespace {

TEST(VolumeQueries, LabelledFileSystemsAreNamedByTheirLabel) {
  TempFolder folder;
  const std::string image = folder / "disk.img";
  const std::string mountPoint = folder.Folder("unnamed");
  // Builds a 4 MB image holding an ext4 file system labelled "Archive"; without truncate or
  // mkfs.ext4 the test is skipped.
  if (std::system(("truncate -s 4M '" + image + "' && mkfs.ext4 -q -L Archive '" + image +
                   "' > /dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "cannot make an ext4 file system here";
  }
  const int status = vigil::testing::RunInChild([&] {
    // The loop mount is read-only, which the lock check below relies on.
    if (!vigil::testing::EnterPrivateMounts() ||
        std::system(("mount -o loop,ro '" + image + "' '" + mountPoint + "' 2>/dev/null").c_str()) !=
            0) {
      return vigil::testing::kChildSkipped;
    }
    // The mount folder is named "unnamed", so finding "Archive:" shows that the volume takes its
    // name from the file-system label rather than from the mount point.
    PString name("Archive:");
    HParamBlockRec block{};
    block.volumeParam.ioVolIndex = -1;
    block.volumeParam.ioNamePtr = name.get();
    VIGIL_CHILD_CHECK(PBHGetVInfoSync(&block) == noErr);
    VIGIL_CHILD_CHECK((block.volumeParam.ioVAtrb & kHFSVolumeSoftwareLockMask) != 0);
    FSRef root{};
    VIGIL_CHILD_CHECK(FSGetVolumeInfo(block.volumeParam.ioVRefNum, 0, nullptr, nullptr, &root) ==
                      noErr);
    VIGIL_CHILD_CHECK(vigil::testing::PathOf(root) == mountPoint);
    return 0;
  });
  if (status == vigil::testing::kChildSkipped) GTEST_SKIP() << "cannot mount a loop device here";
  EXPECT_EQ(status, 0);
}

}  // namespace
