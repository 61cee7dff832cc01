// libxkbcommon, opened when a key code is first translated through the keyboard
// layout, not at the start of every program.
#include "platform/core/lazy_library.hpp"

#include <xkbcommon/xkbcommon.h>

namespace {
// constinit gives the library object constant initialization, so it exists before any dynamic
// initializer could translate a key.
constinit const vigil::core::LazyLibrary kXkbCommon("libxkbcommon.so.0");
}  // namespace

// Each entry repeats the libxkbcommon declaration's parameters and then forwards them by name in
// the same order. The set covers making a context, a keymap from rule names, and a state whose
// modifier mask is set before a key code is read as UTF-32.
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_context_new, (enum xkb_context_flags flags), (flags))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_context_unref, (struct xkb_context *context), (context))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_keymap_new_from_names,
                    (struct xkb_context *context, const struct xkb_rule_names *names,
                     enum xkb_keymap_compile_flags flags),
                    (context, names, flags))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_keymap_unref, (struct xkb_keymap *keymap), (keymap))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_keymap_mod_get_index,
                    (struct xkb_keymap *keymap, const char *name), (keymap, name))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_state_new, (struct xkb_keymap *keymap), (keymap))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_state_unref, (struct xkb_state *state), (state))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_state_update_mask,
                    (struct xkb_state *state, xkb_mod_mask_t depressedModifiers,
                     xkb_mod_mask_t latchedModifiers, xkb_mod_mask_t lockedModifiers,
                     xkb_layout_index_t depressedLayout, xkb_layout_index_t latchedLayout,
                     xkb_layout_index_t lockedLayout),
                    (state, depressedModifiers, latchedModifiers, lockedModifiers, depressedLayout,
                     latchedLayout, lockedLayout))
VIGIL_LAZY_FUNCTION(kXkbCommon, xkb_state_key_get_utf32,
                    (struct xkb_state *state, xkb_keycode_t key), (state, key))
