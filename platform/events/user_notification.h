/* Asking for the user's attention: notification requests, shown as desktop
 * notifications (org.freedesktop.Notifications on the session bus). */
#ifndef VIGIL_PLATFORM_EVENTS_USER_NOTIFICATION_H
#define VIGIL_PLATFORM_EVENTS_USER_NOTIFICATION_H

#include "platform/events/apple_events.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { nmType = 8 };

typedef struct NMRec {
  void *qLink;
  SInt16 qType;      /* nmType */
  SInt16 nmFlags;
  long nmPrivate;
  SInt16 nmReserved;
  SInt16 nmMark;     /* 1: mark the application in the menu of processes */
  Handle nmIcon;     /* an icon suite, or null */
  Handle nmSound;    /* a sound, or null for none: -1 cast to a handle is the system's */
  StringPtr nmStr;   /* the message (Mac OS Roman), or null for none */
  void *nmResp;
  long nmRefCon;
} NMRec;
typedef NMRec *NMRecPtr;

/* Shows the request's message as a desktop notification of this program
 * (with sound unless nmSound is null). paramErr for a request that is not of
 * nmType; the bus's errors as AESend names them. */
OSErr NMInstall(NMRecPtr nmReqPtr);

/* Ends a request shown by NMInstall. */
OSErr NMRemove(NMRecPtr nmReqPtr);

/* Interaction with the user: a program may always interact here, so this
 * answers at once, after showing the message of nmReqPtr (may be null) as a
 * desktop notification that the desktop closes in its own time; the idle
 * routine is not needed and not called. */
OSErr AEInteractWithUser(SInt32 timeOutInTicks, NMRecPtr nmReqPtr, AEIdleUPP idleProc);

#ifdef __cplusplus
}
#endif

#endif
