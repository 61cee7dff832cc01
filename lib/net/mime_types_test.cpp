/*
 * Tests the extension table's size, order and pinned rows, and checks the lookup's case handling,
 * its cutting to the buffer, and that it leaves its outputs alone on failure. Rows that read oddly
 * are pinned, so the table's contents stay exactly as written.
 */
#include "lib/net/mime_types.h"

#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(MIMETypes, TableHoldsItsRowsInAscendingOrder) {
  int rows = 0;
  for (const ExtensionToMIMEEntry *entry = kExtensionToMIMETable; entry->extension != nullptr; ++entry) {
    ++rows;
    ASSERT_NE(entry->mimeType, nullptr);
    if (entry != kExtensionToMIMETable) {
      // Each row is compared with the one before it, which covers every adjacent pair.
      EXPECT_LT(std::strcmp(entry[-1].extension, entry->extension), 0) << entry->extension;
    }
  }
  // There are 69 rows before the null row, and index 69 is that null row.
  EXPECT_EQ(rows, 69);
  EXPECT_EQ(kExtensionToMIMETable[69].mimeType, nullptr);
  // Rows that look like slips stand as they are.
  const std::map<std::string, std::string> kept = {{"bin", "application/x-javascript"},
                                                   {"vbs", "video/mpeg"},
                                                   {"class", "application/octet-stream"},
                                                   {"cgi", "text/plain"},
                                                   {"ppm", "application/x-portable-pixmap"},
                                                   {"z", "application/x-compress"},
                                                   {"texinfo", "application/x-texinfo"}};
  for (const auto &[extension, type] : kept) {
    char buffer[64];
    UInt32 length = 0;
    ASSERT_TRUE(MapFilenameExtensionToMIMEType(static_cast<UInt32>(extension.size()), extension.c_str(),
                                               sizeof buffer, &length, buffer));
    EXPECT_EQ(std::string(buffer, length), type);
  }
}

TEST(MIMETypes, MapsExtensionsIgnoringCase) {
  char buffer[64];
  UInt32 length = 0;
  EXPECT_TRUE(MapFilenameExtensionToMIMEType(3, "JPG", sizeof buffer, &length, buffer));
  EXPECT_EQ(std::string(buffer, length), "image/jpeg");
  EXPECT_TRUE(MapFilenameExtensionToMIMEType(4, "Html", sizeof buffer, nullptr, buffer));
  // outLength is null here, so the 9 bytes of "text/html" are read straight from the buffer.
  EXPECT_EQ(std::string(buffer, 9), "text/html");
  // The length counts: a longer text is compared only as far as it says.
  EXPECT_TRUE(MapFilenameExtensionToMIMEType(3, "htmlx", sizeof buffer, &length, buffer));
  EXPECT_EQ(std::string(buffer, length), "text/html");
}

TEST(MIMETypes, CutsToTheBufferAndWritesNothingWithoutAMatch) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  UInt32 length = 99;
  EXPECT_TRUE(MapFilenameExtensionToMIMEType(3, "jpg", 5, &length, buffer));
  EXPECT_EQ(length, 5u);
  // Only the first 5 bytes change; the '#' fill that remains shows that no terminator is written
  // after a cut.
  EXPECT_EQ(std::string(buffer, sizeof buffer), "image###");
  // A zero-size buffer still reports a match, with length 0.
  EXPECT_TRUE(MapFilenameExtensionToMIMEType(3, "jpg", 0, &length, buffer));
  EXPECT_EQ(length, 0u);
  // Each case checks that neither the length nor the buffer's first byte was written. ".jpg" fails
  // because the dot is not stripped, and "" fails because no row has length 0.
  for (const char *missing : {"jp", ".jpg", "jpgs", "", "exe"}) {
    length = 99;
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(MapFilenameExtensionToMIMEType(static_cast<UInt32>(std::strlen(missing)), missing, sizeof buffer,
                                                &length, buffer))
        << missing;
    EXPECT_EQ(length, 99u);
    EXPECT_EQ(buffer[0], '#');
  }
  EXPECT_FALSE(MapFilenameExtensionToMIMEType(3, nullptr, sizeof buffer, &length, buffer));
}

}  // namespace
