/*
 * Checks the generators declared in random_generators.h against known sequences and edge seeds.
 * Values are collected through Draws into UInt64 vectors, so generators with different result
 * types are compared the same way. The R250 tests run their draws through RunInFreshProcess and
 * compare the text returned, because an R250 init after the first has no effect.
 */
#include "lib/random/random_generators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/random/fresh_process.hpp"

namespace {

using vigil::random::RunInFreshProcess;

template <typename Draw>
std::vector<UInt64> Draws(Draw draw, int count) {
  std::vector<UInt64> values;
  for (int i = 0; i < count; ++i) values.push_back(draw());
  return values;
}

std::string Hex(const std::vector<UInt64> &values) {
  std::string text;
  char buffer[24];
  for (UInt64 v : values) {
    // Each value is printed in uppercase hexadecimal with no leading zeros, followed by a space.
    // Sixteen digits, the space and the terminator fit in the 24-byte buffer.
    std::snprintf(buffer, sizeof buffer, "%llX ", static_cast<unsigned long long>(v));
    text += buffer;
  }
  return text;
}

TEST(StandardRandom, KnownSequence) {
  StandardRandomInit(1);
  // Seed 1 gives 1 * 1103515245 + 12345 = 1103527590, and shifting that right by 16 gives 16838,
  // the first value.
  EXPECT_EQ(Draws(StandardRandom, 3), (std::vector<UInt64>{16838, 1507104382, 3204589441}));
  StandardRandomInit(0);
  // Seed 0 gives 12345, which is below 65536, so shifting it right by 16 gives 0.
  EXPECT_EQ(StandardRandom(), 0u);
}

TEST(Shift32Random, KnownSequenceAndTheZeroSeed) {
  Shift32RandomInit(1);
  EXPECT_EQ(Draws(Shift32Random, 2), (std::vector<UInt64>{0x3BFFFFFF, 0xA5655555}));
  Shift32RandomInit(0);
  // Every register step is linear with no constant, so a zero register stays zero.
  EXPECT_EQ(Shift32Random(), 0u);
}

// The generator as defined, one bit at a time, against the library's word-wide
// draw over a long run from several seeds.
TEST(Shift32Random, AgreesWithTheBitSerialRegister) {
  for (UInt32 seed : {1u, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    Shift32RandomInit(seed);
    UInt32 s = seed;
    // Seed 1 runs ten million draws, and each other seed runs 100,000.
    const int draws = seed == 1 ? 10'000'000 : 100'000;
    for (int i = 0; i < draws; ++i) {
      for (int step = 0; step < 32; ++step) {
        const UInt32 feedback = (s ^ s >> 1 ^ s >> 2 ^ s >> 3 ^ s >> 5 ^ s >> 7) & 1;
        s = (((s >> 1) | (s << 31)) & ~1u) | feedback;
      }
      const UInt32 drawn = Shift32Random();
      if (drawn != s) {
        // FAIL returns from the test, so only the first mismatch is reported.
        FAIL() << "seed " << seed << ", draw " << i << ": " << drawn << " instead of " << s;
      }
    }
  }
}

TEST(HashRandom, KnownSequenceAndTheCounter) {
  HashRandomInit(1, 1, 4);
  EXPECT_EQ(Draws(HashRandom, 2), (std::vector<UInt64>{0x509C0C23, 0x161A6415}));
  HashRandomInit(7, 10, 0);
  // With 0 rounds the mixing loop never runs, so each draw is just the counter, which advances by
  // one per draw: 10, 11, 12.
  EXPECT_EQ(Draws(HashRandom, 3), (std::vector<UInt64>{10, 11, 12}));
  HashRandomInit(1, 1, 20);
  UInt32 twenty = HashRandom();
  HashRandomInit(1, 1, 1000);  // past the defined rounds: as many as there are
  // Round counts above 20 are capped at 20, so asking for 1000 rounds matches the 20-round draw.
  EXPECT_EQ(HashRandom(), twenty);
}

TEST(MixRandom, KnownSequenceFromASeededGenerator) {
  StandardRandomInit(1);
  MixRandomInit(StandardRandom);
  EXPECT_EQ(Draws(MixRandom, 3), (std::vector<UInt64>{0x7AA3B6B6, 0x9309440B, 0x0421CC15}));
}

UInt32 AlwaysZero() { return 0; }

TEST(MixRandom, ADegenerateSeedGeneratorStillEnds) {
  MixRandomInit(AlwaysZero);
  EXPECT_EQ(MixRandom(), 0u);
  MixRandomInit(nullptr);  // from the clock
  EXPECT_NE(Draws(MixRandom, 4), std::vector<UInt64>(4, 0));
}

TEST(MixRandom, BitColumnCheck) {
  std::vector<UInt32> allOnes(32, 0xFFFFFFFF);
  // The expected answers: all-ones words fail, a diagonal passes, emptying column 5 makes it fail,
  // and counts of 0 or -1 fail.
  EXPECT_FALSE(MixRandomCheckBitColumns(allOnes.data(), 32));
  std::vector<UInt32> diagonal;
  for (int i = 0; i < 32; ++i) diagonal.push_back(1u << i);
  EXPECT_TRUE(MixRandomCheckBitColumns(diagonal.data(), 32));
  diagonal[5] = 0;  // column 5 empty
  EXPECT_FALSE(MixRandomCheckBitColumns(diagonal.data(), 32));
  EXPECT_FALSE(MixRandomCheckBitColumns(diagonal.data(), 0));
  EXPECT_FALSE(MixRandomCheckBitColumns(diagonal.data(), -1));
}

TEST(R250Random, KnownSequenceAndOnlyTheFirstInitCounts) {
  std::string output = RunInFreshProcess([] {
    EXPECT_EQ(R250Random(), 0u);  // before any init
    StandardRandomInit(1);
    R250RandomInit(StandardRandom);
    std::vector<UInt64> first = Draws(R250Random, 3);
    StandardRandomInit(99);
    R250RandomInit(StandardRandom);  // changes nothing
    return Hex(first) + Hex(Draws(R250Random, 1));
  });
  std::string expected = "2EA21C16 C1104F5D 6CEE88CA ";
  EXPECT_EQ(output.substr(0, expected.size()), expected);
  std::string continued = RunInFreshProcess([] {
    StandardRandomInit(1);
    R250RandomInit(StandardRandom);
    Draws(R250Random, 3);
    return Hex(Draws(R250Random, 1));
  });
  EXPECT_EQ(output.substr(expected.size()), continued);
}

TEST(R250Random, DerivedDraws) {
  std::string output = RunInFreshProcess([] {
    StandardRandomInit(1);
    R250RandomInit(StandardRandom);
    std::vector<UInt64> values = {R250Random64(), R250Random16(), R250Random8(), R250RandomRange(5, 5),
                                  R250RandomRange(0, 0xFFFFFFFF)};
    return Hex(values);
  });
  // From the known first values: 0x2EA21C16C1104F5D, then 0x6CEE ^ 0x88CA.
  EXPECT_EQ(output.substr(0, 22), "2EA21C16C1104F5D E424 ");
  // The range 5 to 5 must print as "5", found between the separating spaces.
  EXPECT_NE(output.find(" 5 "), std::string::npos);
  for (int i = 0; i < 1000; ++i) {
    UInt32 r = R250RandomRange(10, 20);
    ASSERT_GE(r, 10u);
    ASSERT_LE(r, 20u);
  }
}

TEST(ParkMiller, BothVariantsAndTheTenThousandthValue) {
  ParkMillerRandomInit(1);
  // From seed 1, 16807 * 16807 = 282475249, which is still below the modulus, so the second value
  // is that square unchanged.
  EXPECT_EQ(Draws(ParkMillerRandomInteger, 3), (std::vector<UInt64>{16807, 282475249, 1622650073}));
  ParkMillerRandomInit(1);
  EXPECT_EQ(Draws(ParkMillerRandomFloat, 3), (std::vector<UInt64>{16807, 282475249, 1622650073}));
  ParkMillerRandomInit(1);
  SInt32 value = 0;
  for (int i = 0; i < 10000; ++i) value = ParkMillerRandomInteger();
  EXPECT_EQ(value, 1043618065);
  ParkMillerRandomInit(1);
  for (int i = 0; i < 10000; ++i) value = ParkMillerRandomFloat();
  EXPECT_EQ(value, 1043618065);
  ParkMillerRandomInit(-1);
  // The integer variant uses C++ %, which keeps the sign of a negative product. The floating
  // variant subtracts floor(x / modulus) * modulus, which is minus the modulus here, giving
  // 2147483647 - 16807.
  EXPECT_EQ(ParkMillerRandomInteger(), -16807);
  ParkMillerRandomInit(-1);
  EXPECT_EQ(ParkMillerRandomFloat(), 2147483647 - 16807);
  ParkMillerRandomInit(0);
  // A zero seed stays zero, since the multiplication has no added constant.
  EXPECT_EQ(ParkMillerRandomInteger(), 0);
}

}  // namespace
