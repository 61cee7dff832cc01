/*
 * Checks the table between Linux input key codes and the platform's virtual key codes. A fixed set
 * of pairs is checked in both directions. Every Linux code from 0 to 255 that has a virtual key
 * must map one to one, stay below 128, and map back. More than 100 keys must be mapped.
 */
#include "platform/events/key_codes.hpp"

#include <linux/input-event-codes.h>

#include <set>

#include <gtest/gtest.h>

namespace {

using vigil::events::LinuxKeyOfVirtualKey;
using vigil::events::VirtualKeyOfLinuxKey;

TEST(KeyCodes, TheKeysTestsAskFor) {
  const std::pair<int, int> keys[] = {
      {KEY_LEFTSHIFT, 56}, {KEY_CAPSLOCK, 57}, {KEY_LEFTALT, 58}, {KEY_LEFTCTRL, 59},
      {KEY_LEFTMETA, 55},  {KEY_ESC, 53},      {KEY_F1, 122},     {KEY_F2, 120},
      {KEY_F3, 99},        {KEY_F4, 118},      {KEY_LEFT, 123},   {KEY_RIGHT, 124},
      {KEY_DOWN, 125},     {KEY_UP, 126},      {KEY_BACKSPACE, 51}, {KEY_DOT, 47},
      {KEY_A, 0},          {KEY_Z, 6},         {KEY_Q, 12},       {KEY_2, 19},
  };
  for (const auto &[linuxKey, virtualKey] : keys) {
    // Each pair is checked both ways, so a key that maps correctly in only one direction fails.
    EXPECT_EQ(VirtualKeyOfLinuxKey(linuxKey), virtualKey) << linuxKey;
    EXPECT_EQ(LinuxKeyOfVirtualKey(virtualKey), linuxKey) << virtualKey;
  }
  // KEY_RESERVED is Linux code 0, which must have no virtual key.
  EXPECT_FALSE(VirtualKeyOfLinuxKey(KEY_RESERVED));
  EXPECT_FALSE(LinuxKeyOfVirtualKey(52));  // no key has that code
}

// The table maps one to one, within the 128 codes a key map holds.
TEST(KeyCodes, OneToOne) {
  std::set<int> seen;
  for (int linuxKey = 0; linuxKey < 256; ++linuxKey) {
    const auto virtualKey = VirtualKeyOfLinuxKey(linuxKey);
    if (!virtualKey) continue;
    EXPECT_LT(*virtualKey, 128);
    EXPECT_TRUE(seen.insert(*virtualKey).second) << "virtual key " << *virtualKey << " twice";
    EXPECT_EQ(LinuxKeyOfVirtualKey(*virtualKey), linuxKey);
  }
  // Keeps a nearly empty table from passing the one-to-one checks trivially.
  EXPECT_GT(seen.size(), 100u);
}

}  // namespace
