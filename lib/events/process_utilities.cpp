/*
 * Process queries, searches, front-process switching, waits and hiding, built on the platform
 * process calls. A null process means the current one, through OrCurrent. Creator, file, name,
 * folder and version all come from Information, which fills one ProcessInfoRec per call. Name
 * searches hand ProcessNamesEqual to FindProcessNamed as the test. The two waits fix a deadline
 * from TickCount once and poll, sleeping in WaitNextEvent between looks. HideProcess reads the
 * process name before building the event it sends to the process with signature kFinderSignature.
 */
#include "lib/events/process_utilities.h"

#include "lib/events/event_sender.hpp"
#include "lib/events/process_names.hpp"
#include "lib/events/program_version.hpp"
#include "platform/core/clock.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/events/event_queue.h"
#include "platform/events/object_descriptors.h"
#include "platform/events/process_search.hpp"

#include <cstring>

namespace {

constexpr OSType kFinderType = VIGIL_FOUR_CHAR_CODE('F', 'N', 'D', 'R');
constexpr OSType kFinderSignature = VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S');
// The longest single sleep in WaitForTypeCreatorProcess and YieldToAnyProcess, which bounds how
// late either notices that its time is up.
constexpr UInt32 kWaitSleepTicks = 10;

// A namespace-level record, so the address OrCurrent returns stays valid after the call.
const ProcessSerialNumber kCurrent{0, kCurrentProcess};

const ProcessSerialNumber *OrCurrent(const ProcessSerialNumber *process) {
  return process != nullptr ? process : &kCurrent;
}

// The information record, with the name and file wanted or not.
OSErr Information(const ProcessSerialNumber *process, ProcessInfoRec *info, StringPtr name,
                  FSSpec *file) {
  // Zeroed first, so fields not set here start at zero before GetProcessInformation fills the
  // record.
  std::memset(info, 0, sizeof *info);
  info->processInfoLength = 60;
  info->processName = name;
  info->processAppSpec = file;
  return GetProcessInformation(OrCurrent(process), info);
}

// The deadline check of the waits: the time-out is negative (no limit) or the
// deadline is not before now, in unsigned tick arithmetic.
bool WithinTime(SInt32 timeoutTicks, UInt32 deadline) {
  // The subtraction is unsigned and its result is read as signed, so the check survives the tick
  // count wrapping. For example, now 0xFFFFFFF0 with a 32-tick time-out gives deadline 0x10, and
  // 0x10 - 0xFFFFFFF0 = 32 is still within time.
  return timeoutTicks < 0 || static_cast<SInt32>(deadline - TickCount()) >= 0;
}

}  // namespace

extern "C" Boolean IsProcessInFront(const ProcessSerialNumber *process) {
  ProcessSerialNumber front;
  Boolean same = false;
  // When the front process cannot be read, the answer is "not in front" rather than an error.
  if (GetFrontProcess(&front) != noErr) return false;
  // same is read only when SameProcess succeeds, so a failed comparison also answers false.
  return SameProcess(OrCurrent(process), &front, &same) == noErr && same;
}

extern "C" OSErr FindTypeCreatorProcess(OSType type, OSType creator,
                                        ProcessSerialNumber *outProcess) {
  return vigil::events::FindProcessOfTypeAndCreator(type, creator, outProcess);
}

extern "C" OSErr FindNamedProcess(ConstStr255Param name, Boolean caseSensitive,
                                  Boolean diacriticalSensitive, ProcessSerialNumber *outProcess) {
  // Both pointers are checked before the search, because the lambda reads name for every process
  // listed.
  if (outProcess == nullptr || name == nullptr) return paramErr;
  // Only names are compared: the rest of each process's information (its
  // creator, its launcher) is not read.
  return vigil::events::FindProcessNamed(
      [&](ConstStr255Param processName) {
        return vigil::events::ProcessNamesEqual(name, processName, caseSensitive,
                                                diacriticalSensitive);
      },
      outProcess);
}

extern "C" OSErr IsTypeCreatorProcessRunning(OSType type, OSType creator, Boolean *outRunning) {
  if (outRunning == nullptr) return paramErr;
  // No serial number is wanted, only whether the search succeeds.
  const OSErr error = FindTypeCreatorProcess(type, creator, nullptr);
  *outRunning = error == noErr;
  // Not finding a process is the normal "not running" answer, with *outRunning false. Any other
  // error is returned, also with *outRunning false.
  if (error == procNotFound) return noErr;
  return error;
}

extern "C" OSErr GetFirstProcess(ProcessSerialNumber *ioProcess) {
  if (ioProcess == nullptr) return paramErr;
  *ioProcess = {0, kNoProcess};
  return GetNextProcess(ioProcess);
}

extern "C" OSErr GetProcessCreator(const ProcessSerialNumber *process, OSType *outCreator) {
  if (outCreator == nullptr) return paramErr;
  ProcessInfoRec info;
  const OSErr error = Information(process, &info, nullptr, nullptr);
  // *outCreator is left unchanged on failure.
  if (error == noErr) *outCreator = info.processSignature;
  return error;
}

extern "C" OSErr GetProcessFile(const ProcessSerialNumber *process, FSSpec *outFileSpec) {
  if (outFileSpec == nullptr) return paramErr;
  ProcessInfoRec info;
  return Information(process, &info, nullptr, outFileSpec);
}

extern "C" OSErr GetProcessFolder(const ProcessSerialNumber *process, SInt16 *outVolume,
                                  SInt32 *outDirectory) {
  FSSpec file{};
  const OSErr error = GetProcessFile(process, &file);
  if (error != noErr) return error;
  // Either output may be null. Passing both null only checks that the program file can be found.
  if (outVolume != nullptr) *outVolume = file.vRefNum;
  if (outDirectory != nullptr) *outDirectory = file.parID;
  return noErr;
}

extern "C" OSErr GetProcessName(const ProcessSerialNumber *process, StringPtr outName) {
  if (outName == nullptr) return paramErr;
  ProcessInfoRec info;
  return Information(process, &info, outName, nullptr);
}

extern "C" OSErr GetProcessVersion(const ProcessSerialNumber *process, UInt32 *outVersion) {
  if (outVersion == nullptr) return paramErr;
  FSSpec file{};
  const OSErr error = GetProcessFile(process, &file);
  if (error != noErr) return error;
  return vigil::events::VersionOfProgramFile(file, outVersion);
}

extern "C" OSErr SwitchToFinderProcess(void) {
  ProcessSerialNumber finder;
  const OSErr error = FindTypeCreatorProcess(kFinderType, kFinderSignature, &finder);
  if (error != noErr) return error;
  return SetFrontProcess(&finder);
}

extern "C" OSErr SwitchToProcess(const ProcessSerialNumber *process,
                                 ProcessSerialNumber *outPreviousFront) {
  // A front process that names no process we can see is recorded as none:
  // the switch still goes ahead.
  if (outPreviousFront != nullptr && GetFrontProcess(outPreviousFront) != noErr) {
    *outPreviousFront = {0, kNoProcess};
  }
  return SetFrontProcess(OrCurrent(process));
}

extern "C" OSErr WaitForProcessToQuit(const ProcessSerialNumber *process, SInt32 timeoutTicks) {
  // The deadline is computed once. A negative time-out wraps to a large value, but WithinTime
  // never looks at the deadline in that case.
  const UInt32 deadline = TickCount() + static_cast<UInt32>(timeoutTicks);
  for (;;) {
    ProcessInfoRec info;
    // Any failure to read the process's information counts as the process having quit.
    if (Information(process, &info, nullptr, nullptr) != noErr) return noErr;
    EventRecord event;
    EventAvail(everyEvent, &event);
    // Existence is checked before time. With a time-out of 0, a process already gone returns
    // noErr, and a running one returns errAETimeout after one look.
    if (!WithinTime(timeoutTicks, deadline)) return errAETimeout;
    // Asleep for a tick between looks, so that waiting costs no processor time.
    WaitNextEvent(0, nullptr, 1, nullptr);
  }
}

extern "C" OSErr WaitForTypeCreatorProcess(OSType type, OSType creator, SInt32 timeoutTicks,
                                           ProcessSerialNumber *outProcess) {
  const UInt32 deadline = TickCount() + static_cast<UInt32>(timeoutTicks);
  for (;;) {
    EventRecord event;
    // This loop sleeps first and searches second. Even a time-out of 0 therefore gets one search
    // before the deadline can end the wait.
    WaitNextEvent(0, &event, kWaitSleepTicks, nullptr);
    if (FindTypeCreatorProcess(type, creator, outProcess) == noErr) return noErr;
    if (!WithinTime(timeoutTicks, deadline)) return kProcessWaitTimeoutErr;
  }
}

extern "C" UInt32 YieldToAnyProcess(UInt32 ticks) {
  const UInt32 start = TickCount();
  UInt32 now = start;
  // The unsigned difference stays correct across a tick-count wrap. For ticks = 25 the sleeps are
  // capped at 10, 10 and 5.
  while (now - start < ticks) {
    // Events taken here are not handed on, as callers of this expect.
    EventRecord event;
    WaitNextEvent(everyEvent, &event, std::min(kWaitSleepTicks, ticks - (now - start)), nullptr);
    now = TickCount();
  }
  // The last tick count read. With ticks = 0 the loop never runs and this is the starting count.
  return now;
}

extern "C" OSErr HideProcess(const ProcessSerialNumber *process) {
  Str31 name{};
  // The name is needed to describe the process in the event, so a failed lookup returns before
  // anything is built.
  if (const OSErr error = GetProcessName(process, name); error != noErr) return error;
  AEAddressDesc address{typeNull, nullptr};
  if (const OSErr error = vigil::events::SignatureAddress(kFinderSignature, &address);
      error != noErr) {
    return error;
  }
  return vigil::events::SendEvent(
      &address, kAECoreSuite, kAESetData,
      [&name](AppleEvent &event) {
        AEDesc application{typeNull, nullptr};
        AEDesc nameKey{typeNull, nullptr};
        AEDesc processDescriptor{typeNull, nullptr};
        AEDesc propertyKey{typeNull, nullptr};
        AEDesc visibility{typeNull, nullptr};
        const DescType property = pVisible;
        // The characters after the length byte, name[0] of them, become the key of the by-name
        // specifier.
        OSErr error = AECreateDesc(typeChar, name + 1, name[0], &nameKey);
        if (error == noErr) {
          // With disposeInputs true, CreateObjSpecifier takes over nameKey and application.
          // nameKey is therefore disposed here only when creating it failed.
          error = CreateObjSpecifier(cProcess, &application, formName, &nameKey, true,
                                     &processDescriptor);
        } else {
          AEDisposeDesc(&nameKey);
        }
        if (error == noErr) error = AECreateDesc(typeType, &property, sizeof property, &propertyKey);
        if (error == noErr) {
          // The property specifier is built inside the process specifier, which is handed over the
          // same way. processDescriptor is disposed here only on the failure path.
          error = CreateObjSpecifier(cProperty, &processDescriptor, formPropertyID, &propertyKey,
                                     true, &visibility);
        } else {
          AEDisposeDesc(&processDescriptor);
        }
        if (error == noErr) error = AEPutParamDesc(&event, keyDirectObject, &visibility);
        const Boolean visible = false;
        // Setting the visible property to false is what hides the process. The value is one byte,
        // typeBoolean.
        if (error == noErr) error = AEPutParamPtr(&event, keyAEData, typeBoolean, &visible, 1);
        // The finished specifier is disposed on every path once it has been put, or has failed to
        // be.
        AEDisposeDesc(&visibility);
        return error;
      },
      kAENoReply | kAENeverInteract | kAECanSwitchLayer, kAEDefaultTimeout);
}

extern "C" OSErr HideFrontApplication(void) {
  ProcessSerialNumber front;
  // Fails with GetFrontProcess's error when the front process cannot be read, without trying to
  // hide anything.
  if (const OSErr error = GetFrontProcess(&front); error != noErr) return error;
  return HideProcess(&front);
}
