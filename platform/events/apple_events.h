/* Inter-application events of the stand-in platform: descriptors (a type and a
 * data handle), lists and records of them, events built from them, the
 * program's handler table, and sending. Events to the program itself go to its
 * handler table; events to the file manager (signature 'MACS') go to the
 * desktop's services over the message buses (see AESend). */
#ifndef VIGIL_PLATFORM_EVENTS_APPLE_EVENTS_H
#define VIGIL_PLATFORM_EVENTS_APPLE_EVENTS_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef FourCharCode AEEventClass;
typedef FourCharCode AEEventID;
typedef FourCharCode AEKeyword;
typedef SInt16 AEReturnID;
typedef SInt32 AETransactionID;
typedef SInt32 AESendMode;
typedef SInt16 AESendPriority;

/* A descriptor: its type and a handle of its bytes (null when it has none). The
 * data of an event (type 'aevt') is private to the event routines. */
typedef Handle AEDataStorage;
typedef struct AEDesc {
  DescType descriptorType;
  AEDataStorage dataHandle;
} AEDesc;
typedef AEDesc AEAddressDesc;
typedef AEDesc AppleEvent;
typedef AEDesc *AEDescPtr;

/* Routines the sender may give to be called while it waits; sending here never
 * waits for user interaction, so they are accepted and not called. The idle
 * routine answers true to stop waiting. */
struct EventRecord;
typedef Boolean (*AEIdleProcPtr)(struct EventRecord *theEvent, long *sleepTime, void *mouseRgn);
typedef AEIdleProcPtr AEIdleUPP;
typedef struct OpaqueAEFilterUPP *AEFilterUPP;

enum {
  typeNull = 0x6E756C6C,            /* 'null' */
  typeAEList = 0x6C697374,          /* 'list' */
  typeAERecord = 0x7265636F,        /* 'reco' */
  typeObjectSpecifier = 0x6F626A20, /* 'obj ' */
  typeAppParameters = 0x61707061,   /* 'appa': an event as launch parameters */
  typeKernelProcessID = 0x6B706964, /* 'kpid' */
  typeFSS = 0x66737320,             /* 'fss ': the 70 bytes of an FSSpec */
  typeFSRef = 0x66737266,           /* 'fsrf': the 80 bytes of an FSRef */
  typeBoolean = 0x626F6F6C,         /* 'bool': one byte */
  typeEnumerated = 0x656E756D,      /* 'enum' */
  typeKeyword = 0x6B657977,         /* 'keyw' */
  typeChar = 0x54455854,            /* 'TEXT' */
  typeUnicodeText = 0x75747874,     /* 'utxt' */
  typeWildCard = 0x2A2A2A2A,        /* '****': any type, in reading */
  typeAppleEvent = 0x61657674,      /* 'aevt' */
  typeApplSignature = 0x7369676E,   /* 'sign' */
  typeProcessSerialNumber = 0x70736E20, /* 'psn ' */
  typeAlias = 0x616C6973,           /* 'alis' */
  typeType = 0x74797065,            /* 'type' */
  typeSInt16 = 0x73686F72,          /* 'shor' */
  typeSInt32 = 0x6C6F6E67,          /* 'long' */

  keyDirectObject = 0x2D2D2D2D,     /* '----' */
  keyEventClassAttr = 0x6576636C,   /* 'evcl' */
  keyEventIDAttr = 0x65766964,      /* 'evid' */
  keyAddressAttr = 0x61646472,      /* 'addr' */
  keyReturnIDAttr = 0x72746964,     /* 'rtid' */
  keyTransactionIDAttr = 0x7472616E, /* 'tran' */
  keyMissedKeywordAttr = 0x6D697373, /* 'miss': the first parameter no handler read */
  keyOriginalAddressAttr = 0x66726F6D, /* 'from': the sender's process */
  keyErrorNumber = 0x6572726E,      /* 'errn': a handler's error, in the reply */
  keyAEData = 0x64617461,           /* 'data' */
  keyAESaveOptions = 0x7361766F,    /* 'savo' */

  kCoreEventClass = 0x61657674,     /* 'aevt' */
  kAEOpenApplication = 0x6F617070,  /* 'oapp' */
  kAEOpenDocuments = 0x6F646F63,    /* 'odoc' */
  kAEQuitApplication = 0x71756974,  /* 'quit' */
  kAEAnswer = 0x616E7372,           /* 'ansr' */
  kAECoreSuite = 0x636F7265,        /* 'core' */
  kAEGetData = 0x67657464,          /* 'getd' */
  kAESetData = 0x73657464,          /* 'setd' */
  kAEFinderEvents = 0x464E4452,     /* 'FNDR' */
  kAEUpdate = 0x66757064,           /* 'fupd' */
  kAEShutDown = 0x73687574,         /* 'shut' */
  kAERestart = 0x72657374,          /* 'rest' */
  kAESleep = 0x736C6570,            /* 'slep' */
  kAEQuitAll = 0x71756961,          /* 'quia' */
  kAEYes = 0x79657320,              /* 'yes ': save options */
  kAENo = 0x6E6F2020,               /* 'no  ' */
  kAEAsk = 0x61736B20,              /* 'ask ' */

  kAEMiscStandards = 0x6D697363,    /* 'misc' */
  kAEMakeObjectsVisible = 0x6D766973 /* 'mvis' */
};

enum {
  kAutoGenerateReturnID = -1,
  kAnyTransactionID = 0
};

/* Send modes, priorities and time-outs (in ticks). */
enum {
  kAENoReply = 0x00000001,
  kAEQueueReply = 0x00000002,
  kAEWaitReply = 0x00000003,
  kAENeverInteract = 0x00000010,
  kAECanInteract = 0x00000020,
  kAEAlwaysInteract = 0x00000030,
  kAECanSwitchLayer = 0x00000040,
  kAENormalPriority = 0x00000000,
  kAEHighPriority = 0x00000001,
  kAEDefaultTimeout = -1,
  kNoTimeOut = -2
};

/* An event handler: answers noErr, or an error that the sender gets back.
 * The reference constant is pointer-sized (32 bits on the platform). */
typedef void *SRefCon;
typedef OSErr (*AEEventHandlerProcPtr)(const AppleEvent *theAppleEvent, AppleEvent *reply,
                                       SRefCon handlerRefcon);
typedef AEEventHandlerProcPtr AEEventHandlerUPP;

/* A descriptor of the given type holding a copy of dataSize bytes. On failure
 * result is the null descriptor: paramErr for a null result, negative size or
 * missing bytes, memFullErr when no handle can be had. */
OSErr AECreateDesc(DescType typeCode, const void *dataPtr, Size dataSize, AEDesc *result);

/* Releases the descriptor's data and makes it the null descriptor. */
OSErr AEDisposeDesc(AEDesc *theAEDesc);

/* The size of a descriptor's data, and a copy of at most maximumSize bytes of it. */
Size AEGetDescDataSize(const AEDesc *theAEDesc);
OSErr AEGetDescData(const AEDesc *theAEDesc, void *dataPtr, Size maximumSize);

/* A copy of a descriptor (of its data, for lists, records and events too). */
OSErr AEDuplicateDesc(const AEDesc *theAEDesc, AEDesc *result);

/* A copy of a descriptor as another type: the same type or typeWildCard copies
 * it, an event becomes launch parameters (typeAppParameters), a list or record
 * an object objectDescriptor and back; errAECoercionFail for anything else. */
OSErr AECoerceDesc(const AEDesc *theAEDesc, DescType toType, AEDesc *result);

/* Lists and records. A record is a list whose items have keywords; events take
 * the keyword routines too (their parameters). factoringPtr and factoredSize
 * are accepted and ignored (0 and null); isRecord makes a record. */
OSErr AECreateList(const void *factoringPtr, Size factoredSize, Boolean isRecord,
                   AEDesc *resultList);
OSErr AECountItems(const AEDesc *theAEDescList, long *theCount);
/* index 1..count replaces that item, 0 or count + 1 appends; errAEIllegalIndex
 * otherwise. */
OSErr AEPutPtr(AEDesc *theAEDescList, long index, DescType typeCode, const void *dataPtr,
               Size dataSize);
OSErr AEPutDesc(AEDesc *theAEDescList, long index, const AEDesc *theAEDesc);
/* Item index (from 1); theAEKeyword receives a record item's keyword (0 in a
 * list), and may be null like typeCode and actualSize. */
OSErr AEGetNthPtr(const AEDesc *theAEDescList, long index, DescType desiredType,
                  AEKeyword *theAEKeyword, DescType *typeCode, void *dataPtr, Size maximumSize,
                  Size *actualSize);
OSErr AEGetNthDesc(const AEDesc *theAEDescList, long index, DescType desiredType,
                   AEKeyword *theAEKeyword, AEDesc *result);
OSErr AEDeleteItem(AEDesc *theAEDescList, long index);
OSErr AEPutKeyPtr(AEDesc *theAERecord, AEKeyword theAEKeyword, DescType typeCode,
                  const void *dataPtr, Size dataSize);
OSErr AEPutKeyDesc(AEDesc *theAERecord, AEKeyword theAEKeyword, const AEDesc *theAEDesc);
OSErr AEGetKeyPtr(const AEDesc *theAERecord, AEKeyword theAEKeyword, DescType desiredType,
                  DescType *typeCode, void *dataPtr, Size maximumSize, Size *actualSize);
OSErr AEGetKeyDesc(const AEDesc *theAERecord, AEKeyword theAEKeyword, DescType desiredType,
                   AEDesc *result);

/* An event of a class and ID to the target address. kAutoGenerateReturnID gives
 * the event a return ID of its own. The target is copied. */
OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID,
                         const AEAddressDesc *target, AEReturnID returnID,
                         AETransactionID transactionID, AppleEvent *result);

/* Puts a parameter into an event, replacing one of the same keyword. */
OSErr AEPutParamPtr(AppleEvent *theAppleEvent, AEKeyword theAEKeyword, DescType typeCode,
                    const void *dataPtr, Size dataSize);

OSErr AEPutParamDesc(AppleEvent *theAppleEvent, AEKeyword theAEKeyword, const AEDesc *theAEDesc);
OSErr AEPutAttributePtr(AppleEvent *theAppleEvent, AEKeyword theAEKeyword, DescType typeCode,
                        const void *dataPtr, Size dataSize);
OSErr AEPutAttributeDesc(AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                         const AEDesc *theAEDesc);

/* Reads a parameter or an attribute: its type, and at most maximumSize of its
 * bytes (actualSize receives the full size). desiredType is the stored type or
 * typeWildCard; other types answer errAECoercionFail. errAEDescNotFound when the
 * event has no such item. typeCode and actualSize may be null. */
OSErr AEGetParamPtr(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                    DescType desiredType, DescType *typeCode, void *dataPtr, Size maximumSize,
                    Size *actualSize);
OSErr AEGetAttributePtr(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                        DescType desiredType, DescType *typeCode, void *dataPtr,
                        Size maximumSize, Size *actualSize);
/* Reading a parameter marks it read; the attribute keyMissedKeywordAttr names
 * the first parameter not read so far (errAEDescNotFound when all were). */
OSErr AEGetParamDesc(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                     DescType desiredType, AEDesc *result);
OSErr AEGetAttributeDesc(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                         DescType desiredType, AEDesc *result);

/* The handler table. A handler is found for the exact class and ID first, then
 * with typeWildCard for the ID, for the class, for both. Installing for a pair
 * that has one replaces it. isSysHandler is accepted: there is one table. */
OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID,
                            AEEventHandlerUPP handler, SRefCon handlerRefcon,
                            Boolean isSysHandler);
OSErr AERemoveEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID,
                           AEEventHandlerUPP handler, Boolean isSysHandler);
OSErr AEGetEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID,
                        AEEventHandlerUPP *handler, SRefCon *handlerRefcon,
                        Boolean isSysHandler);

/* Sends an event and answers once it was delivered, or the reason it was not:
 * connectionInvalid when there is no bus, procNotFound when no process takes
 * the target, errAEEventNotHandled when the target does not handle the event,
 * errAETimeout when it did not answer in time.
 *
 * Targets: the current process ({0, kCurrentProcess}, its own serial number or
 * process ID) gets the event at once through its handler table, with the
 * sender's process in keyOriginalAddressAttr; the handler's error is the
 * answer, and with kAEWaitReply the reply is an event the handler may fill
 * (its error also as keyErrorNumber). The file manager (signature 'MACS', or
 * its process): 'misc'/'mvis' shows the items (alias records) in their
 * folders, 'aevt'/'odoc' opens them as a double-click would (folders in the
 * file manager, files with their default applications as the desktop's
 * mimeapps.list files and desktop entries name them; not handled when none
 * takes the file), 'FNDR'/'fupd' answers noErr (file managers watch on their own),
 * 'shut', 'rest' and 'slep' ask the login manager on the system bus to power
 * off, reboot or suspend (interactively: it may ask the user), 'quia' asks the
 * session manager to log out with its confirmation, 'core'/'setd' of the
 * property 'pvis' of a process iconifies that process's windows on X11 (unimpErr
 * without a display). Another process: 'aevt'/'quit' sends it SIGTERM; other
 * events are not handled.
 *
 * The time-out is the sender's in ticks, 5 seconds for kAEDefaultTimeout, and
 * never more than 60 seconds, so that a stuck receiver never blocks the sender
 * for good. Without kAEWaitReply, the reply (may be null) is the null
 * descriptor. */
OSErr AESend(const AppleEvent *theAppleEvent, AppleEvent *reply, AESendMode sendMode,
             AESendPriority sendPriority, SInt32 timeOutInTicks, AEIdleUPP idleProc,
             AEFilterUPP filterProc);

#ifdef __cplusplus
}
#endif

#endif
