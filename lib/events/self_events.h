/* Events to the program itself and to other processes, addresses, and the
 * small utilities of event handlers. */
#ifndef VIGIL_LIB_EVENTS_SELF_EVENTS_H
#define VIGIL_LIB_EVENTS_SELF_EVENTS_H

#include "platform/events/apple_events.h"
#include "platform/events/event_queue.h"
#include "platform/events/processes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the handler read every parameter of the event; errAEParamMissed
 * (-1715) when it missed one; another error as it comes. */
OSErr AEHasRequiredParameters(const AppleEvent *event);

/* Sends an event of the class and ID to this program, with directObject (may
 * be null; disposed of here in every case) as its direct object. reply may be
 * null (a local one is used and disposed of). */
OSErr AESendToSelf(AEEventClass eventClass, AEEventID eventID, AEDesc *directObject,
                   AppleEvent *reply, AESendMode sendMode);

/* Asks this program, or the process (null: this program), to quit with the
 * save option ('yes ', 'no  ', 'ask '). */
OSErr AESendQuitApplicationToSelf(OSType saveOption);
OSErr AESendQuitApplicationToProcess(const ProcessSerialNumber *process, OSType saveOption);

/* Asks this program to open the document; -50 for null. */
OSErr AESendOpenDocumentToSelf(const FSSpec *document);

/* Handlers for events a program does not take: errAEEventNotHandled, the
 * user's cancel, and the low 16 bits of the reference constant as an error. */
OSErr AEReturnEventNotHandled(const AppleEvent *event, AppleEvent *reply, SRefCon refcon);
OSErr AEReturnUserCanceled(const AppleEvent *event, AppleEvent *reply, SRefCon refcon);
OSErr AEReturnRefConError(const AppleEvent *event, AppleEvent *reply, SRefCon refcon);

/* The address of a process (null: this program), or of this program. */
OSErr AEGetProcessAddressDesc(const ProcessSerialNumber *process, AEAddressDesc *outAddress);
OSErr AEGetSelfAddress(AEAddressDesc *outAddress);

/* The process that sent an event (outProcess may be null). */
OSErr AEGetSenderProcess(const AppleEvent *event, ProcessSerialNumber *outProcess);

/* Idle routine for waits on the user: true (stop waiting) for a cancel key
 * event; otherwise gives up the processor and answers false. */
Boolean StandardAEInteractionIdleProc(EventRecord *theEvent, long *sleepTime, void *mouseRgn);

#ifdef __cplusplus
}
#endif

#endif
