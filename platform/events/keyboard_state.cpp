// The keys and modifiers held down now, from the X server.
#include "platform/events/event_queue.h"
#include "platform/events/key_codes.hpp"
#include "platform/events/x_display.hpp"

#include <X11/X.h>

#include <cstring>

extern "C" UInt32 GetCurrentKeyModifiers(void) {
  const auto state = vigil::events::QueryKeyboardState();
  // Without a display, the mouse button counts as up and no modifier is held.
  if (!state) return btnState;
  constexpr std::pair<unsigned int, UInt32> kModifiers[] = {
      {ShiftMask, shiftKey}, {LockMask, alphaLock}, {ControlMask, controlKey},
      {Mod1Mask, optionKey}, {Mod4Mask, cmdKey}};
  // btnState is set while the button is up, so it is the inverse of Button1Mask.
  UInt32 modifiers = (state->mask & Button1Mask) != 0 ? 0 : btnState;
  for (const auto &[mask, modifier] : kModifiers) {
    if ((state->mask & mask) != 0) modifiers |= modifier;
  }
  return modifiers;
}

extern "C" void GetKeys(KeyMap theKeys) {
  if (theKeys == nullptr) return;
  KeyMapByteArray bytes{};
  if (const auto state = vigil::events::QueryKeyboardState()) {
    // X key codes are the Linux key codes + 8.
    for (int xKey = 8; xKey < 256; ++xKey) {
      // The X key vector uses the same layout as KeyMap: key k is bit k mod 8 of byte k / 8.
      if ((state->keys[xKey / 8] & (1u << (xKey % 8))) == 0) continue;
      if (const auto key = vigil::events::VirtualKeyOfLinuxKey(xKey - 8)) {
        // For example, virtual key 56 (left shift) sets bit 0 of byte 7.
        bytes[*key / 8] |= static_cast<UInt8>(1u << (*key % 8));
      }
    }
  }
  // The whole map is written, so with no display the caller gets every key up.
  std::memcpy(theKeys, bytes, sizeof bytes);
}
