/*
 * Tests the keyboard helpers: edit-key classification, escape and cancel detection, hex digit
 * values, key-map bits, the no-display answers, layout-driven translation of key codes, and cancel
 * requests found in the event queue. The translation tests build event records with KeyDown and
 * change the layout through the environment between calls. The queue test posts events and must
 * flush the queue before and after.
 */
#include "lib/events/keyboard_tests.h"
#include "platform/core/result_codes.h"
#include "tests/support/scoped_environment.hpp"

#include <gtest/gtest.h>

namespace {

using vigil::testing::ScopedEnvironment;

// Builds a key-down record whose message holds the key code in bits 8 to 15 and the character in
// the low byte. For example, KeyDown(53, 27) gives 0x351B, the same message the queue test posts
// for escape.
EventRecord KeyDown(UInt16 keyCode, unsigned char character, UInt16 modifiers = 0) {
  return EventRecord{keyDown, (UInt32{keyCode} << 8) | character, 0, {0, 0}, modifiers};
}

// The address of a temporary event, valid to the end of the full expression.
const EventRecord *Ptr(const EventRecord &event) { return &event; }

// Each row is a character, a key value, modifiers and the expected answer. The rows mix plain
// control characters, key values with the character left 0, and command combinations in both
// letter cases and with Shift added.
TEST(KeyboardTests, EditKeys) {
  struct Case {
    UInt16 character, keyValue, modifiers;
    Boolean expected;
  } cases[] = {
      {28, 0, 0, 1},           {29, 0, 0, 1},       {30, 0, 0, 1},       {31, 0, 0, 1},
      {8, 0, 0, 1},            {0x3500, 0, 0, 1},   {0, 0x7A00, 0, 1},   {0, 0x7800, 0, 1},
      {0, 0x6300, 0, 1},       {0, 0x7600, 0, 1},   {'c', 0, cmdKey, 1}, {'X', 0, cmdKey, 1},
      {'v', 0, cmdKey | shiftKey, 1}, {'c', 0, 0, 0}, {'a', 0, cmdKey, 0}, {27, 0x3500, 0, 0},
      {0, 0x7A01, 0, 0},
  };
  // The streamed fields name the failing row, because the loop otherwise reports only the
  // comparison.
  for (const Case &c : cases) {
    EXPECT_EQ(IsEditKey(c.character, c.keyValue, c.modifiers), c.expected)
        << c.character << " " << c.keyValue << " " << c.modifiers;
  }
}

TEST(KeyboardTests, EscapeAndCancel) {
  EXPECT_TRUE(IsEscapeKeyEvent(Ptr(KeyDown(53, 27))));
  // The escape check needs both the character and the key code: 27 from key 50 is rejected.
  EXPECT_FALSE(IsEscapeKeyEvent(Ptr(KeyDown(50, 27))));  // character 27 from another key
  EXPECT_TRUE(IsCancelEvent(Ptr(KeyDown(53, 27))));
  // Cancel is escape or command-period. Period without command, or command with another key, is
  // not a cancel.
  EXPECT_TRUE(IsCancelEvent(Ptr(KeyDown(47, '.', cmdKey))));
  EXPECT_FALSE(IsCancelEvent(Ptr(KeyDown(47, '.'))));
  EXPECT_FALSE(IsCancelEvent(Ptr(KeyDown(43, ',', cmdKey))));
  EXPECT_FALSE(IsEscapeKeyEvent(nullptr));
}

TEST(KeyboardTests, HexKeyValues) {
  const std::pair<char, short> cases[] = {{'0', 0}, {'7', 7}, {'9', 9}, {'a', 10}, {'F', 15},
                                          {'f', 15}, {'g', -1}, {'G', -1}, {' ', -1}, {'/', -1}};
  // Only 0 to 9 and a to f in either case give a value. Every other character, even one next to
  // those ranges such as '/' or 'g', gives -1.
  for (const auto &[character, value] : cases) EXPECT_EQ(GetHexKeyValue(character), value) << character;
}

TEST(KeyboardTests, KeyMapBits) {
  KeyMap keys{};
  // Byte 7 with bit 1 set stands for key 7 * 8 + 1 = 57. The neighbouring key 56 is clear, so the
  // map is read one bit per key code, low bit first within each byte.
  reinterpret_cast<UInt8 *>(keys)[7] = 0x02;
  EXPECT_TRUE(IsKeyPressedFast(keys, 57));
  EXPECT_FALSE(IsKeyPressedFast(keys, 56));
  // 200 / 8 = 25 is past the 16 bytes of a KeyMap, so the answer is false rather than a read
  // beyond the map.
  EXPECT_FALSE(IsKeyPressedFast(keys, 200));  // past the map
}

// Without a display no key is down and nothing fails.
TEST(KeyboardTests, NoDisplayNoKeys) {
  ScopedEnvironment environment;
  environment.set("DISPLAY", std::nullopt);
  EXPECT_FALSE(IsAnyKeyDown());
  EXPECT_FALSE(IsShiftKeyDown());
  EXPECT_FALSE(IsCapsLockKeyDown());
  EXPECT_FALSE(IsControlKeyDown());
  EXPECT_FALSE(IsOptionKeyDown());
  EXPECT_FALSE(IsKeyPressed(0));
  EXPECT_FALSE(IsModifierKeyDown(cmdKey | shiftKey | optionKey | controlKey | alphaLock));
}

// Translation through the layout the environment names when there is no display.
TEST(KeyboardTests, TranslationFollowsTheLayout) {
  ScopedEnvironment environment;
  // With no display, key codes are translated through the layout that XKB_DEFAULT_LAYOUT names.
  environment.set("DISPLAY", std::nullopt).set("XKB_DEFAULT_LAYOUT", "us");
  const EventRecord commandZ = KeyDown(6, 0, cmdKey);  // the key right of left Shift
  EXPECT_EQ(GetUnmodifiedEventChar(&commandZ), 'z');
  EXPECT_TRUE(IsCommandKey('z', &commandZ));
  EXPECT_FALSE(IsCommandKey('y', &commandZ));
  EXPECT_FALSE(IsCommandKey('z', Ptr(KeyDown(6, 0))));  // no command key
  EXPECT_TRUE(IsCommandKey('Z', Ptr(KeyDown(6, 0, cmdKey | shiftKey))));
  EXPECT_TRUE(IsCommandKey('@', Ptr(KeyDown(19, 0, cmdKey | shiftKey))));  // Shift-2 on US

  // The same commandZ record now gives 'y'. The layout is therefore read at each call, not once.
  environment.set("XKB_DEFAULT_LAYOUT", "de");
  EXPECT_EQ(GetUnmodifiedEventChar(&commandZ), 'y');
  EXPECT_TRUE(IsCommandKey('y', &commandZ));
  EXPECT_FALSE(IsCommandKey('z', &commandZ));
  EXPECT_TRUE(IsCommandKey('"', Ptr(KeyDown(19, 0, cmdKey | shiftKey))));  // Shift-2 on German
  EXPECT_TRUE(IsCommandKey('@', Ptr(KeyDown(12, 0, cmdKey | optionKey))));  // AltGr-Q
  // A German letter comes back in Mac OS Roman: ö is 0x9A.
  EXPECT_EQ(static_cast<unsigned char>(GetUnmodifiedEventChar(Ptr(KeyDown(41, 0)))), 0x9A);
}

TEST(KeyboardTests, CancelRequestsInTheQueue) {
  // The queue is emptied first so that events left by earlier code cannot decide the first check.
  FlushEvents(everyEvent, 0);
  EXPECT_FALSE(CheckEventQueueForUserCancelCompat());
  // 0x0C71 is key 12 with character 'q'. A plain key in the queue is not a cancel request.
  ASSERT_EQ(PostEvent(keyDown, 0x0C71), noErr);  // q
  EXPECT_FALSE(CheckEventQueueForUserCancelCompat());
  ASSERT_EQ(PostEvent(keyDown, 0x351B), noErr);  // escape
  EXPECT_TRUE(CheckEventQueueForUserCancelCompat());
  // A second check still finds the escape, so checking takes nothing from the queue. The final
  // flush is what clears it.
  EXPECT_TRUE(CheckEventQueueForUserCancelCompat());  // left in the queue
  FlushEvents(everyEvent, 0);
  EXPECT_FALSE(CheckEventQueueForUserCancelCompat());
}

}  // namespace
