/*
 * Exercises the resource routines end to end with gtest, on files in a temporary folder. FileWith
 * builds each file by calling FSpWriteResourceData, so every test also relies on that routine.
 * Read takes a temporary copy of one resource, and Open opens a file read-write. TearDown closes
 * resource files until none is current, so no test inherits an open file. The cases cover
 * temporary copies, running out of temporary memory, partial reads and writes, creating a missing
 * file, replacing, deleting from a locked file, renumbering, copying between files, and the icon,
 * 'INIT' and file-reference routines.
 */
#include "lib/resources/resource_data.h"
#include "lib/resources/resource_editing.h"
#include "lib/resources/resource_files_compat.h"
#include "lib/resources/temporary_resources.h"

#include "platform/core/four_char_code.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/memory/handles.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/resources/resources.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

constexpr ResType kData = VIGIL_FOUR_CHAR_CODE('D', 'A', 'T', 'A');
constexpr ResType kOther = VIGIL_FOUR_CHAR_CODE('O', 'T', 'H', 'R');
constexpr ResType kFileReference = VIGIL_FOUR_CHAR_CODE('F', 'R', 'E', 'F');
constexpr ResType kInit = VIGIL_FOUR_CHAR_CODE('I', 'N', 'I', 'T');

// Copies a handle's whole block into a string, zero bytes included.
std::string BytesOf(Handle h) { return std::string(*h, static_cast<size_t>(GetHandleSize(h))); }

class ResourceRoutines : public ::testing::Test {
 protected:
  // Closing the current file makes the next open one current, and the loop ends when the current
  // file is 0.
  void TearDown() override {
    while (CurResFile() != 0) CloseResFile(CurResFile());
  }
  // A file holding the given resources, written through the routines themselves.
  FSSpec FileWith(const std::string &name,
                  const std::vector<std::tuple<ResType, SInt16, std::string, std::string>> &items) {
    const FSSpec file = FileSpecOf(folder.File(name));
    for (const auto &[type, id, resourceName, data] : items) {
      EXPECT_EQ(FSpWriteResourceData(&file, type, id, PString(resourceName).get(), data.data(),
                                     static_cast<long>(data.size()), 0),
                noErr);
    }
    return file;
  }
  std::string Read(const FSSpec &file, ResType type, SInt16 id) {
    Handle copy = nullptr;
    if (FSpGet1TempResource(&file, type, id, &copy) != noErr) return "<none>";
    std::string bytes = BytesOf(copy);
    DisposeHandle(copy);
    return bytes;
  }
  SInt16 Open(const FSSpec &file) {
    const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
    EXPECT_GT(refNum, 0);
    return refNum;
  }
  TempFolder folder;
};

TEST_F(ResourceRoutines, TemporaryCopiesAreIndependentOfTheMapAndAbsentOnesLeaveTheOutputAlone) {
  const FSSpec file = FileWith("file", {{kData, 1, "first", std::string(100, 'd')}});
  Open(file);
  // A non-null marker value shows that a failed lookup leaves the output untouched.
  Handle copy = reinterpret_cast<Handle>(0x1);
  EXPECT_EQ(GetTempResource(kData, 2, &copy), resNotFound);
  EXPECT_EQ(copy, reinterpret_cast<Handle>(0x1));
  ASSERT_EQ(GetTempResource(kData, 1, &copy), noErr);
  EXPECT_EQ(GetHandleSize(copy), 100);
  (*copy)[0] = 'X';
  DisposeHandle(copy);
  // The lookup left the resource unloaded, and the copy's change is not in it.
  SetResLoad(false);
  Handle resource = Get1Resource(kData, 1);
  SetResLoad(true);
  EXPECT_EQ(GetHandleSize(resource), 0);
  LoadResource(resource);
  EXPECT_EQ(BytesOf(resource), std::string(100, 'd'));

  SInt16 id = 0;
  // Starting at -1 shows that the routine really wrote the attributes value 0.
  SInt16 attributes = -1;
  Str255 name;
  ASSERT_EQ(Get1IndexedTempResourceWithInfo(kData, 1, &copy, &id, name, &attributes), noErr);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(std::string(name + 1, name + 1 + name[0]), "first");
  EXPECT_EQ(attributes, 0);
  DisposeHandle(copy);
  ASSERT_EQ(GetNamedTempResource(kData, PString("first").get(), &copy), noErr);
  DisposeHandle(copy);
  EXPECT_EQ(Get1IndexedTempResource(kData, 2, &copy), resNotFound);
}

TEST_F(ResourceRoutines, NoTemporaryMemoryAnswersMemFullErr) {
  const FSSpec file = FileWith("file", {{kData, 1, "", std::string(5000, 'd')}});
  Handle copy = nullptr;
  {
    // The temporary zone is limited to 1000 bytes, too small for the 5000-byte copy and write, so
    // both answer memFullErr. The limit ends with the block.
    vigil::platform::ScopedZoneLimit limit(TempZone(), 1000);
    EXPECT_EQ(FSpGet1TempResource(&file, kData, 1, &copy), memFullErr);
    EXPECT_EQ(FSpWriteResourceData(&file, kData, 2, nullptr, "x", 5000, 0), memFullErr);
    // No file is open here, so the current-file write finds none and answers resFNotFound.
    EXPECT_EQ(WriteResourceData(kData, 3, nullptr, 0, "x", 1), resFNotFound);
  }
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(Read(file, kData, 2), "<none>");
  EXPECT_EQ(CurResFile(), 0);  // every path closed the file it opened
}

TEST_F(ResourceRoutines, PartialReadsAndWritesCutOrExtendTheResource) {
  const FSSpec file = FileWith("file", {{kData, 1, "", std::string(100, 'd')}});
  char buffer[8] = {};
  long size = 0;
  EXPECT_EQ(FSpReadResourceData(&file, kData, 1, buffer, 4, &size), noErr);
  EXPECT_EQ(std::string(buffer, 4), "dddd");
  EXPECT_EQ(size, 100);

  Open(file);
  long count = 0;
  // Offset 98 with count 2 ends exactly at the 100-byte size. Count 4 would reach byte 102, so it
  // answers inputOutOfBounds.
  EXPECT_EQ(ReadResourceData(kData, 1, 98, 2, buffer, &count), noErr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReadResourceData(kData, 1, 98, 4, buffer, &count), inputOutOfBounds);
  // The write at offset 10 also cuts the resource there, leaving 10 'd' bytes then "WXYZ", 14
  // bytes in all. ID 2 is absent, so it is made with 10 zero bytes before the data.
  EXPECT_EQ(WriteResourceData(kData, 1, nullptr, 10, "WXYZ", 4), noErr);
  EXPECT_EQ(WriteResourceData(kData, 2, PString("new").get(), 10, "WXYZ", 4), noErr);
  CloseResFile(CurResFile());
  EXPECT_EQ(Read(file, kData, 1), std::string(10, 'd') + "WXYZ");
  EXPECT_EQ(Read(file, kData, 2), std::string(10, '\0') + "WXYZ");
}

TEST_F(ResourceRoutines, WritingToAMissingFileMakesATextFileAndReplacingCanBeRefused) {
  // Takes the spec of a file and then deletes that file, so the first write must create it.
  const FSSpec file = [&] {
    FSSpec made = FileSpecOf(folder.File("made"));
    std::remove((folder / "made").c_str());
    return made;
  }();
  ASSERT_EQ(FSpWriteResourceData(&file, kData, 5, nullptr, "abc", 3, 0), noErr);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&file, &info), noErr);
  EXPECT_EQ(info.fdType, VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'));
  EXPECT_EQ(info.fdCreator, VIGIL_FOUR_CHAR_CODE('M', 'P', 'S', ' '));
  // With kDoNotReplaceResource the existing ID 5 is kept, as the read below checks.
  EXPECT_EQ(FSpWriteResourceData(&file, kData, 5, nullptr, "xyz", 3, kDoNotReplaceResource),
            kResourceExistsErr);
  EXPECT_EQ(Read(file, kData, 5), "abc");
  // Null data writes length zero bytes.
  EXPECT_EQ(FSpWriteResourceData(&file, kData, 5, nullptr, nullptr, 2, 0), noErr);
  EXPECT_EQ(Read(file, kData, 5), std::string(2, '\0'));
}

TEST_F(ResourceRoutines, ReplaceResourceKeepsTheOldOneWhenTheAddFails) {
  const FSSpec file = FileWith("file", {{kData, 1, "old", "old"}, {kOther, 1, "", "other"}});
  Open(file);
  // A handle that is already a resource cannot be added again. The replacement fails with
  // addResFailed, and the old 'DATA' 1 stays, name and all.
  Handle alreadyAResource = Get1Resource(kOther, 1);
  EXPECT_EQ(ReplaceResource(alreadyAResource, kData, 1, PString("new").get()), addResFailed);
  Str255 name;
  EXPECT_EQ(Get1ResourceName(kData, 1, name), noErr);
  EXPECT_EQ(std::string(name + 1, name + 1 + name[0]), "old");
  EXPECT_EQ(Count1Resources(kData), 1);

  Handle replacement = NewHandle(3);
  std::memcpy(*replacement, "new", 3);
  EXPECT_EQ(ReplaceResource(replacement, kData, 1, PString("new").get()), noErr);
  EXPECT_EQ(ReplaceResource(NewHandle(0), kData, 9, nullptr), noErr);  // absent: added
  CloseResFile(CurResFile());
  EXPECT_EQ(Read(file, kData, 1), "new");
  EXPECT_EQ(Read(file, kData, 9), "");
  SInt16 count = 0;
  EXPECT_EQ(FSpCountResourceOfType(&file, kData, &count), noErr);
  EXPECT_EQ(count, 2);
}

TEST_F(ResourceRoutines, DeletingEveryResourceOfATypeFromALockedFile) {
  const FSSpec file = FileWith("file", {{kData, 1, "", "a"}, {kData, 2, "", "b"}, {kOther, 3, "", "c"}});
  Open(file);
  // Protection on ID 2 checks that deleting by type still removes a protected resource.
  SetResAttrs(Get1Resource(kData, 2), resProtected);
  CloseResFile(CurResFile());
  ASSERT_EQ(FSpSetFLock(&file), noErr);
  UInt32 removed = 99;
  // With unlockIfLocked 0 the locked file is refused. The count is set to 0 before the lock check,
  // so the 99 is replaced.
  EXPECT_EQ(FSpDeleteAllResourcesOfType(&file, kData, 0, &removed), fLckdErr);
  EXPECT_EQ(removed, 0u);
  EXPECT_TRUE(FSpDoesResourceExist(&file, kData, 1));
  EXPECT_EQ(FSpDeleteAllResourcesOfType(&file, kData, 1, &removed), noErr);
  EXPECT_EQ(removed, 2u);
  EXPECT_FALSE(FSpDoesResourceExist(&file, kData, 2));
  // Only the requested type is removed; the 'OTHR' resource remains.
  EXPECT_TRUE(FSpDoesResourceExist(&file, kOther, 3));
  struct stat status {};
  ASSERT_EQ(stat((folder / "file").c_str(), &status), 0);
  EXPECT_NE(status.st_mode & S_IWUSR, 0u);  // left unlocked
}

TEST_F(ResourceRoutines, RemovingRenumberingAndNames) {
  const FSSpec file = FileWith("file", {{kData, 1, "one", "1"}, {kData, 2, "two", "2"}});
  EXPECT_EQ(FSpChangeResourceTypeAndID(&file, kData, 1, kOther, 7), noErr);
  EXPECT_EQ(Read(file, kOther, 7), "1");
  EXPECT_EQ(Read(file, kData, 1), "<none>");
  // The first change removed 'DATA' 1, so a second change finds nothing.
  EXPECT_EQ(FSpChangeResourceTypeAndID(&file, kData, 1, kOther, 8), resNotFound);
  EXPECT_EQ(FSpDelete1Resource(&file, kData, 2), noErr);
  EXPECT_EQ(FSpDelete1Resource(&file, kData, 2), resNotFound);
  Open(file);
  Str255 name;
  EXPECT_EQ(GetResourceNameByTypeAndID(kOther, 7, name), noErr);
  EXPECT_EQ(std::string(name + 1, name + 1 + name[0]), "one");
  EXPECT_TRUE(DoesResourceExist(kOther, 7));
  EXPECT_EQ(RemoveResourceByTypeAndID(kOther, 7), noErr);
  EXPECT_FALSE(DoesResourceExist(kOther, 7));
  EXPECT_EQ(Delete1Resource(kOther, 7), resNotFound);
}

TEST_F(ResourceRoutines, CopyingFileResourcesKeepsNamesAndProtection) {
  const FSSpec empty = FileWith("empty", {});
  const FSSpec source = FileWith("source", {{kData, 1, "kept", "one"}, {kOther, -4, "", "two"}});
  const FSSpec destination = FileWith("destination", {{kData, 1, "", "replaced"}});
  const SInt16 sourceRef = Open(source);
  SetResAttrs(Get1Resource(kOther, -4), resProtected);
  const SInt16 destinationRef = Open(destination);
  const SInt16 emptyRef = Open(empty);
  // The empty file has no resource types, so nothing is copied and resNotFound is answered.
  EXPECT_EQ(CopyFileResources(emptyRef, destinationRef), resNotFound);
  EXPECT_EQ(CopyFileResources(sourceRef, destinationRef), noErr);
  // The copy restores the file that was current before it, which is the last one opened.
  EXPECT_EQ(CurResFile(), emptyRef);
  UseResFile(destinationRef);
  Handle copied = Get1Resource(kOther, -4);
  // The protected attribute reaches the copy because it is set after the write.
  EXPECT_EQ(GetResAttrs(copied), resProtected);
  Str255 name;
  EXPECT_EQ(Get1ResourceName(kData, 1, name), noErr);
  // The destination's unnamed 'DATA' 1 was replaced by the source's resource, name included.
  EXPECT_EQ(std::string(name + 1, name + 1 + name[0]), "kept");
  CloseResFile(destinationRef);
  EXPECT_EQ(Read(destination, kData, 1), "one");
  EXPECT_EQ(Read(destination, kOther, -4), "two");
}

TEST_F(ResourceRoutines, IconsInitsCompatibilityAndEmptyingTheFork) {
  // Each 'FREF' datum begins with a four-byte file type; the 'TEXT' one, ID 129, is the expected
  // match.
  const FSSpec file = FileWith("file", {{kFileReference, 128, "", "APPL\0\0"},
                                        {kFileReference, 129, "", "TEXT\0\1"},
                                        {kInit, 1, "", "code"},
                                        {kInit, 2, "", "more"}});
  SInt16 id = 0;
  EXPECT_EQ(FSpFindTypedIconResourceID(&file, VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), &id), noErr);
  EXPECT_EQ(id, 129);
  EXPECT_EQ(FSpFindTypedIconResourceID(&file, VIGIL_FOUR_CHAR_CODE('P', 'I', 'C', 'T'), &id),
            resNotFound);

  FSRef ref{};
  ASSERT_EQ(FSpMakeFSRef(&file, &ref), noErr);
  // Expecting support means FSOpenResFileCompat below takes the FSOpenResFile path.
  EXPECT_TRUE(HasResourceManagerHFSPlusSupport());
  SInt16 refNum = 0;
  EXPECT_EQ(FSOpenResFileCompat(&ref, fsRdWrPerm, &refNum), noErr);
  // The handles are taken before detaching so the test can check them afterwards.
  Handle code[2] = {Get1Resource(kInit, 1), Get1Resource(kInit, 2)};
  EXPECT_EQ(DetachINIT(), noErr);
  EXPECT_EQ(Count1Resources(kInit), 2);  // detached, not removed
  for (Handle h : code) {
    EXPECT_EQ(HomeResFile(h), -1);
    EXPECT_NE(HGetState(h) & kHandleStateLocked, 0);
    DisposeHandle(h);  // detached code stays in memory for whoever holds it
  }
  CloseResFile(refNum);

  EXPECT_EQ(FSpRemoveResourceFork(&file), noErr);
  SInt16 count = -1;
  // After emptying, the fork still opens and holds no 'FREF' resources.
  EXPECT_EQ(FSpCountResourceOfType(&file, kFileReference, &count), noErr);
  EXPECT_EQ(count, 0);

  const FSRef parent = vigil::testing::RefOf(folder.path());
  const UniChar name[] = {'n', 'e', 'w'};
  FSRef created{};
  // A null outSpec is accepted.
  EXPECT_EQ(FSCreateResFileCompat(&parent, 3, name, kFSCatInfoNone, nullptr, &created, nullptr),
            noErr);
  EXPECT_EQ(FSOpenResFileCompat(&created, fsRdPerm, &refNum), noErr);
  // A newly created resource file has an empty map, so it has no types.
  EXPECT_EQ(Count1Types(), 0);
}

}  // namespace
