/*
 * Installs the open-documents and quit handlers while an ApplicationEventHandlers lives and
 * removes them when it dies, passing each the address of its stored callback as reference
 * constant. DocumentPaths turns the direct object, one descriptor or a list, into POSIX paths
 * through an FSSpec and an FSRef per item; OpenDocuments hands those paths to the callback in list
 * order.
 */
#include "app/application_events.hpp"

#include "lib/events/descriptor_utilities.h"
#include "lib/events/self_events.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/events/apple_events.h"
#include "platform/files/catalog.h"

#include <vector>

namespace vigil::app {
namespace {

constexpr AEKeyword kKeyDataParameter = VIGIL_FOUR_CHAR_CODE('p', 'r', 'm', 's');

// The documents of the direct object: one triple or alias
// record, or a list of them.
OSErr DocumentPaths(const AppleEvent *event, std::vector<std::string> *paths) {
  AEDesc direct{typeNull, nullptr};
  OSErr error = AEGetParamDesc(event, keyDirectObject, typeWildCard, &direct);
  AEDesc list{typeNull, nullptr};
  if (error == noErr && direct.descriptorType == typeAEList) {
    // A list is taken over as it is; direct is emptied so the two disposals at the end free it
    // once.
    list = direct;
    direct = {typeNull, nullptr};
  } else if (error == noErr) {
    // A single item becomes a one-item list (index 0 appends), so the loop below handles both
    // shapes.
    error = AECreateList(nullptr, 0, false, &list);
    if (error == noErr) error = AEPutDesc(&list, 0, &direct);
  }
  // The sender's key data, when there is any, means nothing to this program.
  AEGetParamPtr(event, kKeyDataParameter, typeWildCard, nullptr, nullptr, 0, nullptr);
  if (error == noErr) error = AEHasRequiredParameters(event);
  long count = 0;
  if (error == noErr) error = AECountItems(&list, &count);
  // The first failing item ends the loop, and its error makes OpenDocuments open none of the paths
  // gathered so far.
  for (long index = 1; error == noErr && index <= count; ++index) {
    FSSpec fileSpec;
    FSRef ref;
    UInt8 path[4096];
    error = AEGetNthFSSpec(&list, index, &fileSpec);
    if (error == noErr) error = FSpMakeFSRef(&fileSpec, &ref);
    if (error == noErr) error = static_cast<OSErr>(FSRefMakePath(&ref, path, sizeof path));
    if (error == noErr) paths->emplace_back(reinterpret_cast<const char *>(path));
  }
  AEDisposeDesc(&list);
  AEDisposeDesc(&direct);
  return error;
}

OSErr OpenDocuments(const AppleEvent *event, AppleEvent *, SRefCon refcon) {
  auto &open = *static_cast<std::function<bool(const std::string &)> *>(refcon);
  std::vector<std::string> paths;
  if (const OSErr error = DocumentPaths(event, &paths); error != noErr) return error;
  OSErr result = noErr;
  for (const std::string &path : paths) {
    // Each path is offered even after a refusal; with a, b, c and b refused, open runs three times
    // and fnfErr is returned.
    if (!open(path) && result == noErr) result = fnfErr;  // the document said why
  }
  return result;
}

OSErr Quit(const AppleEvent *, AppleEvent *, SRefCon refcon) {
  (*static_cast<std::function<void()> *>(refcon))();
  return noErr;
}

}  // namespace

ApplicationEventHandlers::ApplicationEventHandlers(
    std::function<bool(const std::string &path)> openDocument, std::function<void()> quit)
    : openDocument_(std::move(openDocument)), quit_(std::move(quit)) {
  // The address of a member serves as refcon; the object can be neither copied nor moved, so that
  // address stays valid while the handler is installed.
  AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, OpenDocuments, &openDocument_, false);
  AEInstallEventHandler(kCoreEventClass, kAEQuitApplication, Quit, &quit_, false);
}

ApplicationEventHandlers::~ApplicationEventHandlers() {
  AERemoveEventHandler(kCoreEventClass, kAEOpenDocuments, OpenDocuments, false);
  AERemoveEventHandler(kCoreEventClass, kAEQuitApplication, Quit, false);
}

}  // namespace vigil::app
