/* Asking for the user's attention while the program is in the background. */
#ifndef VIGIL_LIB_EVENTS_USER_ATTENTION_H
#define VIGIL_LIB_EVENTS_USER_ATTENTION_H

#include "platform/events/apple_events.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the message (a Pascal string, Mac OS Roman) as a desktop notification
 * of this program, with the sound when one is given. A program may interact
 * with the user at any time on this desktop, so there is nothing to wait for:
 * the answer comes once the notification is shown, and idleProc is not
 * called. The notification carries the program's own icon whatever
 * iconResourceID names. */
OSErr AENotifyUser(SInt16 iconResourceID, Handle sound, ConstStr255Param message,
                   AEIdleUPP idleProc);

#ifdef __cplusplus
}
#endif

#endif
