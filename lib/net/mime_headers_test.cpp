/*
 * Checks FindMIMEHeaderField, FindMIMEHeaderBestDate and FindMIMEHeaderContentLength against small
 * header blocks, given both as counted bytes and as zero-terminated text. Field copies each header
 * into a heap block of exactly its size plus one guard byte, so a search that runs past the
 * counted length sees extra text rather than an end. It then checks that the value found lies
 * inside that block. The date tests build their expected values with RFC822TextToDateTime rather
 * than from fixed numbers.
 */
#include "lib/net/mime_headers.h"

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "lib/datetime/rfc822_date.h"

namespace {

// The value found for name in header, or "(none)".
std::string Field(const std::string &header, const char *name) {
  const auto block = std::make_unique<char[]>(header.size() + 1);  // exact, plus a guard byte
  std::memcpy(block.get(), header.data(), header.size());
  // Only the empty header reaches the function as a C string, so only there must the guard be a
  // terminator; otherwise 'X' makes any read past header.size() show up as extra text.
  block[header.size()] = header.empty() ? '\0' : 'X';  // length 0 means a C string
  const char *value = nullptr;
  UInt32 length = 0;
  // The name is passed with length 0, so it is measured by its terminator.
  if (!FindMIMEHeaderField(block.get(), static_cast<UInt32>(header.size()), name, 0, &value, &length))
    return "(none)";
  EXPECT_GE(value, block.get());
  EXPECT_LE(value + length, block.get() + header.size());
  return std::string(value, length);
}

// "Update:1\nDate: x" shows that the "date" inside "Update" does not count, because a match must
// start a line. "X:\tvalue \r\n" gives "value " because only the blanks after the colon are
// skipped, not trailing ones.
TEST(MIMEHeaders, FindsFieldsAtLineStarts) {
  struct Case {
    const char *header, *name, *value;
  } const cases[] = {
      {"Subject: Hello\r\nTo: x", "Subject", "Hello"},
      {"Subject: Hello\r\nTo: x", "subject", "Hello"},
      {"Subject: Hello\r\nTo: x", "To", "x"},
      {"A: 1\rB: 2\nC: 3\r\n", "B", "2"},
      {"A: 1\rB: 2\nC: 3\r\n", "C", "3"},
      {"X: ", "X", ""},
      {"X:", "X", ""},
      {"X:\tvalue \r\n", "X", "value "},
      {"X:value", "X", "value"},
      // A name inside another field's name or value is not that field.
      {"Reply-To: a\nTo: b", "To", "b"},
      {"Update:1\nDate: x", "Date", "x"},
      {"Subject: Date: soon\r\nDate: Mon", "Date", "Mon"},
      {"Reply-To: a", "To", "(none)"},
      {"Subject Hello", "Subject", "(none)"},
      {"Subjects: Hello", "Subject", "(none)"},
      {" Subject: folded", "Subject", "(none)"},
      {"", "Subject", "(none)"},
      {"Subject", "Subject", "(none)"},
  };
  for (const Case &c : cases) EXPECT_EQ(Field(c.header, c.name), c.value) << c.header << " / " << c.name;
}

TEST(MIMEHeaders, TerminatedFormsAndOptionalOutputs) {
  const char header[] = "Content-Type: text/plain\r\nContent-Length: 12\r\n";
  const char *value = nullptr;
  UInt32 length = 0;
  // Header length 0 makes the block zero-terminated. Name length 14 takes only "Content-Length"
  // from the longer text, so the XYZ never takes part.
  EXPECT_TRUE(FindMIMEHeaderField(header, 0, "Content-LengthXYZ", 14, &value, &length));
  EXPECT_EQ(std::string(value, length), "12");
  EXPECT_TRUE(FindMIMEHeaderField(header, 0, "content-type", 0, nullptr, nullptr));
  EXPECT_FALSE(FindMIMEHeaderField(header, 0, "", 0, &value, &length));
  EXPECT_FALSE(FindMIMEHeaderField(nullptr, 0, "X", 0, &value, &length));
  EXPECT_FALSE(FindMIMEHeaderField(header, 0, nullptr, 0, &value, &length));
  // The counted length ends the block: the second line is outside it.
  EXPECT_FALSE(FindMIMEHeaderField(header, 26, "Content-Length", 0, &value, &length));
}

TEST(MIMEHeaders, BestDatePrefersLastModifiedThenExpiresThenDate) {
  const UInt32 jan5 = RFC822TextToDateTime("05 Jan 2004 10:20:30 GMT", 0, nullptr);
  const UInt32 jan6 = RFC822TextToDateTime("06 Jan 2004 10:20:30 GMT", 0, nullptr);
  const UInt32 jan7 = RFC822TextToDateTime("07 Jan 2004 10:20:30 GMT", 0, nullptr);
  DateTimeRecord record{};
  EXPECT_EQ(FindMIMEHeaderBestDate("Date: 05 Jan 2004 10:20:30 GMT\r\n"
                                   "Last-Modified: 06 Jan 2004 10:20:30 GMT\r\n",
                                   0, &record),
            jan6);
  // The record holds the winning Last-Modified date, not the Date field that comes earlier in the
  // text.
  EXPECT_EQ(record.day, 6);
  EXPECT_EQ(record.dayOfWeek, 3);
  EXPECT_EQ(FindMIMEHeaderBestDate("Date: 05 Jan 2004 10:20:30 GMT\nExpires: 07 Jan 2004 10:20:30 GMT\n", 0, nullptr),
            jan7);
  EXPECT_EQ(FindMIMEHeaderBestDate("Date: 05 Jan 2004 10:20:30 GMT", 0, nullptr), jan5);
  // The first field present decides, readable or not.
  EXPECT_EQ(FindMIMEHeaderBestDate("Date: 05 Jan 2004 10:20:30 GMT\nLast-Modified: yesterday\n", 0, &record), 0u);
  EXPECT_EQ(FindMIMEHeaderBestDate("Last-Modified: \nDate: 05 Jan 2004 10:20:30 GMT", 0, nullptr), 0u);
  DateTimeRecord untouched{1, 2, 3, 4, 5, 6, 7};
  // With no date field the record keeps what it was given, as the year check below confirms.
  EXPECT_EQ(FindMIMEHeaderBestDate("Subject: none", 0, &untouched), 0u);
  EXPECT_EQ(untouched.year, 1);
}

TEST(MIMEHeaders, EmptyDateValueIsNotReadPastTheBlock) {
  // The value ends the counted block; the bytes after it look like a date.
  const char header[] = "Date:05 Jan 2004 10:20:30 GMT";
  // Length 5 covers only "Date:", so the value is empty and the date that follows in memory must
  // not be read.
  EXPECT_EQ(FindMIMEHeaderBestDate(header, 5, nullptr), 0u);
}

TEST(MIMEHeaders, ContentLength) {
  SInt32 length = 99;
  EXPECT_TRUE(FindMIMEHeaderContentLength("Content-Length: 1234\r\n", 0, &length));
  EXPECT_EQ(length, 1234);
  EXPECT_TRUE(FindMIMEHeaderContentLength("content-length: abc\r\n", 0, &length));
  // A value with no digits still counts as present, and gives length 0.
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(FindMIMEHeaderContentLength("Content-Length: -5x", 0, &length));
  EXPECT_EQ(length, -5);
  EXPECT_TRUE(FindMIMEHeaderContentLength("Content-Length: ", 0, nullptr));
  length = 99;
  EXPECT_FALSE(FindMIMEHeaderContentLength("X-Original-Content-Length: 5", 0, &length));
  EXPECT_EQ(length, 99);
}

}  // namespace
