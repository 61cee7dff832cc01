/*
 * Checks IsIPRoutable on sample addresses and on both edges of each unroutable block. Addresses
 * are built most significant byte first, as the header requires.
 */
#include "lib/net/ipv4_routing.h"

#include <gtest/gtest.h>

namespace {

constexpr UInt32 Address(UInt32 a, UInt32 b, UInt32 c, UInt32 d) { return a << 24 | b << 16 | c << 8 | d; }

TEST(IPv4Routing, ExamplesOfPublicAndPrivateAddresses) {
  for (UInt32 address : {Address(10, 1, 2, 3), Address(127, 0, 0, 1), Address(172, 20, 0, 1),
                         Address(192, 168, 1, 1), Address(239, 1, 1, 1)})
    EXPECT_FALSE(IsIPRoutable(address)) << std::hex << address;
  // These include addresses just outside 172.16/12 and 192.168/16, and public space near
  // 100.64/10.
  for (UInt32 address : {Address(8, 8, 8, 8), Address(172, 15, 0, 1), Address(172, 32, 0, 1),
                         Address(192, 169, 0, 1), Address(128, 0, 0, 1),
                         // Public space between 64 and 127 is routable.
                         Address(66, 249, 66, 1), Address(100, 1, 1, 1), Address(64, 0, 0, 0),
                         Address(126, 255, 255, 255)})
    EXPECT_TRUE(IsIPRoutable(address)) << std::hex << address;
}

// Both ends of every block that is not globally reachable, and the addresses
// just outside each.
TEST(IPv4Routing, EdgesOfEveryUnroutableBlock) {
  // The ranges are inclusive. 192.0.0/24 is split around its two global addresses, and 224/4 and
  // 240/4 are joined into one range up to the top of the space.
  struct Block {
    UInt32 first, last;
  } const blocks[] = {
      {Address(0, 0, 0, 0), Address(0, 255, 255, 255)},         {Address(10, 0, 0, 0), Address(10, 255, 255, 255)},
      {Address(100, 64, 0, 0), Address(100, 127, 255, 255)},    {Address(127, 0, 0, 0), Address(127, 255, 255, 255)},
      {Address(169, 254, 0, 0), Address(169, 254, 255, 255)},   {Address(172, 16, 0, 0), Address(172, 31, 255, 255)},
      {Address(192, 0, 0, 0), Address(192, 0, 0, 8)},          {Address(192, 0, 0, 11), Address(192, 0, 0, 255)},
      {Address(192, 0, 2, 0), Address(192, 0, 2, 255)},         {Address(192, 168, 0, 0), Address(192, 168, 255, 255)},
      {Address(198, 18, 0, 0), Address(198, 19, 255, 255)},     {Address(198, 51, 100, 0), Address(198, 51, 100, 255)},
      {Address(203, 0, 113, 0), Address(203, 0, 113, 255)},     {Address(224, 0, 0, 0), Address(255, 255, 255, 255)},
  };
  for (const Block &block : blocks) {
    EXPECT_FALSE(IsIPRoutable(block.first)) << std::hex << block.first;
    EXPECT_FALSE(IsIPRoutable(block.last)) << std::hex << block.last;
    // Neighbours are skipped where they would wrap around the address space. They are also skipped
    // at the split's inner edges, whose neighbours .9 and .10 are checked below.
    if (block.first != 0 && block.first != Address(192, 0, 0, 11)) {
      EXPECT_TRUE(IsIPRoutable(block.first - 1)) << std::hex << block.first - 1;
    }
    if (block.last != 0xFFFFFFFFu && block.last != Address(192, 0, 0, 8)) {
      EXPECT_TRUE(IsIPRoutable(block.last + 1)) << std::hex << block.last + 1;
    }
  }
  // The two global addresses inside 192.0.0.0/24.
  EXPECT_TRUE(IsIPRoutable(Address(192, 0, 0, 9)));
  EXPECT_TRUE(IsIPRoutable(Address(192, 0, 0, 10)));
}

}  // namespace
