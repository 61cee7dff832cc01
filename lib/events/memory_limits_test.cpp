// Every operation that makes descriptors, run with the memory zones limited to
// each size from nothing more up to enough: it answers "no memory" or
// succeeds, and leaves no block behind either way.
#include "lib/events/application_launching.h"
#include "lib/events/descriptor_utilities.h"
#include "lib/events/global_properties.h"
#include "lib/events/self_events.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/events/object_descriptors.h"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"
#include "platform/memory/zones.h"
#include "tests/support/file_references.hpp"
#include "tests/support/memory_limit_sweep.hpp"
#include "tests/support/temp_folder.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Used here as the event class, the event ID, the key and the property alike. Only a
// four-character code is needed in each place.
constexpr FourCharCode kName = VIGIL_FOUR_CHAR_CODE('n', 'a', 'm', 'e');

using vigil::testing::FileSpecOf;
using vigil::testing::RunUnderLimits;

// Answers the get-data event with 9 as the direct object, so that reading a global property has a
// reply to unpack.
OSErr PropertyHandler(const AppleEvent *, AppleEvent *reply, SRefCon) {
  const SInt32 value = 9;
  return AEPutParamPtr(reply, keyDirectObject, typeSInt32, &value, sizeof value);
}


TEST(MemoryLimits, EveryOperationAnswersNoMemoryCleanly) {
  vigil::testing::TempFolder temp;
  // Two real files, so that the file-list and open-document operations have valid specs to
  // convert.
  const FSSpec documents[] = {FileSpecOf(temp.File("a.txt", "a")), FileSpecOf(temp.File("b.txt", "b"))};
  const ProcessSerialNumber self{0, kCurrentProcess};
  // Installed in the application's table (false) and removed at the end, so other tests do not get
  // this handler.
  ASSERT_EQ(AEInstallEventHandler(kAECoreSuite, kAEGetData, PropertyHandler, nullptr, false), noErr);

  // success is the answer that counts as success for a case. It defaults to noErr, but the two
  // sends to self expect errAEEventNotHandled.
  struct Case {
    const char *what;
    std::function<OSErr()> operation;
    OSErr success = noErr;
  } cases[] = {
      {"file list",
       [&] {
         // Disposed whatever the error, so that a failed build leaves nothing allocated behind.
         AEDesc list;
         const OSErr error = AEBuildFSSpecListDesc(documents, 2, &list);
         AEDisposeDesc(&list);
         return error;
       }},
      {"open event and its arrays",
       [&] {
         // Descriptors start as typeNull with no data, so that disposing one that was never filled
         // acts on an empty descriptor.
         AppleEvent event{typeNull, nullptr};
         AEDesc list{typeNull, nullptr};
         Handle fileSpecs = nullptr;
         OSErr error = BuildOpenDocumentEvent(&self, documents, 2, kName, &event);
         if (error == noErr) error = AEGetParamDesc(&event, keyDirectObject, typeAEList, &list);
         if (error == noErr) error = AEGetFSSpecArray(&list, &fileSpecs, nullptr);
         if (fileSpecs != nullptr) DisposeHandle(fileSpecs);
         // Reset after disposing, so that the check after the FSRef array does not dispose the
         // FSSpec array's handle a second time.
         fileSpecs = nullptr;
         if (error == noErr) error = AEGetFSRefArray(&list, &fileSpecs, nullptr);
         if (fileSpecs != nullptr) DisposeHandle(fileSpecs);
         AEDisposeDesc(&list);
         AEDisposeDesc(&event);
         return error;
       }},
      {"launch parameters",
       [&] {
         AppleEvent event{typeNull, nullptr};
         AEDesc parameters{typeNull, nullptr};
         // One document and no signature here. Only the coercion of the open event to launch
         // parameters is under test.
         OSErr error = BuildOpenDocumentEvent(&self, documents, 1, 0, &event);
         if (error == noErr) error = AECoerceDesc(&event, typeAppParameters, &parameters);
         AEDisposeDesc(&parameters);
         AEDisposeDesc(&event);
         return error;
       }},
      {"open document to self, unhandled",
       [&] { return AESendOpenDocumentToSelf(&documents[0]); }, errAEEventNotHandled},
      {"quit to self, unhandled", [] { return AESendQuitApplicationToSelf(kAEYes); },
       errAEEventNotHandled},
      {"global property",
       [] {
         SInt32 value = 0;
         // No address, so the property is asked of the default target. The reply comes from
         // PropertyHandler.
         return AEGetGlobalProperty(nullptr, kName, typeSInt32, sizeof value, 60, &value, nullptr);
       }},
      {"object objectDescriptor",
       [] {
         AEDesc container{typeNull, nullptr};
         AEDesc key{typeNull, nullptr};
         AEDesc objectDescriptor{typeNull, nullptr};
         OSErr error = AECreateDesc(typeChar, "vigil", 5, &key);
         if (error == noErr) {
           // true asks CreateObjSpecifier to dispose of its key and container descriptors.
           error = CreateObjSpecifier(cProcess, &container, formName, &key, true, &objectDescriptor);
         }
         AEDisposeDesc(&key);
         AEDisposeDesc(&objectDescriptor);
         return error;
       }},
      {"data handle and Unicode text",
       [] {
         AEAddressDesc address{typeNull, nullptr};
         AppleEvent event{typeNull, nullptr};
         Handle data = nullptr;
         // A non-ASCII string, so that AEPutCFStringKey has to store Unicode text rather than
         // plain bytes.
         CFStringRef string = CFStringCreateWithCString(nullptr, "caf\xC3\xA9", kCFStringEncodingUTF8);
         OSErr error = AECreateAppleEvent(kName, kName, &address, kAutoGenerateReturnID, 0, &event);
         if (error == noErr) error = AEPutCFStringKey(&event, kName, string);
         // The event's data comes back in a new handle, which is disposed below on success.
         if (error == noErr) error = AEGetDescDataHandle(&event, &data);
         if (data != nullptr) DisposeHandle(data);
         CFRelease(string);
         AEDisposeDesc(&event);
         return error;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // RunUnderLimits repeats the operation under each zone limit and compares each answer with
    // c.success.
    EXPECT_GT(RunUnderLimits(c.operation, c.success), 0);  // some limit was too small
  }
  AERemoveEventHandler(kAECoreSuite, kAEGetData, PropertyHandler, false);
}

}  // namespace
