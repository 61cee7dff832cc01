/*
 * Checks the companion codec against hand-built byte fixtures: the platform's 4096-byte layout
 * with and without extended attributes, a classic three-entry form, a round trip of dates, an
 * unknown entry, a comment, a fork and an attribute, a table of one-field damages that must be
 * refused, and which companions need a file at all. The expected bytes come from Put and PutText,
 * so encoding must match them exactly.
 */
#include "platform/files/apple_double.hpp"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::files::Companion;
using vigil::files::CompanionComment;
using vigil::files::DecodeCompanion;
using vigil::files::EncodeCompanion;
using Bytes = std::vector<uint8_t>;

// Fixtures are laid out by hand, field by field at the offsets the platform
// uses, independently of the encoder.
void Put(Bytes &file, size_t at, uint64_t value, size_t size) {
  // Writes the low size bytes of value, most significant first: Put(file, 24, 2, 2) stores 0x00
  // then 0x02. Nothing checks that file is large enough.
  for (size_t i = 0; i < size; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
}
void PutText(Bytes &file, size_t at, std::string_view text) {
  std::memcpy(file.data() + at, text.data(), text.size());
}

// A bplist00 holding the ASCII string `text` (shorter than 15 bytes).
Bytes PlistString(std::string_view text) {
  // Magic, one marker byte, the text, a one-byte offset table and the 32-byte trailer: for
  // "Quarterly" that is 8 + 1 + 9 + 1 + 32 = 51 bytes.
  Bytes plist(8 + 1 + text.size() + 1 + 32, 0);
  PutText(plist, 0, "bplist00");
  // The length sits in the marker's low nibble, which is why text must stay under 15 bytes: a
  // nibble of 0xF would call for an extended length.
  plist[8] = static_cast<uint8_t>(0x50 | text.size());
  PutText(plist, 9, text);
  const size_t table = 9 + text.size();
  plist[table] = 8;  // the one object's offset
  const size_t trailer = table + 1;
  plist[trailer + 6] = 1;  // offset size
  plist[trailer + 7] = 1;  // reference size
  Put(plist, trailer + 8, 1, 8);
  Put(plist, trailer + 16, 0, 8);
  Put(plist, trailer + 24, table, 8);
  return plist;
}

// The platform's 4096-byte companion: Finder info 'TEXT'/'ttxt' with flags
// 0x4100, an ATTR area with the given attributes, the empty resource fork last.
Bytes PlatformCompanion(const std::vector<std::pair<std::string, Bytes>> &attributes) {
  Bytes file(4096, 0);
  Put(file, 0, 0x00051607, 4);
  Put(file, 4, 0x00020000, 4);
  PutText(file, 8, "Mac OS X        ");
  Put(file, 24, 2, 2);
  // Two descriptors of id, offset and length. Id 9 runs from 50 for 3760 bytes, ending where the
  // fork starts at 3810, and the fork's 286 bytes end at 3810 + 286 = 4096.
  Put(file, 26, 9, 4), Put(file, 30, 50, 4), Put(file, 34, 3760, 4);
  Put(file, 38, 2, 4), Put(file, 42, 3810, 4), Put(file, 46, 286, 4);
  PutText(file, 50, "TEXTttxt");
  Put(file, 58, 0x4100, 2);
  Put(file, 60, 0x00200010, 4);  // location v 32, h 16
  PutText(file, 84, "ATTR");
  Put(file, 92, 4096, 4);  // total size
  size_t entry = 120;
  // Each attribute entry is 11 fixed bytes plus its name and a zero, rounded up to 4. With
  // "org.example.tag" alone, (120 + 11 + 16 + 3) & ~3 = 148, so the attribute data starts at 148.
  for (const auto &attribute : attributes) entry = (entry + 11 + attribute.first.size() + 1 + 3) & ~size_t{3};
  size_t data = entry;
  size_t dataLength = 0;
  for (const auto &attribute : attributes) dataLength += attribute.second.size();
  Put(file, 96, data, 4);
  Put(file, 100, dataLength, 4);
  Put(file, 118, attributes.size(), 2);
  entry = 120;
  for (const auto &[name, value] : attributes) {
    Put(file, entry, data, 4);
    Put(file, entry + 4, value.size(), 4);
    // The stored name length counts the terminating zero, which the zero-filled file already
    // holds.
    file[entry + 10] = static_cast<uint8_t>(name.size() + 1);
    PutText(file, entry + 11, name);
    entry = (entry + 11 + name.size() + 1 + 3) & ~size_t{3};
    std::memcpy(file.data() + data, value.data(), value.size());
    data += value.size();
  }
  // The empty resource fork.
  Put(file, 3810, 256, 4), Put(file, 3814, 256, 4), Put(file, 3822, 30, 4);
  // Inside the fork the map starts at 256 and is 30 bytes long, so it ends at 3810 + 256 + 30 =
  // 4096.
  Put(file, 3810 + 256 + 24, 28, 2), Put(file, 3810 + 256 + 26, 30, 2);
  Put(file, 3810 + 256 + 28, 0xFFFF, 2);
  return file;
}

TEST(AppleDouble, ReadsAndRewritesThePlatformsFileByteForByte) {
  const Bytes comment = PlistString("Quarterly");
  const Bytes tag = {0x01, 0x02, 0x03};
  for (const Bytes &file :
       {PlatformCompanion({}),
        PlatformCompanion({{"com.apple.metadata:kMDItemFinderComment", comment},
                           {"org.example.tag", tag}})}) {
    const auto companion = DecodeCompanion(file);
    ASSERT_TRUE(companion.has_value());
    EXPECT_EQ(std::string(companion->finderInfo.begin(), companion->finderInfo.begin() + 8),
              "TEXTttxt");
    // The flags 0x4100 arrive as 0x41 in finderInfo[8], and the 286-byte fork is kept whole.
    EXPECT_EQ(companion->finderInfo[8], 0x41);
    EXPECT_EQ(companion->resourceFork.size(), 286u);
    EXPECT_FALSE(companion->comment.has_value());
    EXPECT_EQ(EncodeCompanion(*companion), file);
  }
  const auto withAttributes = DecodeCompanion(PlatformCompanion(
      {{"com.apple.metadata:kMDItemFinderComment", comment}, {"org.example.tag", tag}}));
  ASSERT_EQ(withAttributes->attributes.size(), 2u);
  EXPECT_EQ(withAttributes->attributes[1].name, "org.example.tag");
  EXPECT_EQ(withAttributes->attributes[1].data, tag);
  // The comment field stayed empty above, yet CompanionComment answers the text held in the
  // comment attribute's property list.
  EXPECT_EQ(CompanionComment(*withAttributes), Bytes({'Q', 'u', 'a', 'r', 't', 'e', 'r', 'l', 'y'}));
}

TEST(AppleDouble, WritesThePlatformsLayoutForNewFinderInfo) {
  Companion companion;
  // Fourteen bytes: type and creator, flags 0x4100, then location v 32, h 16. Encoding this alone
  // must produce the fixture's empty ATTR area and empty fork.
  std::memcpy(companion.finderInfo.data(), "TEXTttxt\x41\x00\x00\x20\x00\x10", 14);
  EXPECT_EQ(EncodeCompanion(companion), PlatformCompanion({}));
}

TEST(AppleDouble, ReadsTheClassicFormOfLinuxFileServers) {
  // Zero filler; dates, then 32 bytes of Finder info, then an empty resource
  // fork pointing at the end of the file.
  Bytes file(110, 0);
  Put(file, 0, 0x00051607, 4);
  Put(file, 4, 0x00020000, 4);
  Put(file, 24, 3, 2);
  // Three descriptors: id 8 at 62 for 16 bytes, id 9 at 78 for 32, and id 2 at 110 for 0, which is
  // exactly the end of the 110-byte file.
  Put(file, 26, 8, 4), Put(file, 30, 62, 4), Put(file, 34, 16, 4);
  Put(file, 38, 9, 4), Put(file, 42, 78, 4), Put(file, 46, 32, 4);
  Put(file, 50, 2, 4), Put(file, 54, 110, 4), Put(file, 58, 0, 4);
  // The four 32-bit values at 62 should decode as creation 100 and modification 200, and
  // 0x80000000 should decode as kUnknownCompanionDate for backup.
  Put(file, 62, 100, 4), Put(file, 66, 200, 4), Put(file, 70, 0x80000000, 4), Put(file, 74, 0, 4);
  PutText(file, 78, "APPLmine");
  const auto companion = DecodeCompanion(file);
  ASSERT_TRUE(companion.has_value());
  EXPECT_EQ(std::string(companion->finderInfo.begin(), companion->finderInfo.begin() + 8),
            "APPLmine");
  ASSERT_TRUE(companion->dates.has_value());
  EXPECT_EQ(companion->dates->creation, 100);
  EXPECT_EQ(companion->dates->modification, 200);
  EXPECT_EQ(companion->dates->backup, vigil::files::kUnknownCompanionDate);
  EXPECT_TRUE(companion->resourceFork.empty());
  EXPECT_TRUE(companion->attributes.empty());
  // Rewritten in the platform's layout, it reads back the same.
  Companion again = *DecodeCompanion(EncodeCompanion(*companion));
  again.resourceFork.clear();  // written as the 286-byte empty fork
  EXPECT_EQ(again, *companion);
}

TEST(AppleDouble, KeepsUnknownEntriesCommentsAndForks) {
  Companion companion;
  companion.comment = Bytes{'h', 'i'};
  companion.dates = vigil::files::CompanionDates{1, 2, 3, 4};
  // An entry id with no field of its own must travel through otherEntries unchanged.
  companion.otherEntries.push_back({13, {'S', 'H', 'O', 'R', 'T'}});
  companion.resourceFork = Bytes(300, 7);
  companion.attributes.push_back({"user.x", 0, {9}});
  EXPECT_EQ(DecodeCompanion(EncodeCompanion(companion)), companion);
}

TEST(AppleDouble, RefusesDamagedFiles) {
  const Bytes good = PlatformCompanion({{"org.example.tag", {1, 2, 3}}});
  ASSERT_TRUE(DecodeCompanion(good).has_value());
  struct Damage {
    const char *what;
    size_t at;
    uint64_t value;
    size_t size;
  };
  // Each damage rewrites one field of the good file. For example, 400 descriptors need 26 + 400 *
  // 12 = 4826 bytes, and a fork length of 287 ends at 4097. A fork offset of 0xFFFFFFFF plus 286
  // overflows 32 bits, and 120 + 11 + 15 = 146 is the zero after "org.example.tag".
  const Damage damages[] = {
      {"magic", 0, 0x00051600, 4},
      {"version 1", 4, 0x00010000, 4},
      {"no entries", 24, 0, 2},
      {"sixteen entries", 24, 16, 2},
      {"descriptors past the end", 24, 400, 2},
      {"entry offset past the end", 30, 5000, 4},
      {"entry length past the end", 46, 287, 4},
      {"offset plus length overflowing", 42, 0xFFFFFFFF, 4},
      {"two Finder-info entries", 38, 9, 4},
      {"attribute data past the end", 120, 4095, 4},
      {"attribute count past the area", 118, 500, 2},
      {"attribute name without its zero", 120 + 11 + 15, 'x', 1},
      {"attribute name length zero", 120 + 10, 0, 1},
  };
  for (const Damage &damage : damages) {
    Bytes file = good;
    Put(file, damage.at, damage.value, damage.size);
    EXPECT_FALSE(DecodeCompanion(file).has_value()) << damage.what;
  }
  // Truncations: 25 splits the entry count, 26 has the count but no descriptors, and 49 ends one
  // byte before the second descriptor ends at 50.
  for (size_t size : {0, 4, 25, 26, 49}) {
    EXPECT_FALSE(DecodeCompanion(std::span(good).first(size)).has_value()) << size;
  }
}

TEST(AppleDouble, NeedsAFileOnlyForWhatPosixCannotHold) {
  Companion companion;
  EXPECT_FALSE(companion.NeedsFile());
  companion.resourceFork = vigil::files::EmptyResourceFork();
  EXPECT_FALSE(companion.NeedsFile());
  companion.finderInfo[8] = 0x40;
  EXPECT_TRUE(companion.NeedsFile());
}

}  // namespace
