/* Tests on the keyboard's state and on key-down events. They keep no state
 * and answer 1 or 0 (or a value), never a result code. */
#ifndef VIGIL_LIB_EVENTS_KEYBOARD_TESTS_H
#define VIGIL_LIB_EVENTS_KEYBOARD_TESTS_H

#include "platform/events/event_queue.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when any modifier bit of the mask is held now. */
Boolean IsModifierKeyDown(UInt16 modifierMask);

/* 1 when the event has the command modifier and its key, translated with the
 * event's other modifiers, gives the character. */
Boolean IsCommandKey(char character, const EventRecord *event);

/* The character the event's key gives with no modifiers. */
char GetUnmodifiedEventChar(const EventRecord *event);

/* 1 for escape (key code 53 with character 27). */
Boolean IsEscapeKeyEvent(const EventRecord *event);

/* 1 for escape, or for command and '.'. */
Boolean IsCancelEvent(const EventRecord *event);

/* Whether a cancel request waits in the event queue. */
Boolean CheckEventQueueForUserCancelCompat(void);

/* 1 for an arrow key, backspace, F1 to F4, or command with X, C or V. */
Boolean IsEditKey(UInt16 charCode, UInt16 keyValue, UInt16 modifiers);

Boolean IsCapsLockKeyDown(void);
Boolean IsShiftKeyDown(void);
Boolean IsControlKeyDown(void);
Boolean IsOptionKeyDown(void);
Boolean IsAnyKeyDown(void);

/* The key's bit in the current key map, or in the given one. */
Boolean IsKeyPressed(UInt16 keyCode);
Boolean IsKeyPressedFast(const KeyMap keyMap, UInt16 keyCode);

/* 0 to 15 for a hexadecimal digit (either case), else -1. */
short GetHexKeyValue(char character);

#ifdef __cplusplus
}
#endif

#endif
