// Key codes to characters through the current keyboard layout (libxkbcommon).
#include "platform/events/event_queue.h"
#include "platform/events/key_codes.hpp"
#include "platform/events/x_display.hpp"
#include "platform/text/mac_roman.hpp"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Deleters that let unique_ptr release libxkbcommon objects through their unref calls.
struct ContextRelease {
  void operator()(xkb_context *context) const { xkb_context_unref(context); }
};
struct KeymapRelease {
  void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
struct StateRelease {
  void operator()(xkb_state *state) const { xkb_state_unref(state); }
};

// The compiled layout, kept while the layout's names stay the same.
struct LayoutCache {
  // A single static cache serves all callers, so this lock serialises every translation.
  std::mutex mutex;
  std::unique_ptr<xkb_context, ContextRelease> context;
  // The key string of the layout that keymap was compiled from.
  std::string names;
  std::unique_ptr<xkb_keymap, KeymapRelease> keymap;
};

// The current layout under the cache's lock: the X server's, else the one the
// XKB_DEFAULT_* variables name (libxkbcommon reads them for absent names).
xkb_keymap *CurrentKeymap(LayoutCache &cache) {
  // The context is made once and kept. If making it fails, it is retried on the next call.
  if (!cache.context) cache.context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!cache.context) return nullptr;
  const auto server = vigil::events::KeyboardLayoutNames();
  // The prefix separates the server's names from the environment's, so the same strings from the
  // two sources give different keys.
  std::string key = "server\n";
  if (server) {
    key += server->rules + '\n' + server->model + '\n' + server->layout + '\n' +
           server->variant + '\n' + server->options;
  } else {
    key = "environment\n";
    for (const char *name : {"XKB_DEFAULT_RULES", "XKB_DEFAULT_MODEL", "XKB_DEFAULT_LAYOUT",
                             "XKB_DEFAULT_VARIANT", "XKB_DEFAULT_OPTIONS"}) {
      const char *value = std::getenv(name);
      key += std::string(value != nullptr ? value : "") + '\n';
    }
  }
  // The layout is recompiled only when its names change. A failed compile leaves keymap null, so
  // it is tried again on the next call.
  if (cache.keymap && cache.names == key) return cache.keymap.get();
  xkb_rule_names names{};
  // Without a server, every name stays null, so libxkbcommon falls back to the XKB_DEFAULT_*
  // variables and then to its built-in defaults.
  if (server) {
    names = {server->rules.c_str(), server->model.c_str(), server->layout.c_str(),
             server->variant.c_str(), server->options.c_str()};
  }
  cache.keymap.reset(
      xkb_keymap_new_from_names(cache.context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  cache.names = key;
  return cache.keymap.get();
}

void SetModifier(xkb_keymap *keymap, const char *name, bool on, xkb_mod_mask_t *mask) {
  const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
  // A modifier that the keymap does not define is silently left out of the mask.
  if (on && index != XKB_MOD_INVALID) *mask |= 1u << index;
}

}  // namespace

extern "C" UInt32 KeyTranslate(const void *, UInt16 keycode, UInt32 *state) {
  // The state is zeroed first, so it is set even on every early return.
  if (state != nullptr) *state = 0;
  // Only bits 0-6 name the key. For example, 0x0200 | 0x00 is shift with virtual key 0.
  const auto linuxKey = vigil::events::LinuxKeyOfVirtualKey(keycode & 0x7F);
  if (!linuxKey) return 0;
  static LayoutCache cache;
  std::lock_guard lock(cache.mutex);
  xkb_keymap *keymap = CurrentKeymap(cache);
  if (keymap == nullptr) return 0;
  // A fresh state is made for each call, so no modifier carries over from an earlier translation.
  std::unique_ptr<xkb_state, StateRelease> keyState(xkb_state_new(keymap));
  if (!keyState) return 0;
  const UInt16 modifiers = keycode & 0xFF00;
  xkb_mod_mask_t depressed = 0;
  xkb_mod_mask_t locked = 0;
  SetModifier(keymap, XKB_MOD_NAME_SHIFT, (modifiers & shiftKey) != 0, &depressed);
  SetModifier(keymap, XKB_MOD_NAME_CTRL, (modifiers & controlKey) != 0, &depressed);
  // Option gives a key's third level, as AltGr does on these layouts.
  SetModifier(keymap, "Mod5", (modifiers & optionKey) != 0, &depressed);
  // Caps lock is set as a locked modifier, not a held one, which matches how xkb models it.
  SetModifier(keymap, XKB_MOD_NAME_CAPS, (modifiers & alphaLock) != 0, &locked);
  xkb_state_update_mask(keyState.get(), depressed, 0, locked, 0, 0, 0);
  // xkb key codes are the Linux key codes plus 8.
  const char32_t character = xkb_state_key_get_utf32(keyState.get(), *linuxKey + 8);
  if (character == 0) return 0;
  // A character that Mac OS Roman lacks becomes 0.
  return vigil::text::UnicodeToMacRoman(character).value_or(0);
}

extern "C" Boolean IsCmdChar(const EventRecord *event, short test) {
  if (event == nullptr || (event->modifiers & cmdKey) == 0) return false;
  // Fast path: the event's character code already equals the test character.
  if (static_cast<short>(event->message & charCodeMask) == test) return true;
  const UInt16 keyCode = static_cast<UInt16>((event->message & keyCodeMask) >> 8);
  UInt32 state = 0;
  // 0xFE00 keeps shift, caps lock, option and control but drops command. The key is tried first
  // without shift and then with it. For example, command-shift with test '/' matches on the
  // unshifted pass.
  for (const UInt16 modifiers : {UInt16(event->modifiers & 0xFE00 & ~shiftKey),
                                 UInt16(event->modifiers & 0xFE00)}) {
    if (static_cast<short>(KeyTranslate(nullptr, modifiers | keyCode, &state) & 0xFF) == test) {
      return true;
    }
  }
  return false;
}
