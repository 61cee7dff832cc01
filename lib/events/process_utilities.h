/* Finding, querying, fronting, waiting for and hiding processes. Every
 * function that takes a process takes null for the current one. Times are in
 * ticks (sixtieths of a second). */
#ifndef VIGIL_LIB_EVENTS_PROCESS_UTILITIES_H
#define VIGIL_LIB_EVENTS_PROCESS_UTILITIES_H

#include "platform/events/processes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the process is the front process, else 0. */
Boolean IsProcessInFront(const ProcessSerialNumber *process);

/* The first process of that file type and creator (0 matches anything);
 * procNotFound at the end of the list. outProcess may be null. */
OSErr FindTypeCreatorProcess(OSType type, OSType creator, ProcessSerialNumber *outProcess);

/* The first process of that name (a Pascal string), compared with or without
 * regard to case and to diacritical marks; -50 for a null outProcess. */
OSErr FindNamedProcess(ConstStr255Param name, Boolean caseSensitive,
                       Boolean diacriticalSensitive, ProcessSerialNumber *outProcess);

/* *outRunning: whether such a process runs (not finding one is no error). */
OSErr IsTypeCreatorProcessRunning(OSType type, OSType creator, Boolean *outRunning);

/* The first process of the list. */
OSErr GetFirstProcess(ProcessSerialNumber *ioProcess);

OSErr GetProcessCreator(const ProcessSerialNumber *process, OSType *outCreator);
OSErr GetProcessFile(const ProcessSerialNumber *process, FSSpec *outFileSpec);
/* The volume and folder of the process's program file; each stored if not null. */
OSErr GetProcessFolder(const ProcessSerialNumber *process, SInt16 *outVolume,
                       SInt32 *outDirectory);
/* The name, a Pascal string of at most 31 bytes (outName holds at least 32). */
OSErr GetProcessName(const ProcessSerialNumber *process, StringPtr outName);
/* The version from the program file's version resource 1. */
OSErr GetProcessVersion(const ProcessSerialNumber *process, UInt32 *outVersion);

/* Brings the file manager, or the process, to the front; SwitchToProcess
 * stores the front process before in *outPreviousFront when not null ({0,
 * kNoProcess} when the front window names no process). */
OSErr SwitchToFinderProcess(void);
OSErr SwitchToProcess(const ProcessSerialNumber *process, ProcessSerialNumber *outPreviousFront);

/* 0 once the process no longer runs; errAETimeout (-1712) when the time-out
 * passes first; a negative time-out waits without limit. */
OSErr WaitForProcessToQuit(const ProcessSerialNumber *process, SInt32 timeoutTicks);

/* 0 once such a process runs (stored in *outProcess when not null);
 * kProcessWaitTimeoutErr (-2415) when the time-out passes first; a negative
 * time-out waits without limit. */
OSErr WaitForTypeCreatorProcess(OSType type, OSType creator, SInt32 timeoutTicks,
                                ProcessSerialNumber *outProcess);

/* Gives time to other processes (asleep) for at least ticks; the tick count
 * at the end. */
UInt32 YieldToAnyProcess(UInt32 ticks);

/* Asks the file manager to hide the process (iconify its windows). */
OSErr HideProcess(const ProcessSerialNumber *process);

/* Hides the front application; the answer of hiding it. */
OSErr HideFrontApplication(void);

#ifdef __cplusplus
}
#endif

#endif
