/*
 * Opens documents in an application through the Process and Apple Event managers: when a matching
 * process already runs, an open-documents event is sent to it, otherwise the application is
 * launched with that event coerced to launch parameters. BuildOpenDocumentEvent builds the event
 * for both the send path and the launch path. A running process is found by type and creator, or,
 * for a file without a usable creator, by comparing each process's file with the application's
 * spec. Each path disposes of the descriptors it creates before returning.
 */
#include "lib/events/application_launching.h"

#include "lib/events/event_sender.hpp"
#include "lib/events/process_utilities.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/events/application_database.hpp"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"

#include <cstring>

namespace {

// Key of the optional keyData parameter put into the event.
constexpr FourCharCode kKeyDataParameter = VIGIL_FOUR_CHAR_CODE('p', 'r', 'm', 's');
constexpr OSType kUnknownCreator = VIGIL_FOUR_CHAR_CODE('?', '?', '?', '?');
// Used as the launch file flags only when launch parameters are passed.
constexpr UInt16 kLaunchWithDocumentsFileFlags = 2048;

// launchContinue is always set; without documents launchNoFileFlags is added, and in the
// background launchDontSwitch. For example toFront false with documents gives launchContinue |
// launchDontSwitch.
UInt16 ControlFlags(bool toFront, bool withDocuments) {
  UInt16 flags = launchContinue;
  if (!withDocuments) flags |= launchNoFileFlags;
  if (!toFront) flags |= launchDontSwitch;
  return flags;
}

OSErr Launch(const FSSpec *application, Boolean toFront, AppParameters *parameters) {
  // The block points at this local copy rather than at the caller's spec.
  FSSpec fileSpec = *application;
  LaunchParamBlockRec block{};
  // The extended block id and length select the form of the record that carries the application
  // spec and parameter fields.
  block.launchBlockID = extendedBlock;
  block.launchEPBLength = extendedBlockLen;
  block.launchFileFlags = parameters != nullptr ? kLaunchWithDocumentsFileFlags : 0;
  block.launchControlFlags = ControlFlags(toFront, parameters != nullptr);
  block.launchAppSpec = &fileSpec;
  block.launchAppParameters = parameters;
  return LaunchApplication(&block);
}

// The type and creator in the application file's Finder information.
OSErr TypeAndCreator(const FSSpec *application, OSType *type, OSType *creator) {
  FSRef ref;
  FSCatalogInfo info{};
  OSErr error = FSpMakeFSRef(application, &ref);
  // The catalog lookup runs only when the FSRef was made; either error is returned before the
  // Finder information is read.
  if (error == noErr) error = FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr);
  if (error != noErr) return error;
  // A FileInfo record in the machine's byte order: the type, then the creator.
  std::memcpy(type, info.finderInfo, sizeof *type);
  std::memcpy(creator, info.finderInfo + sizeof *type, sizeof *creator);
  return noErr;
}

bool SameSpec(const FSSpec &a, const FSSpec &b) {
  // Volume, parent directory and the name bytes including the length byte; a different length
  // fails at the first byte, and names differing only in case do not match.
  return a.vRefNum == b.vRefNum && a.parID == b.parID && std::memcmp(a.name, b.name, a.name[0] + 1) == 0;
}

// The running process of the application: by its type and creator when it has
// a creator of its own, else the process running that very file.
OSErr RunningProcessOf(const FSSpec *application, ProcessSerialNumber *psn) {
  OSType type = 0;
  OSType creator = 0;
  if (TypeAndCreator(application, &type, &creator) == noErr && creator != 0 &&
      creator != kUnknownCreator) {
    // Whatever the creator search returns is the answer; the file scan below is not tried after
    // it.
    return FindTypeCreatorProcess(type, creator, psn);
  }
  *psn = {0, kNoProcess};
  while (GetNextProcess(psn) == noErr) {
    FSSpec file{};
    if (GetProcessFile(psn, &file) == noErr && SameSpec(file, *application)) return noErr;
  }
  return procNotFound;
}

OSErr SendDocuments(const ProcessSerialNumber &psn, const FSSpec *documents, long count,
                    Boolean toFront, OSType keyData) {
  const OSErr error = OpenDocumentsWithRunningApplicationCustom(&psn, documents, count, keyData);
  // The process is brought to the front only after a successful send; a send error is returned as
  // it is.
  if (error == noErr && toFront) return SetFrontProcess(&psn);
  return error;
}

// Starts the application with an open-documents event, addressed to the
// current process, as its launch parameters.
OSErr LaunchWithDocuments(const FSSpec *application, const FSSpec *documents, long count,
                          Boolean toFront, OSType keyData) {
  // The event is addressed to the current process because it is only a carrier for the launch
  // parameters, not sent.
  const ProcessSerialNumber self{0, kCurrentProcess};
  AppleEvent event{typeNull, nullptr};
  AEDesc parameters{typeNull, nullptr};
  OSErr error = BuildOpenDocumentEvent(&self, documents, count, keyData, &event);
  if (error == noErr) error = AECoerceDesc(&event, typeAppParameters, &parameters);
  if (error == noErr) {
    // The handle is locked so that the pointer into it stays valid while LaunchApplication reads
    // the parameters.
    HLock(parameters.dataHandle);
    error = Launch(application, toFront, reinterpret_cast<AppParameters *>(*parameters.dataHandle));
  }
  // Both descriptors are disposed of on every path, whether or not the launch happened.
  AEDisposeDesc(&parameters);
  AEDisposeDesc(&event);
  return error;
}

}  // namespace

extern "C" OSErr SimpleLaunchApplication(const FSSpec *application, Boolean toFront) {
  // Passing no parameters gives no document file flags and a launch without documents.
  if (application == nullptr) return paramErr;
  return Launch(application, toFront, nullptr);
}

extern "C" OSErr SimpleLaunchApplicationWithDocuments(const FSSpec *application,
                                                      const FSSpec *documents, long count,
                                                      Boolean toFront) {
  return SimpleLaunchApplicationWithDocumentsCustom(application, documents, count, toFront, 0);
}

extern "C" OSErr SimpleLaunchApplicationWithDocumentsCustom(const FSSpec *application,
                                                            const FSSpec *documents, long count,
                                                            Boolean toFront, OSType keyData) {
  if (application == nullptr || documents == nullptr || count <= 0) return paramErr;
  ProcessSerialNumber psn{0, kNoProcess};
  // Any failure of the search, not only procNotFound, leads to a launch.
  if (RunningProcessOf(application, &psn) == noErr) {
    return SendDocuments(psn, documents, count, toFront, keyData);
  }
  return LaunchWithDocuments(application, documents, count, toFront, keyData);
}

extern "C" OSErr OpenDocumentsWithRunningApplication(const ProcessSerialNumber *process,
                                                     const FSSpec *documents, long count) {
  return OpenDocumentsWithRunningApplicationCustom(process, documents, count, 0);
}

extern "C" OSErr OpenDocumentsWithRunningApplicationCustom(const ProcessSerialNumber *process,
                                                           const FSSpec *documents, long count,
                                                           OSType keyData) {
  AppleEvent event{typeNull, nullptr};
  OSErr error = BuildOpenDocumentEvent(process, documents, count, keyData, &event);
  if (error == noErr) {
    // No reply is awaited; the event is disposed of after the send whatever its result.
    error = AESend(&event, nullptr, kAENoReply, kAENormalPriority, kNoTimeOut, nullptr, nullptr);
  }
  AEDisposeDesc(&event);
  return error;
}

extern "C" OSErr BuildOpenDocumentEvent(const ProcessSerialNumber *process,
                                        const FSSpec *documents, long count, OSType keyData,
                                        AppleEvent *outEvent) {
  if (process == nullptr || documents == nullptr || count <= 0 || outEvent == nullptr) {
    return paramErr;
  }
  *outEvent = {typeNull, nullptr};
  AEAddressDesc address{typeNull, nullptr};
  AEDesc list{typeNull, nullptr};
  OSErr error = vigil::events::ProcessAddress(process, &address);
  if (error == noErr) {
    error = AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, &address, kAutoGenerateReturnID,
                               kAnyTransactionID, outEvent);
  }
  if (error == noErr) error = AECreateList(nullptr, 0, false, &list);
  // The loop stops at the first error; each alias descriptor is disposed of once it has been put
  // into the list at index 0, which appends it.
  for (long index = 0; error == noErr && index < count; ++index) {
    AEDesc alias{typeNull, nullptr};
    error = vigil::events::AliasDescOfSpec(documents[index], &alias);
    if (error == noErr) error = AEPutDesc(&list, 0, &alias);
    AEDisposeDesc(&alias);
  }
  if (error == noErr) error = AEPutParamDesc(outEvent, keyDirectObject, &list);
  if (error == noErr && keyData != 0) {
    error = AEPutParamPtr(outEvent, kKeyDataParameter, typeApplSignature, &keyData, sizeof keyData);
  }
  // The list and address are disposed of on every path; on failure the half-built event is
  // disposed of too, so the caller owns an event only when noErr is returned.
  AEDisposeDesc(&list);
  AEDisposeDesc(&address);
  if (error != noErr) AEDisposeDesc(outEvent);
  return error;
}

extern "C" OSErr OpenApplicationWithFilesByCreator(OSType creator, long count,
                                                   const FSSpec *documents, Boolean toFront) {
  return OpenApplicationWithDocumentsByCreatorCustom(creator, count, documents, toFront, 0);
}

extern "C" OSErr OpenApplicationWithDocumentsByCreatorCustom(OSType creator, long count,
                                                             const FSSpec *documents,
                                                             Boolean toFront, OSType keyData) {
  if (documents == nullptr || count <= 0) return paramErr;
  ProcessSerialNumber psn{0, kNoProcess};
  // A process with the creator gets the documents; an error other than procNotFound ends the call
  // without looking for an application.
  const OSErr error = FindTypeCreatorProcess(0, creator, &psn);
  if (error == noErr) return SendDocuments(psn, documents, count, toFront, keyData);
  if (error != procNotFound) return error;
  // The desktop's applications stand for the volumes' desktop databases: the
  // first whose program file carries the creator is launched, else the lookup's
  // nsvErr is the answer.
  FSSpec application;
  if (const OSErr lookup = vigil::events::FindApplicationByCreator(creator, &application);
      lookup != noErr) {
    return lookup;
  }
  return LaunchWithDocuments(&application, documents, count, toFront, keyData);
}
