/*
 * Answers questions about keys, using either the keyboard's current state (modifier flags from the
 * event queue, the key map from GetKeys) or a key-down event's message and modifiers. An event
 * message holds the character in its low byte and the key code in the next byte, which KeyCodeOf
 * extracts. KeyTranslate turns a key code plus modifier bits back into characters for the
 * command-key and unmodified-character tests.
 */
#include "lib/events/keyboard_tests.h"

#include <algorithm>
#include <iterator>

namespace {

// Virtual key codes, which are also bit indexes into the key map.
enum : UInt16 {
  kShiftKeyCode = 56,
  kCapsLockKeyCode = 57,
  kOptionKeyCode = 58,
  kControlKeyCode = 59,
  // Key code in the high byte and character in the low byte, compared with the message's low 16
  // bits.
  kEscapeKeyAndCharacter = 0x351B
};

// Compared with charCode in IsEditKey.
constexpr UInt16 kEditCharacters[] = {28, 29, 31, 30, 8, 0x3500};
constexpr UInt16 kEditKeyValues[] = {0x7A00, 0x7800, 0x6300, 0x7600};  // F1, F2, F3, F4

UInt16 KeyCodeOf(const EventRecord &event) {
  // Bits 8 to 15 of the message: a message ending in 0x351B gives 0x35.
  return static_cast<UInt16>((event.message & keyCodeMask) >> 8);
}

}  // namespace

extern "C" Boolean IsModifierKeyDown(UInt16 modifierMask) {
  EventRecord event;
  // EventAvail looks at the queue without removing anything; only the modifiers field of the
  // result is used.
  EventAvail(everyEvent, &event);
  return (event.modifiers & modifierMask) != 0;
}

extern "C" Boolean IsCommandKey(char character, const EventRecord *event) {
  if (event == nullptr || (event->modifiers & cmdKey) == 0) return false;
  // A fresh zero state on each call keeps dead-key state from carrying over from one call to the
  // next.
  UInt32 state = 0;
  // Clearing the command bit lets KeyTranslate give the plain character, while modifier bits from
  // 0x0200 up, such as shift and option, still apply.
  const UInt16 modifiers = event->modifiers & 0xFE00;  // no command bit, no low byte
  const UInt32 translated = KeyTranslate(nullptr, modifiers | KeyCodeOf(*event), &state);
  const auto wanted = static_cast<unsigned char>(character);
  // KeyTranslate can yield two characters, in bits 0–7 and 16–23; a match in either one counts.
  return (translated & 0xFF) == wanted || ((translated >> 16) & 0xFF) == wanted;
}

extern "C" char GetUnmodifiedEventChar(const EventRecord *event) {
  if (event == nullptr) return 0;
  UInt32 state = 0;
  // Only the key code goes in, so every modifier bit is zero.
  return static_cast<char>(KeyTranslate(nullptr, KeyCodeOf(*event), &state) & 0xFF);
}

extern "C" Boolean IsEscapeKeyEvent(const EventRecord *event) {
  return event != nullptr && (event->message & 0xFFFF) == kEscapeKeyAndCharacter;
}

extern "C" Boolean IsCancelEvent(const EventRecord *event) {
  return IsEscapeKeyEvent(event) || IsCmdChar(event, '.');
}

extern "C" Boolean CheckEventQueueForUserCancelCompat(void) {
  return CheckEventQueueForUserCancel();
}

extern "C" Boolean IsEditKey(UInt16 charCode, UInt16 keyValue, UInt16 modifiers) {
  // A match in either list counts, whatever the modifiers.
  if (std::ranges::find(kEditCharacters, charCode) != std::end(kEditCharacters)) return true;
  if (std::ranges::find(kEditKeyValues, keyValue) != std::end(kEditKeyValues)) return true;
  if ((modifiers & cmdKey) == 0) return false;
  // Folds lowercase to uppercase, for example 'c' (99) becomes 67 ('C'); other codes pass
  // unchanged.
  const UInt16 upper = charCode >= 'a' && charCode <= 'z' ? charCode - 'a' + 'A' : charCode;
  return upper == 'X' || upper == 'C' || upper == 'V';
}

extern "C" Boolean IsKeyPressedFast(const KeyMap keyMap, UInt16 keyCode) {
  // The 16-byte map has 128 bits, so codes of 128 and above answer 0, as does a null map.
  if (keyMap == nullptr || keyCode >= 128) return false;
  const auto *bytes = reinterpret_cast<const UInt8 *>(keyMap);
  // Uses byte keyCode / 8 and bit keyCode % 8, counted from the low end: shift (56) is bit 0 of
  // byte 7.
  return (bytes[keyCode / 8] >> (keyCode % 8)) & 1;
}

extern "C" Boolean IsKeyPressed(UInt16 keyCode) {
  KeyMap keys;
  GetKeys(keys);
  return IsKeyPressedFast(keys, keyCode);
}

extern "C" Boolean IsCapsLockKeyDown(void) { return IsKeyPressed(kCapsLockKeyCode); }
extern "C" Boolean IsShiftKeyDown(void) { return IsKeyPressed(kShiftKeyCode); }
extern "C" Boolean IsControlKeyDown(void) { return IsKeyPressed(kControlKeyCode); }
extern "C" Boolean IsOptionKeyDown(void) { return IsKeyPressed(kOptionKeyCode); }

extern "C" Boolean IsAnyKeyDown(void) {
  KeyMap keys;
  GetKeys(keys);
  const auto *bytes = reinterpret_cast<const UInt8 *>(keys);
  // True as soon as any byte of the map is non-zero.
  return std::any_of(bytes, bytes + sizeof keys, [](UInt8 byte) { return byte != 0; });
}

// For example, 'c' gives 12 and 'G' gives -1.
extern "C" short GetHexKeyValue(char character) {
  if (character >= '0' && character <= '9') return static_cast<short>(character - '0');
  if (character >= 'a' && character <= 'f') return static_cast<short>(character - 'a' + 10);
  if (character >= 'A' && character <= 'F') return static_cast<short>(character - 'A' + 10);
  return -1;
}
