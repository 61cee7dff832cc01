/* Commands to the desktop's file manager (signature 'MACS'): update, open,
 * reveal, and the session's shut down, restart, sleep and quit all. Each
 * disposes of everything it makes, and answers 0 or the first error met. */
#ifndef VIGIL_LIB_EVENTS_FINDER_EVENTS_H
#define VIGIL_LIB_EVENTS_FINDER_EVENTS_H

#include "platform/events/apple_events.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The file manager's address: its signature. */
OSErr AEGetFinderAddress(AEAddressDesc *outAddress);

/* Tells the file manager that the item's folder changed. */
OSErr AEFinderUpdateItem(const FSSpec *item);

OSErr AEFinderShutDown(void);
OSErr AEFinderRestart(void);
OSErr AEFinderQuitAll(void);
OSErr AEFinderSleep(void);

/* Opens the item as a double-click in the file manager would. */
OSErr AEFinderOpenFSSpec(const FSSpec *item);
OSErr AEFinderOpenSelection(const FSSpec *item);

/* Shows the item in its folder's window, then brings the file manager to the
 * front. */
OSErr AEFinderRevealSelection(const FSSpec *item);

#ifdef __cplusplus
}
#endif

#endif
