/* Processes of the stand-in platform: the system's running processes, read from
 * /proc. The desktop's file manager (the owner of the session bus name
 * org.freedesktop.FileManager1) is the process of type 'FNDR' and signature
 * 'MACS'; every other process is of type 'APPL', with the creator of its
 * program file's Finder information as its signature, else '????'. A
 * process's name is that of the desktop entry that starts it (its Exec
 * program with the arguments the entry always passes, or its TryExec
 * program), else the kernel's short name of its command. */
#ifndef VIGIL_PLATFORM_EVENTS_PROCESSES_H
#define VIGIL_PLATFORM_EVENTS_PROCESSES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A process serial number. {0, kNoProcess} means no process (the start of an
 * enumeration) and {0, kCurrentProcess} this process. A running process is
 * {0x80000000 | its start time in clock ticks since boot (low 31 bits), its
 * process ID}: the start time tells a process from a later one that was given
 * the same ID, so a serial number never names the wrong process. */
typedef struct ProcessSerialNumber {
  UInt32 highLongOfPSN;
  UInt32 lowLongOfPSN;
} ProcessSerialNumber;
typedef ProcessSerialNumber *ProcessSerialNumberPtr;

enum {
  kNoProcess = 0,
  kSystemProcess = 1,
  kCurrentProcess = 2
};

/* What GetProcessInformation fills. processInfoLength is set by the caller: 60
 * (the length of the platform's 32-bit record) or more. processName (a Str31)
 * and processAppSpec are filled when not null. The pointer-sized fields were 32
 * bits on the platform. Linux processes have no fixed partition: location,
 * size and free memory are 0. */
typedef struct ProcessInfoRec {
  UInt32 processInfoLength;
  StringPtr processName;
  ProcessSerialNumber processNumber;
  UInt32 processType;
  OSType processSignature;
  UInt32 processMode;
  Ptr processLocation;
  UInt32 processSize;
  UInt32 processFreeMem;
  ProcessSerialNumber processLauncher; /* the parent process, or {0, 0} */
  UInt32 processLaunchDate;            /* TickCount when it started */
  UInt32 processActiveTime;            /* processor time used, in ticks */
  FSSpecPtr processAppSpec;            /* its executable; zeroes when unreadable */
} ProcessInfoRec;
typedef ProcessInfoRec *ProcessInfoRecPtr;

/* The serial number of the current process, as GetNextProcess names it. */
OSErr GetCurrentProcess(ProcessSerialNumber *PSN);

/* The front process: the owner of the active window of the X server named by
 * DISPLAY (the window manager's _NET_ACTIVE_WINDOW, else the input focus, and
 * the window's _NET_WM_PID); the current process when there is no display or
 * no active window. procNotFound (and {0, kNoProcess}) when the active window
 * names no process we can see: some other program is in front. */
OSErr GetFrontProcess(ProcessSerialNumber *PSN);

/* *result is true when both name the same running process ({0,
 * kCurrentProcess} and this process's own serial number are the same). */
OSErr SameProcess(const ProcessSerialNumber *PSN1, const ProcessSerialNumber *PSN2,
                  Boolean *result);

/* Launch parameters: an event (typically open documents) as AECoerceDesc
 * makes it of typeAppParameters, packed with 2-byte alignment as the platform
 * laid it out; messageLength bytes of the event's data follow the record. */
#pragma pack(push, 2)
typedef struct AppParameters {
  struct {
    UInt16 what;       /* 23: a high-level event */
    UInt32 message;    /* the event class */
    UInt32 when;       /* TickCount when made */
    Point where;       /* the event ID, as its four bytes */
    UInt16 modifiers;
  } theMsgEvent;
  UInt32 eventRefCon;
  UInt32 messageLength;
} AppParameters;
#pragma pack(pop)
typedef AppParameters *AppParametersPtr;

enum {
  extendedBlock = 0x4C43, /* 'LC' */
  extendedBlockLen = 32,
  launchContinue = 0x4000,
  launchNoFileFlags = 0x0800,
  launchDontSwitch = 0x0200
};

typedef struct LaunchParamBlockRec {
  UInt32 reserved1;
  UInt16 reserved2;
  UInt16 launchBlockID;       /* extendedBlock */
  UInt32 launchEPBLength;     /* extendedBlockLen */
  UInt16 launchFileFlags;
  UInt16 launchControlFlags;
  FSSpecPtr launchAppSpec;    /* the program file */
  ProcessSerialNumber launchProcessSN; /* out: the new process */
  UInt32 launchPreferredSize; /* out: 0 */
  UInt32 launchMinimumSize;   /* out: 0 */
  UInt32 launchAvailableSize; /* out: 0 */
  AppParametersPtr launchAppParameters; /* may be null */
} LaunchParamBlockRec;
typedef LaunchParamBlockRec *LaunchPBPtr;

/* Starts the program file launchAppSpec names, in a session of its own, with
 * the items of an open-documents event in launchAppParameters (alias records
 * or triples, one or a list) as its arguments, by path. paramErr
 * for a block that is not an extended one or has no program; fnfErr when the
 * file does not exist; permErr when it cannot be run. The launch control
 * flags are accepted: a new program's windows come up where the window
 * manager puts them. */
OSErr LaunchApplication(LaunchPBPtr LaunchParams);

/* Steps *PSN to the next running process in process ID order; procNotFound (and
 * {0, 0}) after the last, paramErr for a serial number that is none of the
 * forms above. */
OSErr GetNextProcess(ProcessSerialNumber *PSN);

/* Fills *info for a running process; procNotFound when it has ended, paramErr
 * for null arguments or a record length below 60. */
OSErr GetProcessInformation(const ProcessSerialNumber *PSN, ProcessInfoRec *info);

/* Brings a process to the front: on X11 its top-level window (found by
 * _NET_WM_PID) is activated through the window manager, or given the input
 * focus and raised when no window manager runs. A running process without a
 * window (or no display) answers noErr: there is nothing to raise, as with the
 * file manager, which raises its own windows when it shows items. procNotFound
 * for a process that ended. */
OSErr SetFrontProcess(const ProcessSerialNumber *PSN);

#ifdef __cplusplus
}
#endif

#endif
