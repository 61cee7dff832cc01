/*
 * Runs the self-event functions against handlers installed in this process. A handler records what
 * it saw into a Received passed as its refcon, and each test checks those fields after the send
 * returns. The SelfEvents fixture removes every handler it installed once the test ends. Further
 * tests cover a global property round trip through a handler, process addresses, and a zone
 * squeezed until sends fail with memFullErr.
 */
#include "lib/events/global_properties.h"
#include "lib/events/self_events.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/memory/zones.h"
#include "tests/support/temp_folder.hpp"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What the handlers under test saw.
struct Received {
  AEEventClass eventClass = 0;
  AEEventID eventID = 0;
  std::vector<UInt8> directObject;
  DescType directType = 0;
  OSType saveOption = 0;
  ProcessSerialNumber sender{};
  // Starts at 1 rather than noErr, so a test expecting noErr fails if the handler never ran.
  OSErr requiredParameters = 1;
};

// Reads the event the way an application's handler would.
OSErr RecordingHandler(const AppleEvent *event, AppleEvent *, SRefCon refcon) {
  // refcon is the Received the test installed this handler with.
  auto &received = *static_cast<Received *>(refcon);
  AEGetAttributePtr(event, keyEventClassAttr, typeType, nullptr, &received.eventClass,
                    sizeof received.eventClass, nullptr);
  AEGetAttributePtr(event, keyEventIDAttr, typeType, nullptr, &received.eventID,
                    sizeof received.eventID, nullptr);
  Size size = 0;
  // The first call passes no buffer and learns the type and size; the second fetches the bytes
  // into a buffer of that size.
  if (AEGetParamPtr(event, keyDirectObject, typeWildCard, &received.directType, nullptr, 0,
                    &size) == noErr) {
    received.directObject.resize(static_cast<size_t>(size));
    AEGetParamPtr(event, keyDirectObject, typeWildCard, nullptr, received.directObject.data(),
                  size, nullptr);
  }
  AEGetSenderProcess(event, &received.sender);
  // The direct object was read above, so an event carrying only a direct object reports noErr
  // here.
  received.requiredParameters = AEHasRequiredParameters(event);
  return noErr;
}

// Installs handlers for its test and removes them after.
class SelfEvents : public ::testing::Test {
 protected:
  // ASSERT_EQ in a void helper returns only from Install, and the pair is recorded only after
  // installation succeeded.
  void Install(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler,
               SRefCon refcon) {
    ASSERT_EQ(AEInstallEventHandler(eventClass, eventID, handler, refcon, false), noErr);
    installed_.emplace_back(eventClass, eventID);
  }
  // Removes every pair Install recorded, including handlers added partway through a test.
  ~SelfEvents() override {
    for (const auto &[eventClass, eventID] : installed_) {
      AERemoveEventHandler(eventClass, eventID, nullptr, false);
    }
  }
  std::vector<std::pair<AEEventClass, AEEventID>> installed_;
};

TEST_F(SelfEvents, OpenDocumentReachesTheHandlerWithItsFile) {
  Received received;
  Install(kCoreEventClass, kAEOpenDocuments, RecordingHandler, &received);
  vigil::testing::TempFolder temp;
  FSRef ref;
  FSSpec fileSpec;
  const std::string file = temp.File("report.vigil", "x");
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8 *>(file.c_str()), &ref, nullptr), noErr);
  ASSERT_EQ(FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &fileSpec, nullptr), noErr);

  // received is checked right after this call, so the handler must have run before
  // AESendOpenDocumentToSelf returns.
  ASSERT_EQ(AESendOpenDocumentToSelf(&fileSpec), noErr);
  EXPECT_EQ(received.eventID, static_cast<AEEventID>(kAEOpenDocuments));
  EXPECT_EQ(received.directType, static_cast<DescType>(typeFSS));
  ASSERT_EQ(received.directObject.size(), sizeof fileSpec);
  EXPECT_EQ(std::memcmp(received.directObject.data(), &fileSpec, sizeof fileSpec), 0);
  // The sender is this process, and its low long is expected to hold the process ID.
  EXPECT_EQ(received.sender.lowLongOfPSN, static_cast<UInt32>(getpid()));
  EXPECT_EQ(received.requiredParameters, noErr);  // the handler read the direct object
  EXPECT_EQ(AESendOpenDocumentToSelf(nullptr), paramErr);
}

// Checks the required parameters before reading the save option, so it must see errAEParamMissed.
// The later read's result is the handler's answer.
OSErr QuitHandler(const AppleEvent *event, AppleEvent *, SRefCon refcon) {
  auto &received = *static_cast<Received *>(refcon);
  // The save option is left unread at first: the handler learns it missed it.
  received.requiredParameters = AEHasRequiredParameters(event);
  return AEGetParamPtr(event, keyAESaveOptions, typeEnumerated, nullptr, &received.saveOption,
                       sizeof received.saveOption, nullptr);
}

TEST_F(SelfEvents, QuitCarriesTheSaveOption) {
  Received received;
  Install(kCoreEventClass, kAEQuitApplication, QuitHandler, &received);
  // kAEAsk, then kAENo through the same handler; the second send overwrites saveOption.
  ASSERT_EQ(AESendQuitApplicationToSelf(kAEAsk), noErr);
  EXPECT_EQ(received.saveOption, static_cast<OSType>(kAEAsk));
  EXPECT_EQ(received.requiredParameters, errAEParamMissed);
  ProcessSerialNumber self;
  ASSERT_EQ(GetCurrentProcess(&self), noErr);
  // Addressing the current process explicitly must reach the same handler as the self version.
  ASSERT_EQ(AESendQuitApplicationToProcess(&self, kAENo), noErr);
  EXPECT_EQ(received.saveOption, static_cast<OSType>(kAENo));
}

TEST_F(SelfEvents, SendToSelfConsumesTheDirectObjectAndAnswersTheHandler) {
  const AEEventClass eventClass = VIGIL_FOUR_CHAR_CODE('t', 'e', 's', 't');
  // Nothing handles the event yet.
  AEDesc direct;
  // A 4-byte SInt32 descriptor made from the characters "abcd", so the handler's bytes can be
  // compared as text.
  ASSERT_EQ(AECreateDesc(typeSInt32, "abcd", 4, &direct), noErr);
  // With no handler the send fails, yet the direct object is still disposed of, as the next line
  // checks.
  EXPECT_EQ(AESendToSelf(eventClass, VIGIL_FOUR_CHAR_CODE('p', 'i', 'n', 'g'), &direct, nullptr, kAENoReply), errAEEventNotHandled);
  EXPECT_EQ(direct.dataHandle, nullptr);

  Received received;
  // typeWildCard as the event ID catches every ID of the class, so 'ping' and 'none' both reach
  // RecordingHandler. The test expects the specific handlers installed below to be chosen over it.
  Install(eventClass, typeWildCard, RecordingHandler, &received);
  ASSERT_EQ(AECreateDesc(typeSInt32, "abcd", 4, &direct), noErr);
  EXPECT_EQ(AESendToSelf(eventClass, VIGIL_FOUR_CHAR_CODE('p', 'i', 'n', 'g'), &direct, nullptr, kAENoReply), noErr);
  EXPECT_EQ(received.eventID, static_cast<AEEventID>(VIGIL_FOUR_CHAR_CODE('p', 'i', 'n', 'g')));
  EXPECT_EQ(std::string(received.directObject.begin(), received.directObject.end()), "abcd");
  // With a null direct object the event goes out without one and still succeeds.
  EXPECT_EQ(AESendToSelf(eventClass, VIGIL_FOUR_CHAR_CODE('n', 'o', 'n', 'e'), nullptr, nullptr, kAENoReply), noErr);

  // Handlers that refuse: their answers come back, also in a reply.
  Install(eventClass, VIGIL_FOUR_CHAR_CODE('n', 'o', 'p', 'e'), AEReturnUserCanceled, nullptr);
  // AEReturnRefConError keeps only 0xFFD4 of this refcon, which is -44 as an OSErr; the
  // expectation below follows from that.
  Install(eventClass, VIGIL_FOUR_CHAR_CODE('r', 'e', 'f', 'c'), AEReturnRefConError, reinterpret_cast<SRefCon>(0x1234FFD4));
  Install(eventClass, VIGIL_FOUR_CHAR_CODE('u', 'n', 'h', 'd'), AEReturnEventNotHandled, nullptr);
  EXPECT_EQ(AESendToSelf(eventClass, VIGIL_FOUR_CHAR_CODE('n', 'o', 'p', 'e'), nullptr, nullptr, kAENoReply), userCanceledErr);
  EXPECT_EQ(AESendToSelf(eventClass, VIGIL_FOUR_CHAR_CODE('r', 'e', 'f', 'c'), nullptr, nullptr, kAENoReply), -44);
  AppleEvent reply;
  // With kAEWaitReply and a reply, the error comes back both as the result and as keyErrorNumber
  // in the reply, which is disposed of after the check.
  EXPECT_EQ(AESendToSelf(eventClass, VIGIL_FOUR_CHAR_CODE('u', 'n', 'h', 'd'), nullptr, &reply, kAEWaitReply), errAEEventNotHandled);
  SInt32 number = 0;
  EXPECT_EQ(AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number,
                          nullptr),
            noErr);
  EXPECT_EQ(number, errAEEventNotHandled);
  AEDisposeDesc(&reply);
}

// An application answering its global properties.
OSErr PropertyHandler(const AppleEvent *event, AppleEvent *reply, SRefCon refcon) {
  auto &value = *static_cast<SInt32 *>(refcon);
  AEDesc objectDescriptor;
  // The direct object is an object specifier whose key data names the property; only 'vers' is
  // known.
  OSErr error = AEGetParamDesc(event, keyDirectObject, typeObjectSpecifier, &objectDescriptor);
  if (error != noErr) return error;
  DescType property = 0;
  error = AEGetKeyPtr(&objectDescriptor, VIGIL_FOUR_CHAR_CODE('s', 'e', 'l', 'd'), typeType, nullptr, &property, sizeof property, nullptr);
  AEDisposeDesc(&objectDescriptor);
  if (error != noErr) return error;
  if (property != VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's')) return errAENoSuchObject;
  AEEventID eventID = 0;
  AEGetAttributePtr(event, keyEventIDAttr, typeType, nullptr, &eventID, sizeof eventID, nullptr);
  // One handler serves both events. Set Data stores keyAEData into the shared SInt32, and Get Data
  // puts the current value into the reply.
  if (eventID == kAESetData) {
    return AEGetParamPtr(event, keyAEData, typeSInt32, nullptr, &value, sizeof value, nullptr);
  }
  return AEPutParamPtr(reply, keyDirectObject, typeSInt32, &value, sizeof value);
}

TEST_F(SelfEvents, GlobalPropertiesRoundTrip) {
  SInt32 value = 7;
  Install(kAECoreSuite, kAEGetData, PropertyHandler, &value);
  Install(kAECoreSuite, kAESetData, PropertyHandler, &value);
  SInt32 read = 0;
  Size size = 0;
  // The handler's initial value 7 comes back with a size of 4.
  ASSERT_EQ(AEGetGlobalProperty(nullptr, VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's'), typeSInt32, sizeof read, 60, &read, &size), noErr);
  EXPECT_EQ(read, 7);
  EXPECT_EQ(size, 4);
  const SInt32 written = 42;
  ASSERT_EQ(AESetProcessGlobalProperty(nullptr, VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's'), typeSInt32, sizeof written, &written),
            noErr);
  // The set went through the handler into the SInt32 it was installed with.
  EXPECT_EQ(value, 42);
  ASSERT_EQ(AEGetProcessGlobalProperty(nullptr, VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's'), typeSInt32, sizeof read, 60, &read, nullptr),
            noErr);
  EXPECT_EQ(read, 42);
  EXPECT_EQ(AEGetGlobalProperty(nullptr, VIGIL_FOUR_CHAR_CODE('n', 'o', 'n', 'e'), typeSInt32, sizeof read, 60, &read, nullptr),
            errAENoSuchObject);
  // An SInt32 answer requested as typeChar is expected to fail with errAECoercionFail rather than
  // be converted.
  EXPECT_EQ(AEGetGlobalProperty(nullptr, VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's'), typeChar, sizeof read, 60, &read, nullptr),
            errAECoercionFail);
}

TEST_F(SelfEvents, AddressesAndSenders) {
  AEAddressDesc address;
  ASSERT_EQ(AEGetSelfAddress(&address), noErr);
  // The self address is a process serial number whose low long is kCurrentProcess, not this
  // process's own number.
  EXPECT_EQ(address.descriptorType, static_cast<DescType>(typeProcessSerialNumber));
  ProcessSerialNumber psn{};
  ASSERT_EQ(AEGetDescData(&address, &psn, sizeof psn), noErr);
  EXPECT_EQ(psn.lowLongOfPSN, static_cast<UInt32>(kCurrentProcess));
  AEDisposeDesc(&address);
  // Any serial number can be addressed this way; only its high long is compared back.
  const ProcessSerialNumber other{0x80000001u, 1};
  ASSERT_EQ(AEGetProcessAddressDesc(&other, &address), noErr);
  ASSERT_EQ(AEGetDescData(&address, &psn, sizeof psn), noErr);
  EXPECT_EQ(psn.highLongOfPSN, other.highLongOfPSN);
  // An address descriptor is not an Apple event, so reading a sender from it fails, and a null
  // outProcess is accepted.
  EXPECT_EQ(AEGetSenderProcess(&address, nullptr), errAENotAEDesc);
  AEDisposeDesc(&address);
  EXPECT_EQ(AEGetSelfAddress(nullptr), paramErr);
}

TEST_F(SelfEvents, NoMemoryLeavesNothingBehind) {
  Received received;
  Install(kCoreEventClass, kAEOpenDocuments, RecordingHandler, &received);
  FSSpec fileSpec{};
  const THz zone = ApplicationZone();
  const Size limit = ZoneGetLimit(zone);
  const Size before = ZoneBytesInUse(zone);
  ZoneSetLimit(zone, before + 64);  // room for the address, not for the event
  // The send fails before any handler runs, which the eventID of 0 at the end confirms.
  EXPECT_EQ(AESendOpenDocumentToSelf(&fileSpec), memFullErr);
  AEDesc direct;
  // The limit is lifted before building the descriptor so that only the send runs short of memory.
  ZoneSetLimit(zone, limit);
  ASSERT_EQ(AECreateDesc(typeSInt32, "abcd", 4, &direct), noErr);
  // A limit equal to the bytes in use leaves no room at all for the send.
  ZoneSetLimit(zone, ZoneBytesInUse(zone));
  EXPECT_EQ(AESendToSelf(VIGIL_FOUR_CHAR_CODE('t', 'e', 's', 't'), VIGIL_FOUR_CHAR_CODE('p', 'i', 'n', 'g'), &direct, nullptr, kAENoReply), memFullErr);
  EXPECT_EQ(direct.dataHandle, nullptr);  // consumed even so
  ZoneSetLimit(zone, limit);
  // Back at the starting count: the failed sends and the consumed direct object leave nothing held
  // in the zone.
  EXPECT_EQ(ZoneBytesInUse(zone), before);
  EXPECT_EQ(received.eventID, 0u);
}

}  // namespace
