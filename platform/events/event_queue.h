/* The classic event model of the stand-in platform: the program's event queue
 * (events the program posts), the keyboard's state from the X server named by
 * DISPLAY, and translation of key codes through the current keyboard layout.
 * Without a display no key is down and no modifier is held. */
#ifndef VIGIL_PLATFORM_EVENTS_EVENT_QUEUE_H
#define VIGIL_PLATFORM_EVENTS_EVENT_QUEUE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef UInt16 EventKind;
typedef UInt16 EventMask;
typedef UInt16 EventModifiers;

enum {
  nullEvent = 0,
  mouseDown = 1,
  mouseUp = 2,
  keyDown = 3,
  keyUp = 4,
  autoKey = 5,
  everyEvent = 0xFFFF,
  keyDownMask = 1 << keyDown,
  autoKeyMask = 1 << autoKey
};

/* Modifier bits, and the parts of a key event's message. */
enum {
  activeFlag = 0x0001,
  btnState = 0x0080, /* set while the mouse button is up */
  cmdKey = 0x0100,
  shiftKey = 0x0200,
  alphaLock = 0x0400,
  optionKey = 0x0800,
  controlKey = 0x1000,
  charCodeMask = 0x000000FF,
  keyCodeMask = 0x0000FF00
};

typedef struct EventRecord {
  EventKind what;
  UInt32 message; /* key events: character code in bits 0-7, key code in 8-15 */
  UInt32 when;    /* TickCount */
  Point where;
  EventModifiers modifiers;
} EventRecord;

/* The keyboard as 16 bytes: key code k is bit (k mod 8) of byte k / 8. */
typedef UInt8 KeyMapByteArray[16];
typedef UInt32 KeyMap[4];

/* Puts an event at the end of the queue: the message as given, the time and
 * the current modifiers filled in. queueFull (-1) past 64 waiting events. */
OSErr PostEvent(EventKind eventNum, UInt32 eventMsg);

/* Removes the queued events of the kinds in the mask (and stopMask's kinds
 * stop the removal); 0 when done. */
void FlushEvents(EventMask whichMask, EventMask stopMask);

/* The first queued event of a kind in the mask, left in the queue (true), or
 * a null event with the current modifiers and time (false). theEvent may be
 * null. */
Boolean EventAvail(EventMask eventMask, EventRecord *theEvent);

/* As EventAvail, but the event found is removed. */
Boolean GetNextEvent(EventMask eventMask, EventRecord *theEvent);

/* As GetNextEvent, waiting (asleep) up to sleep ticks for such an event to be
 * posted. mouseRgn is accepted and ignored. */
Boolean WaitNextEvent(EventMask eventMask, EventRecord *theEvent, UInt32 sleep, void *mouseRgn);

/* The current modifiers (the modifier bits above). */
UInt32 GetCurrentKeyModifiers(void);

/* The keys down now. */
void GetKeys(KeyMap theKeys);

/* Translates a key code (bits 0-6; bits 8-15 the high byte of the modifiers)
 * through a keyboard layout: transData null is the current one (the X
 * server's, else the one XKB_DEFAULT_LAYOUT names, else US). The character, in
 * Mac OS Roman, is in bits 0-7 of the answer (0 when the key gives none or one
 * not in Mac OS Roman); bits 16-23 hold none here. *state is set to 0. */
UInt32 KeyTranslate(const void *transData, UInt16 keycode, UInt32 *state);

/* True when the event has the command modifier and its key gives the
 * character, shifted or not (the character code, or its key translated
 * without the command and shift bits). */
Boolean IsCmdChar(const EventRecord *event, short test);

/* True when a cancel request waits in the queue (a key-down of escape, or of
 * command and '.'); the queue is left alone. */
Boolean CheckEventQueueForUserCancel(void);

#ifdef __cplusplus
}
#endif

#endif
