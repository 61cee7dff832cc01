/*
 * Decides whether an IPv4 address is routable by matching it against a fixed list of CIDR blocks,
 * after first letting two listed global addresses through.
 */
#include "lib/net/ipv4_routing.h"

namespace {

struct Block {
  UInt32 network;
  int prefixLength;
  bool Contains(UInt32 address) const {
    // A prefix of 0 gets mask 0, since shifting a 32-bit value by 32 is undefined; /12 gives
    // 0xFFF00000.
    const UInt32 mask = prefixLength == 0 ? 0 : ~UInt32{0} << (32 - prefixLength);
    return (address & mask) == network;
  }
};

constexpr UInt32 Address(UInt32 a, UInt32 b, UInt32 c, UInt32 d) { return a << 24 | b << 16 | c << 8 | d; }

// Blocks that the IANA registry of reserved addresses marks as not globally
// reachable, and multicast.
constexpr Block kUnroutable[] = {
    {Address(0, 0, 0, 0), 8},      {Address(10, 0, 0, 0), 8},     {Address(100, 64, 0, 0), 10},
    {Address(127, 0, 0, 0), 8},    {Address(169, 254, 0, 0), 16}, {Address(172, 16, 0, 0), 12},
    {Address(192, 0, 0, 0), 24},   {Address(192, 0, 2, 0), 24},   {Address(192, 168, 0, 0), 16},
    {Address(198, 18, 0, 0), 15},  {Address(198, 51, 100, 0), 24}, {Address(203, 0, 113, 0), 24},
    {Address(224, 0, 0, 0), 4},    {Address(240, 0, 0, 0), 4},
};

// Inside 192.0.0/24, the two anycast addresses that are global.
constexpr UInt32 kGlobalExceptions[] = {Address(192, 0, 0, 9), Address(192, 0, 0, 10)};

}  // namespace

extern "C" Boolean IsIPRoutable(UInt32 address) {
  for (UInt32 global : kGlobalExceptions) {
    if (address == global) return 1;
  }
  for (const Block &block : kUnroutable) {
    if (block.Contains(address)) return 0;
  }
  return 1;
}
