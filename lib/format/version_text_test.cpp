/*
 * Table tests of ParseNumVersion, TextToNumVersion and NumVersionToString, followed by 5000 random
 * values written and read back through both readers. Bytes packs a NumVersion into the layout that
 * TextToNumVersion returns, so every expectation is one 32-bit value.
 */
#include "lib/format/version_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/core/result_codes.h"

namespace {

UInt32 Bytes(NumVersion v) {
  return UInt32(v.majorRev) << 24 | UInt32(v.minorAndBugRev) << 16 | UInt32(v.stage) << 8 | v.nonRelRev;
}

TEST(VersionText, ParseFromTheFront) {
  const struct {
    const char *text;
    UInt32 version;
    const char *rest;
  } cases[] = {
      {"1.2.3b4", 0x01236004, ""},
      {" 10.1", 0x0A108000, ""},
      {"1.2 final", 0x01208000, "inal"},
      {"2.0.5 a1x", 0x02054001, "x"},
      {"2.0 . 5", 0x02008000, ""},  // the fix digits must follow the dot directly
      {"3 rest", 0x03008000, " rest"},
      {"1.2.3d7 more", 0x01232007, " more"},
      {"1.2.3q9", 0x01238000, "9"},
      {"300.17.1", 0x2C118000, ""},  // kept to their field widths
      {"", 0x00008000, ""},
  };
  for (const auto &c : cases) {
    NumVersion v{};
    const char *next = nullptr;
    UInt32 remaining = 0;
    ParseNumVersion(c.text, UInt32(std::strlen(c.text)), &v, &next, &remaining);
    EXPECT_EQ(Bytes(v), c.version) << c.text;
    // next must point at the unread tail, and remaining must count its bytes.
    EXPECT_STREQ(next, c.rest) << c.text;
    EXPECT_EQ(remaining, std::strlen(c.rest));
  }
  // All outputs are optional.
  ParseNumVersion("1.2", 3, nullptr, nullptr, nullptr);
}

TEST(VersionText, WholeTextToValue) {
  const struct {
    const char *text;
    OSStatus status;
    UInt32 version;
  } cases[] = {
      {"1.2.3b4", noErr, 0x01236004},
      {"1.2", noErr, 0x01208000},
      {"1-2a1", noErr, 0x01204001},
      {"  7", noErr, 0x07008000},
      {"1.2.3", noErr, 0x01238000},
      {"1.2f5", noErr, 0x01208005},
      {"2.1d0", noErr, 0x02102000},
      {"1.20", noErr, 0x01408000},  // minor 20 spills into the major byte's neighbour
      {"x1.2", kLibMalformedErr, 0xDEADBEEF},
      {"", kLibMalformedErr, 0xDEADBEEF},
  };
  for (const auto &c : cases) {
    // 0xDEADBEEF shows whether the value is left untouched on error.
    UInt32 v = 0xDEADBEEF;
    // UInt32(-1) makes the text zero-terminated.
    EXPECT_EQ(TextToNumVersion(c.text, UInt32(-1), &v), c.status) << c.text;
    EXPECT_EQ(v, c.version) << c.text;
  }
  UInt32 v = 0;
  // Only '1.2' lies within the length, so the stage and release are never read.
  EXPECT_EQ(TextToNumVersion("1.2b3zzz", 3, &v), noErr);  // the length bounds the text
  EXPECT_EQ(v, 0x01208000u);
  // A null text is refused too.
  EXPECT_EQ(TextToNumVersion(nullptr, 4, &v), kLibMalformedErr);
}

TEST(VersionText, ValueToText) {
  const struct {
    UInt32 version;
    const char *text;
  } cases[] = {
      {0x01236004, "1.2.3b4"}, {0x01208000, "1.2"},   {0x01008005, "1.0f5"},   {0x02102000, "2.1d0"},
      {0x01118000, "1.1.1"},   {0x10008000, "16.0"},  {0x01234204, "1.2.3"},   {0xFFFF20FF, "255.15.15d255"},
  };
  char buffer[32];
  for (const auto &c : cases) EXPECT_STREQ(NumVersionToString(c.version, buffer), c.text) << std::hex << c.version;
}

TEST(VersionText, RandomVersionsRoundTrip) {
  // The fixed seed keeps the 5000 cases the same on every run.
  std::mt19937 rng(3);
  const UInt8 stages[] = {kVersionDevelopment, kVersionAlpha, kVersionBeta, kVersionFinal};
  char buffer[32];
  for (int i = 0; i < 5000; ++i) {
    // Each value has random major, minor and fix, one of the four stages and a random release.
    // Every such value must write and read back unchanged, including when fix or release is 0.
    const UInt32 version = (rng() & 0xFFFF0000u) | UInt32(stages[rng() % 4]) << 8 | (rng() & 0xFF);
    const std::string text = NumVersionToString(version, buffer);
    UInt32 read = 0;
    ASSERT_EQ(TextToNumVersion(text.c_str(), UInt32(text.size()), &read), noErr) << text;
    ASSERT_EQ(read, version) << text;
    NumVersion parsed{};
    ParseNumVersion(text.c_str(), UInt32(text.size()), &parsed, nullptr, nullptr);
    ASSERT_EQ(Bytes(parsed), version) << text;
  }
}

}  // namespace
