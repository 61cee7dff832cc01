/*
 * Exercises the descriptor utilities against real files and a folder made in a temporary folder.
 * The FileLists fixture makes two files, one with a space in its name, and a folder, and records
 * each one's path, FSRef and FSSpec. Its tests build 'fss ' lists and read them back singly and as
 * arrays, then read the alias lists that BuildOpenDocumentEvent puts into open-document events. A
 * separate test covers data handles, bounded copies, running out of memory, and UTF-16 text
 * parameters.
 */
#include "lib/events/application_launching.h"
#include "lib/events/descriptor_utilities.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"
#include "platform/memory/zones.h"
#include "tests/support/temp_folder.hpp"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::TempFolder;

struct Item {
  std::string path;
  FSRef ref;
  FSSpec fileSpec;
};

// Uses EXPECT rather than ASSERT, so a failed lookup still returns the item and the test goes on.
Item ItemAt(const std::string &path) {
  Item item{path, {}, {}};
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8 *>(path.c_str()), &item.ref, nullptr), noErr);
  EXPECT_EQ(FSGetCatalogInfo(&item.ref, 0, nullptr, nullptr, &item.fileSpec, nullptr), noErr);
  return item;
}

class FileLists : public ::testing::Test {
 protected:
  // temp_ is declared before items_, so the temporary folder exists before the initializer makes
  // files in it; reordering the two members would break this.
  FileLists()
      : items_{ItemAt(temp_.File("one.txt", "1")), ItemAt(temp_.File("two words.txt", "2")),
               ItemAt(temp_.Folder("folder"))} {}
  // Copies the specs in items_ order, which the tests rely on when they compare by index.
  std::vector<FSSpec> FileSpecs() const {
    std::vector<FSSpec> fileSpecs;
    for (const Item &item : items_) fileSpecs.push_back(item.fileSpec);
    return fileSpecs;
  }
  TempFolder temp_;
  std::vector<Item> items_;
};

TEST_F(FileLists, FileSpecListsReadBackAsFileSpecsAndArrays) {
  const auto fileSpecs = FileSpecs();
  AEDesc list;
  ASSERT_EQ(AEBuildFSSpecListDesc(fileSpecs.data(), static_cast<long>(fileSpecs.size()), &list), noErr);
  long count = 0;
  ASSERT_EQ(AECountItems(&list, &count), noErr);
  ASSERT_EQ(count, 3);
  FSSpec fileSpec;
  ASSERT_EQ(AEGetNthFSSpec(&list, 2, &fileSpec), noErr);
  EXPECT_EQ(std::memcmp(&fileSpec, &fileSpecs[1], sizeof fileSpec), 0);
  std::memset(&fileSpec, 0x55, sizeof fileSpec);
  // Index 4 is one past the three items.
  EXPECT_EQ(AEGetNthFSSpec(&list, 4, &fileSpec), errAEIllegalIndex);
  EXPECT_EQ(fileSpec.vRefNum, 0);  // the 70 bytes are written also on failure

  Handle array = nullptr;
  ASSERT_EQ(AEGetFSSpecArray(&list, &array, &count), noErr);
  ASSERT_EQ(GetHandleSize(array), 3 * 70);
  // Offset 140 = 2 × 70 is the third slot.
  EXPECT_EQ(std::memcmp(*array + 140, &fileSpecs[2], 70), 0);
  DisposeHandle(array);
  // 'fss ' items are no alias records.
  FSRef ref;
  EXPECT_EQ(AEGetNthFSRef(&list, 1, &ref), errAECoercionFail);
  // The first item already fails, so the array call stops there and hands back no handle.
  EXPECT_EQ(AEGetFSRefArray(&list, &array, &count), errAECoercionFail);
  EXPECT_EQ(array, nullptr);
  AEDisposeDesc(&list);
  // Both calls reach paramErr at the null checks, before the disposed list would be read.
  EXPECT_EQ(AEGetFSSpecArray(nullptr, &array, &count), paramErr);
  EXPECT_EQ(AEGetFSSpecArray(&list, nullptr, &count), paramErr);
}

TEST_F(FileLists, OpenDocumentEventsHoldAliasLists) {
  const auto fileSpecs = FileSpecs();
  const ProcessSerialNumber self{0, kCurrentProcess};
  AppleEvent event;
  // Three specs and a signature; the direct object must then be a list of alias records that
  // resolve to the same items.
  ASSERT_EQ(BuildOpenDocumentEvent(&self, fileSpecs.data(), 3, VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S'), &event), noErr);
  AEDesc list;
  ASSERT_EQ(AEGetParamDesc(&event, keyDirectObject, typeAEList, &list), noErr);
  Handle refs = nullptr;
  long count = 0;
  ASSERT_EQ(AEGetFSRefArray(&list, &refs, &count), noErr);
  ASSERT_EQ(count, 3);
  for (long index = 0; index < count; ++index) {
    // FSCompareFSRefs answers noErr when both refs name the same item.
    EXPECT_EQ(FSCompareFSRefs(reinterpret_cast<FSRef *>(*refs) + index, &items_[index].ref), noErr);
  }
  DisposeHandle(refs);
  FSSpec fileSpec;
  ASSERT_EQ(AEGetNthFSSpec(&list, 3, &fileSpec), noErr);  // an alias resolved
  EXPECT_EQ(std::memcmp(&fileSpec, &fileSpecs[2], sizeof fileSpec), 0);
  OSType keyData = 0;
  DescType type = 0;
  // A non-zero signature is also put in as a 'prms' parameter of type typeApplSignature.
  ASSERT_EQ(AEGetParamPtr(&event, VIGIL_FOUR_CHAR_CODE('p', 'r', 'm', 's'), typeWildCard, &type, &keyData, sizeof keyData, nullptr),
            noErr);
  EXPECT_EQ(type, static_cast<DescType>(typeApplSignature));
  EXPECT_EQ(keyData, static_cast<OSType>(VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S')));
  AEDisposeDesc(&list);
  AEDisposeDesc(&event);

  // With signature 0, the 'prms' parameter is left out.
  ASSERT_EQ(BuildOpenDocumentEvent(&self, fileSpecs.data(), 1, 0, &event), noErr);
  EXPECT_EQ(AEGetParamPtr(&event, VIGIL_FOUR_CHAR_CODE('p', 'r', 'm', 's'), typeWildCard, nullptr, nullptr, 0, nullptr),
            errAEDescNotFound);
  AEDisposeDesc(&event);
  // Zero documents, a null process or a null spec list are refused with paramErr.
  EXPECT_EQ(BuildOpenDocumentEvent(&self, fileSpecs.data(), 0, 0, &event), paramErr);
  EXPECT_EQ(BuildOpenDocumentEvent(nullptr, fileSpecs.data(), 1, 0, &event), paramErr);
  EXPECT_EQ(BuildOpenDocumentEvent(&self, nullptr, 1, 0, &event), paramErr);
  // A document that is gone makes no event.
  FSSpec gone = fileSpecs[0];
  // name is a Pascal string, so index 1 is its first character; changing it names a file that does
  // not exist.
  gone.name[1] = 'X';
  EXPECT_EQ(BuildOpenDocumentEvent(&self, &gone, 1, 0, &event), fnfErr);
  // The failed build leaves the event empty.
  EXPECT_EQ(event.dataHandle, nullptr);
}

TEST(DescriptorData, HandlesCopiesAndUnicodeText) {
  AEDesc desc;
  ASSERT_EQ(AECreateDesc(typeChar, "hello", 5, &desc), noErr);
  Handle data = nullptr;
  ASSERT_EQ(AEGetDescDataHandle(&desc, &data), noErr);
  EXPECT_EQ(std::string(*data, GetHandleSize(data)), "hello");
  DisposeHandle(data);
  char buffer[3] = {};
  ASSERT_EQ(AEGetDescDataCompat(&desc, buffer, sizeof buffer), noErr);
  // The three-byte buffer receives only the first three of the five bytes.
  EXPECT_EQ(std::string(buffer, 3), "hel");
  EXPECT_EQ(AEGetDescDataHandle(nullptr, &data), paramErr);

  const THz zone = ApplicationZone();
  const Size limit = ZoneGetLimit(zone);
  // Capping the zone at what it already uses makes the next allocation fail; the old limit is
  // restored right after.
  ZoneSetLimit(zone, ZoneBytesInUse(zone));
  EXPECT_EQ(AEGetDescDataHandle(&desc, &data), memFullErr);
  ZoneSetLimit(zone, limit);
  AEDisposeDesc(&desc);

  const AEAddressDesc address{typeNull, nullptr};
  AppleEvent event;
  ASSERT_EQ(AECreateAppleEvent(VIGIL_FOUR_CHAR_CODE('t', 'e', 's', 't'), VIGIL_FOUR_CHAR_CODE('u', 't', 'x', 't'), &address, kAutoGenerateReturnID, 0, &event), noErr);
  // UTF-8 text whose UTF-16 form is checked below.
  CFStringRef string = CFStringCreateWithCString(nullptr, "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80",
                                                 kCFStringEncodingUTF8);
  ASSERT_EQ(AEPutCFStringKey(&event, VIGIL_FOUR_CHAR_CODE('n', 'a', 'm', 'e'), string), noErr);
  // Eight units leave room beyond the seven expected.
  char16_t units[8] = {};
  Size size = 0;
  DescType type = 0;
  ASSERT_EQ(AEGetParamPtr(&event, VIGIL_FOUR_CHAR_CODE('n', 'a', 'm', 'e'), typeWildCard, &type, units, sizeof units, &size), noErr);
  EXPECT_EQ(type, static_cast<DescType>(typeUnicodeText));
  EXPECT_EQ(size, 7 * 2);  // G r ü ß space and a surrogate pair
  EXPECT_EQ(std::u16string(units, 7), u"Gr\u00FC\u00DF \U0001F600");
  // A null string or a null event is refused before anything is converted.
  EXPECT_EQ(AEPutCFStringKey(&event, VIGIL_FOUR_CHAR_CODE('n', 'a', 'm', 'e'), nullptr), paramErr);
  EXPECT_EQ(AEPutCFStringKey(nullptr, VIGIL_FOUR_CHAR_CODE('n', 'a', 'm', 'e'), string), paramErr);
  CFRelease(string);
  AEDisposeDesc(&event);
}

}  // namespace
