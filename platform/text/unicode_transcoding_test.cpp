/*
 * Holds every transcoding path to the naive reference using hand-picked malformed and valid UTF-8
 * sequences, randomly mutated text, and random text in both directions. Each check runs over the
 * scalar path, the SSE2 path and, where the processor has it, the AVX2 path. Validity cases sit at
 * many offsets inside ASCII so they cross vector block edges and reach the tail handling. Fixed
 * seeds make each run repeat the same inputs.
 */
#include "platform/text/unicode_transcoding.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/unicode_reference_test_util.hpp"

namespace {

namespace paths = vigil::text::paths;
namespace reference = vigil::text::reference;

using Bytes = std::vector<std::uint8_t>;
using Units = std::vector<std::uint16_t>;

// Copies the char16_t units into the uint16_t form the paths take.
Units UnitsOf(const std::u16string &s) { return Units(s.begin(), s.end()); }

// Each validator the machine can run.
std::vector<bool (*)(const std::uint8_t *, std::size_t)> Validators() {
  // The public entry point is listed next to the named paths, so the path it dispatches to is
  // checked as well.
  std::vector<bool (*)(const std::uint8_t *, std::size_t)> all = {paths::IsValidUtf8Scalar, vigil::text::IsValidUtf8};
  if (paths::HasAvx2()) all.push_back(paths::IsValidUtf8Avx2);
  return all;
}

// The scalar path, the SSE2 one and, where the machine has it, the AVX2 one.
template <typename Path>
std::vector<Path> Converters(Path scalar, Path sse2, Path avx2) {
  std::vector<Path> all = {scalar, sse2};
  if (paths::HasAvx2()) all.push_back(avx2);
  return all;
}

// Checks every validator on the sequence alone and at every offset of a
// 70-byte ASCII run, so that it meets each vector block boundary.
void ExpectValidity(const Bytes &sequence, bool valid) {
  // With 0 to 70 leading bytes, the sequence lands at every position of a 32-byte block and across
  // two block edges. The tails of 0, 3 and 40 bytes end the text right after the sequence, shortly
  // after it, or more than a block later, so both the padded tail and the carried incomplete-block
  // check meet it.
  for (std::size_t offset = 0; offset <= 70; ++offset) {
    Bytes text(offset, 'a');
    text.insert(text.end(), sequence.begin(), sequence.end());
    for (std::size_t tail : {std::size_t{0}, std::size_t{3}, std::size_t{40}}) {
      Bytes padded = text;
      padded.insert(padded.end(), tail, 'z');
      for (auto validate : Validators()) {
        ASSERT_EQ(validate(padded.data(), padded.size()), valid)
            << "offset " << offset << " tail " << tail << " first byte " << int(sequence.empty() ? 0 : sequence[0]);
      }
    }
  }
}

TEST(Utf8Validation, ClassicMalformedSequences) {
  // Each entry is wrong on its own. Because plain ASCII surrounds it, any rejection comes from the
  // entry itself; the truncated ones meet either the end of the text or a 'z'.
  const Bytes invalid[] = {
      {0x80},                   // stray continuation
      {0xBF},
      {0xC3},                   // truncated two-byte
      {0xE2, 0x82},             // truncated three-byte
      {0xF0, 0x9F, 0x98},       // truncated four-byte
      {0xC3, 0x41},             // continuation expected
      {0xC0, 0x80},             // overlong NUL
      {0xC1, 0xBF},             // overlong two-byte
      {0xE0, 0x80, 0x80},       // overlong three-byte
      {0xE0, 0x9F, 0xBF},
      {0xF0, 0x80, 0x80, 0x80}, // overlong four-byte
      {0xF0, 0x8F, 0xBF, 0xBF},
      {0xED, 0xA0, 0x80},       // high surrogate
      {0xED, 0xBF, 0xBF},       // low surrogate
      {0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80},  // an encoded surrogate pair
      {0xF4, 0x90, 0x80, 0x80}, // above U+10FFFF
      {0xF5, 0x80, 0x80, 0x80},
      {0xF7, 0xBF, 0xBF, 0xBF},
      {0xF8, 0x88, 0x80, 0x80, 0x80},  // five-byte form
      {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80},
      {0xFE},
      {0xFF},
      {0xE2, 0x82, 0xAC, 0xAC}, // one continuation too many
      {0xC3, 0xA9, 0x80},
  };
  for (const Bytes &b : invalid) ExpectValidity(b, false);
  // The empty sequence checks plain ASCII of many lengths. The others sit on the edge of a rule;
  // for example, E0 A0 80 is the smallest three-byte form and ED 9F BF is the last one before the
  // surrogates.
  const Bytes valid[] = {
      {},
      {0x00},
      {0x7F},
      {0xC2, 0x80},
      {0xC3, 0xA9},
      {0xDF, 0xBF},
      {0xE0, 0xA0, 0x80},
      {0xED, 0x9F, 0xBF},       // U+D7FF
      {0xEE, 0x80, 0x80},       // U+E000
      {0xEF, 0xBF, 0xBF},
      {0xF0, 0x90, 0x80, 0x80},
      {0xF4, 0x8F, 0xBF, 0xBF}, // U+10FFFF
      {0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xC3, 0xA9},
  };
  for (const Bytes &b : valid) ExpectValidity(b, true);
}

std::vector<char32_t> RandomScalars(std::mt19937 &rng, std::size_t count) {
  std::vector<char32_t> scalars(count);
  // RandomScalar weights its choice so that every UTF-8 length and the range edges turn up often.
  for (char32_t &c : scalars) c = reference::RandomScalar(rng);
  return scalars;
}

// Text of the kinds the vector paths take in whole blocks: mostly ASCII, runs
// of characters below U+0800 with some ASCII, runs of three-byte characters,
// or anything.
std::vector<char32_t> RandomText(std::mt19937 &rng, int round) {
  // Up to 119 scalars; the round number picks the mix, which cycles every four rounds.
  std::vector<char32_t> scalars = RandomScalars(rng, rng() % 120);
  for (char32_t &c : scalars) {
    switch (round % 4) {
      // Round 0: seven in eight become lowercase ASCII, the rest stay random.
      case 0: if (rng() % 8) c = char32_t('a' + rng() % 26); break;
      // Round 1: two in three fall in U+0080 to U+07FF, the two-byte range, and the rest are ASCII
      // from 0x20 to 0x79.
      case 1: c = rng() % 3 ? char32_t(0x80 + rng() % 0x780) : char32_t(' ' + rng() % 90); break;
      // Round 2: nineteen in twenty fall in U+4E00 to U+9DFF, which are three-byte characters and
      // not surrogates, and the rest are digits.
      case 2: c = rng() % 20 ? char32_t(0x4E00 + rng() % 0x5000) : char32_t('0' + rng() % 10); break;
      default: break;
    }
  }
  return scalars;
}

TEST(Utf8Validation, MutatedTextAgreesWithTheReference) {
  std::mt19937 rng(21);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = reference::EncodeUtf8(RandomScalars(rng, rng() % 80));
    Bytes bytes(text.begin(), text.end());
    // Up to two bytes get random values. The text may stay valid, so the reference decoder sets
    // the expected answer.
    for (int flips = int(rng() % 3); flips > 0 && !bytes.empty(); --flips) bytes[rng() % bytes.size()] = std::uint8_t(rng());
    const bool expected = reference::DecodeUtf8(bytes.data(), bytes.size()).has_value();
    for (auto validate : Validators()) ASSERT_EQ(validate(bytes.data(), bytes.size()), expected);
  }
}

TEST(Utf8ToUtf16, EveryPathAgreesWithTheReference) {
  std::mt19937 rng(22);
  for (int round = 0; round < 4000; ++round) {
    const std::vector<char32_t> scalars = RandomText(rng, round);
    const std::string utf8 = reference::EncodeUtf8(scalars);
    const Units expected = UnitsOf(reference::EncodeUtf16(scalars));
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(utf8.data());
    // Only the scalar and SSE2 counters exist, so the AVX2 path takes no part here.
    ASSERT_EQ(paths::Utf16LengthOfUtf8Scalar(bytes, utf8.size()), expected.size());
    ASSERT_EQ(paths::Utf16LengthOfUtf8Sse2(bytes, utf8.size()), expected.size());
    for (auto convert : Converters(paths::Utf8ToUtf16Scalar, paths::Utf8ToUtf16Sse2, paths::Utf8ToUtf16Avx2)) {
      // The buffer holds exactly the expected number of units, so both the returned count and the
      // contents are compared.
      Units units(expected.size(), 0);
      ASSERT_EQ(convert(bytes, utf8.size(), units.data()), expected.size());
      ASSERT_EQ(units, expected);
    }
  }
}

TEST(Utf16ToUtf8, EveryPathAgreesWithTheReference) {
  std::mt19937 rng(23);
  for (int round = 0; round < 4000; ++round) {
    const std::vector<char32_t> scalars = RandomText(rng, round);
    std::u16string units = reference::EncodeUtf16(scalars);
    Units wide;
    std::string expected = reference::EncodeUtf8(scalars);
    // Every third round with nonempty text overwrites one unit with a value from 0xD800 to 0xDFFF.
    // It can still end up paired, so the reference decode decides whether the units convert.
    if (round % 3 == 0 && !units.empty()) {
      // An unpaired surrogate somewhere makes the units unconvertible.
      units[rng() % units.size()] = char16_t(0xD800 + rng() % 0x800);
    }
    const auto decoded = reference::DecodeUtf16(units.data(), units.size());
    wide = UnitsOf(units);
    for (auto measure : {paths::Utf8LengthOfUtf16Scalar, paths::Utf8LengthOfUtf16Sse2}) {
      // Each measurer must agree with the reference on failure and, on success, return the
      // reference UTF-8 size.
      const auto length = measure(wide.data(), wide.size());
      ASSERT_EQ(length.has_value(), decoded.has_value());
      if (decoded) {
        ASSERT_EQ(*length, reference::EncodeUtf8(*decoded).size());
      }
    }
    if (!decoded) {
      // Unmeasured units get 3 bytes of room each; every path finds the fault.
      for (auto convert : Converters(paths::Utf16ToUtf8Scalar, paths::Utf16ToUtf8Sse2, paths::Utf16ToUtf8Avx2)) {
        std::string out(3 * wide.size(), '\0');
        // A failed conversion returns nullopt, which tests false.
        ASSERT_FALSE(convert(wide.data(), wide.size(), reinterpret_cast<std::uint8_t *>(out.data())));
      }
      continue;
    }
    // Recomputed from the decoded scalars, because an overwrite that left the units valid has
    // changed the text.
    expected = reference::EncodeUtf8(*decoded);
    for (auto convert : Converters(paths::Utf16ToUtf8Scalar, paths::Utf16ToUtf8Sse2, paths::Utf16ToUtf8Avx2)) {
      std::string out(expected.size(), '\0');
      // value_or(SIZE_MAX) turns a failure into a length that cannot equal any string size.
      ASSERT_EQ(convert(wide.data(), wide.size(), reinterpret_cast<std::uint8_t *>(out.data())).value_or(SIZE_MAX),
                expected.size());
      ASSERT_EQ(out, expected);
    }
  }
}

TEST(Utf8Characters, ReadAndWriteOneAtATime) {
  const std::uint8_t euro[] = {0xE2, 0x82, 0xAC};
  const auto c = vigil::text::ReadUtf8Character(euro, 3);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->scalar, U'\u20AC');
  EXPECT_EQ(c->length, 3u);
  // The first two bytes of a three-byte sequence are incomplete and give nothing.
  EXPECT_FALSE(vigil::text::ReadUtf8Character(euro, 2));
  std::uint8_t out[4];
  EXPECT_EQ(vigil::text::WriteUtf8Character(U'\U0001F600', out), 4u);
  // The lead byte of a four-byte form starts with the bits 11110.
  EXPECT_EQ(out[0], 0xF0);
}

}  // namespace
