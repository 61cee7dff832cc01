/*
 * Exercises the descriptor, handler and event queue calls through their C interface. The tests
 * build, read, replace and delete list and record items, read object specifiers, and coerce
 * descriptors, checking both the error codes returned and the bytes read back. Handler dispatch is
 * tested by sending events to the current process. The queue test checks that waiting, filtering
 * and capacity behave as expected. The handler and queue tables are process-wide, so those tests
 * remove what they install and flush what they post.
 */
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/events/apple_events.h"
#include "platform/events/event_queue.h"
#include "platform/events/object_descriptors.h"
#include "platform/events/processes.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The array parameter of size 5 accepts exactly four characters plus the terminator, so a literal
// of the wrong length fails to compile.
constexpr FourCharCode Code(const char (&text)[5]) {
  return VIGIL_FOUR_CHAR_CODE(text[0], text[1], text[2], text[3]);
}

std::string DataOf(const AEDesc &desc) {
  // The string is sized from the descriptor's data size, so embedded zero bytes are kept.
  std::string data(static_cast<size_t>(AEGetDescDataSize(&desc)), '\0');
  AEGetDescData(&desc, data.data(), static_cast<Size>(data.size()));
  return data;
}

TEST(DescriptorLists, ItemsAreAppendedReplacedReadAndDeleted) {
  AEDesc list;
  ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
  long count = -1;
  ASSERT_EQ(AECountItems(&list, &count), noErr);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(AEPutPtr(&list, 0, typeChar, "one", 3), noErr);
  ASSERT_EQ(AEPutPtr(&list, 2, typeChar, "two", 3), noErr);  // count + 1 appends
  ASSERT_EQ(AEPutPtr(&list, 1, typeChar, "uno", 3), noErr);  // replaces
  // With 2 items, index 4 is two past the end and is refused; only count + 1 appends.
  EXPECT_EQ(AEPutPtr(&list, 4, typeChar, "far", 3), errAEIllegalIndex);
  AEDesc nested;
  // The duplicate is taken while the list holds "uno" and "two", so the nested copy keeps those
  // two items even after the list changes.
  ASSERT_EQ(AEDuplicateDesc(&list, &nested), noErr);
  ASSERT_EQ(AEPutDesc(&list, 0, &nested), noErr);  // a list inside a list
  ASSERT_EQ(AECountItems(&list, &count), noErr);
  EXPECT_EQ(count, 3);

  char text[8] = {};
  Size size = 0;
  DescType type = 0;
  // The keyword is preset to 1 so the test can see it overwritten with the 0 that list items
  // carry.
  AEKeyword keyword = 1;
  ASSERT_EQ(AEGetNthPtr(&list, 1, typeChar, &keyword, &type, text, sizeof text, &size), noErr);
  EXPECT_EQ(std::string(text, size), "uno");
  EXPECT_EQ(keyword, 0u);
  // Item 2 is stored as typeChar, so asking for typeSInt32 fails the exact-type rule.
  EXPECT_EQ(AEGetNthPtr(&list, 2, typeSInt32, nullptr, nullptr, text, sizeof text, nullptr),
            errAECoercionFail);
  EXPECT_EQ(AEGetNthPtr(&list, 0, typeWildCard, nullptr, nullptr, text, sizeof text, nullptr),
            errAEIllegalIndex);
  AEDesc inner;
  ASSERT_EQ(AEGetNthDesc(&list, 3, typeAEList, nullptr, &inner), noErr);
  // The third item reads back as the two-item list copied earlier, whose second item is "two".
  ASSERT_EQ(AEGetNthPtr(&inner, 2, typeChar, nullptr, nullptr, text, sizeof text, &size), noErr);
  EXPECT_EQ(std::string(text, size), "two");
  ASSERT_EQ(AEDeleteItem(&list, 1), noErr);
  ASSERT_EQ(AECountItems(&list, &count), noErr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(AEDeleteItem(&list, 3), errAEIllegalIndex);

  AEDesc plain;
  ASSERT_EQ(AECreateDesc(typeChar, "x", 1, &plain), noErr);
  // A plain text descriptor is not a container, so it cannot be counted or appended to.
  EXPECT_EQ(AECountItems(&plain, &count), errAEWrongDataType);
  EXPECT_EQ(AEPutPtr(&plain, 0, typeChar, "y", 1), errAEWrongDataType);
  for (AEDesc *desc : {&list, &nested, &inner, &plain}) AEDisposeDesc(desc);
}

// Lists remember where they were read last: every change, in any order of
// reading, must still answer as a plain sequence would.
TEST(DescriptorLists, ReadingInAnyOrderAfterEveryChange) {
  AEDesc list;
  ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
  std::vector<std::string> model;
  const auto check = [&](const char *step) {
    long count = -1;
    ASSERT_EQ(AECountItems(&list, &count), noErr) << step;
    ASSERT_EQ(count, static_cast<long>(model.size())) << step;
    // Forwards, backwards, then one from the middle and the first again.
    std::vector<long> order;
    for (long i = 1; i <= count; ++i) order.push_back(i);
    for (long i = count; i >= 1; --i) order.push_back(i);
    // (count + 1) / 2 picks the middle item; with 5 items, that is 3.
    if (count > 0) order.insert(order.end(), {(count + 1) / 2, 1});
    for (const long index : order) {
      char buffer[32] = {};
      Size size = 0;
      ASSERT_EQ(AEGetNthPtr(&list, index, typeChar, nullptr, nullptr, buffer, sizeof buffer, &size),
                noErr) << step << " " << index;
      EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), model[index - 1]) << step;
    }
    char buffer[16];
    // count + 1 is a valid index for appending but not for reading.
    EXPECT_EQ(AEGetNthPtr(&list, count + 1, typeChar, nullptr, nullptr, buffer, sizeof buffer, nullptr),
              errAEIllegalIndex) << step;
  };
  for (int i = 0; i < 6; ++i) {
    model.push_back("item " + std::to_string(i));
    // Even i appends with index 0. Odd i uses i + 1, which equals count + 1 because i items are
    // already present, so all six calls append in order.
    ASSERT_EQ(AEPutPtr(&list, i % 2 == 0 ? 0 : i + 1, typeChar, model.back().data(),
                       static_cast<Size>(model.back().size())), noErr);
  }
  check("appended");
  model[2] = "longer third item";
  // The replacement is longer than the item it replaces, so every later item must move.
  ASSERT_EQ(AEPutPtr(&list, 3, typeChar, model[2].data(), static_cast<Size>(model[2].size())), noErr);
  check("replaced");
  ASSERT_EQ(AEDeleteItem(&list, 1), noErr);
  model.erase(model.begin());
  check("deleted");
  model.push_back("last");
  ASSERT_EQ(AEPutPtr(&list, 0, typeChar, "last", 4), noErr);
  check("appended again");
  // A list made anew, perhaps where the old one's data was.
  ASSERT_EQ(AEDisposeDesc(&list), noErr);
  ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
  model = {"new"};
  ASSERT_EQ(AEPutPtr(&list, 0, typeChar, "new", 3), noErr);
  check("made anew");
  AEDisposeDesc(&list);

  // Damaged data is refused whenever it is read or added to.
  const UInt8 damaged[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0, 0, 0};
  // AECreateDesc accepts any bytes; the damage shows only when the list is walked.
  ASSERT_EQ(AECreateDesc(typeAEList, damaged, sizeof damaged, &list), noErr);
  long count = 0;
  EXPECT_EQ(AECountItems(&list, &count), errAEWrongDataType);
  EXPECT_EQ(AEPutPtr(&list, 0, typeChar, "x", 1), errAEWrongDataType);
  char buffer[4];
  EXPECT_EQ(AEGetNthPtr(&list, 1, typeChar, nullptr, nullptr, buffer, sizeof buffer, nullptr),
            errAEWrongDataType);
  AEDisposeDesc(&list);
}

TEST(DescriptorLists, RecordsAndObjectSpecifiers) {
  AEDesc record;
  ASSERT_EQ(AECreateList(nullptr, 0, true, &record), noErr);
  EXPECT_EQ(record.descriptorType, static_cast<DescType>(typeAERecord));
  const SInt32 number = 5;
  ASSERT_EQ(AEPutKeyPtr(&record, Code("numb"), typeSInt32, &number, sizeof number), noErr);
  ASSERT_EQ(AEPutKeyPtr(&record, Code("name"), typeChar, "vigil", 5), noErr);
  ASSERT_EQ(AEPutKeyPtr(&record, Code("numb"), typeSInt32, &number, sizeof number), noErr);
  long count = 0;
  ASSERT_EQ(AECountItems(&record, &count), noErr);
  EXPECT_EQ(count, 2);  // the same keyword replaces
  AEKeyword keyword = 0;
  // Records can be read by index too, which also yields the keyword. A null buffer with size 0 is
  // accepted for this.
  ASSERT_EQ(AEGetNthPtr(&record, 2, typeWildCard, &keyword, nullptr, nullptr, 0, nullptr), noErr);
  EXPECT_EQ(keyword, Code("name"));
  AEDesc name;
  ASSERT_EQ(AEGetKeyDesc(&record, Code("name"), typeChar, &name), noErr);
  EXPECT_EQ(DataOf(name), "vigil");
  EXPECT_EQ(AEGetKeyPtr(&record, Code("none"), typeWildCard, nullptr, nullptr, 0, nullptr),
            errAEDescNotFound);

  AEDesc application{typeNull, nullptr};
  AEDesc objectDescriptor;
  ASSERT_EQ(CreateObjSpecifier(cProcess, &application, formName, &name, true, &objectDescriptor), noErr);
  EXPECT_EQ(name.dataHandle, nullptr);  // disposed of as asked
  EXPECT_EQ(objectDescriptor.descriptorType, static_cast<DescType>(typeObjectSpecifier));
  DescType desired = 0;
  // The desired class is stored as a typeType item under keyAEDesiredClass and read back here as
  // raw bytes.
  ASSERT_EQ(AEGetKeyPtr(&objectDescriptor, keyAEDesiredClass, typeType, nullptr, &desired, sizeof desired,
                        nullptr),
            noErr);
  EXPECT_EQ(desired, static_cast<DescType>(cProcess));
  AEDesc key;
  ASSERT_EQ(AEGetKeyDesc(&objectDescriptor, keyAEKeyData, typeChar, &key), noErr);
  EXPECT_EQ(DataOf(key), "vigil");
  AEDesc container;
  // The typeNull application becomes the container item and is read back with its type kept.
  ASSERT_EQ(AEGetKeyDesc(&objectDescriptor, keyAEContainer, typeWildCard, &container), noErr);
  EXPECT_EQ(container.descriptorType, static_cast<DescType>(typeNull));
  AEDesc asRecord;
  ASSERT_EQ(AECoerceDesc(&objectDescriptor, typeAERecord, &asRecord), noErr);
  // The coercion only relabels the descriptor, so the record's bytes equal the object specifier's
  // bytes.
  EXPECT_EQ(DataOf(asRecord), DataOf(objectDescriptor));
  AEDesc asText;
  EXPECT_EQ(AECoerceDesc(&objectDescriptor, typeChar, &asText), errAECoercionFail);
  // A failed coercion leaves the result without a handle, which is why asText is not disposed of.
  EXPECT_EQ(asText.dataHandle, nullptr);
  for (AEDesc *desc : {&record, &objectDescriptor, &key, &container, &asRecord}) AEDisposeDesc(desc);
}

TEST(DescriptorLists, EventsBecomeLaunchParameters) {
  const ProcessSerialNumber self{0, kCurrentProcess};
  AEAddressDesc address;
  ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &address), noErr);
  AppleEvent event;
  ASSERT_EQ(AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, &address, 7, 0, &event), noErr);
  AEDesc parameters;
  ASSERT_EQ(AECoerceDesc(&event, typeAppParameters, &parameters), noErr);
  // The parameters are at least one AppParameters header long. The header is copied out with
  // memcpy because the handle's data may not be aligned for the struct.
  ASSERT_GE(AEGetDescDataSize(&parameters), static_cast<Size>(sizeof(AppParameters)));
  AppParameters header;
  std::memcpy(&header, *parameters.dataHandle, sizeof header);
  EXPECT_EQ(header.theMsgEvent.what, 23);
  const UInt32 message = header.theMsgEvent.message;  // packed: read out before comparing
  const UInt32 length = header.messageLength;
  EXPECT_EQ(message, static_cast<UInt32>(kCoreEventClass));
  EXPECT_EQ(length, static_cast<UInt32>(AEGetDescDataSize(&event)));
  for (AEDesc *desc : {&address, &event, &parameters}) AEDisposeDesc(desc);
}

// Returns its refcon as the error, so each handler's result identifies it: -1 for the exact pair
// and -2 for the wildcard.
OSErr Answer(const AppleEvent *, AppleEvent *, SRefCon refcon) {
  return static_cast<OSErr>(reinterpret_cast<intptr_t>(refcon));
}

// A different function from Answer, used only to show that removal must name the handler that was
// installed.
OSErr AEReturnOther(const AppleEvent *, AppleEvent *, SRefCon) { return 1; }

TEST(EventHandlers, ExactPairsBeforeWildcards) {
  const AEEventClass eventClass = Code("tabl");
  // The wildcard handler is installed first, so the exact pair winning below shows that the order
  // of installation does not decide dispatch.
  ASSERT_EQ(AEInstallEventHandler(eventClass, typeWildCard, Answer, reinterpret_cast<SRefCon>(-2), false), noErr);
  ASSERT_EQ(AEInstallEventHandler(eventClass, Code("exac"), Answer, reinterpret_cast<SRefCon>(-1), false), noErr);
  const ProcessSerialNumber self{0, kCurrentProcess};
  AEAddressDesc address;
  ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &address), noErr);
  const auto send = [&](AEEventID eventID) {
    AppleEvent event;
    AECreateAppleEvent(eventClass, eventID, &address, kAutoGenerateReturnID, 0, &event);
    // The handler's result comes back as AESend's error when no reply is asked for.
    const OSErr error = AESend(&event, nullptr, kAENoReply, kAENormalPriority, kAEDefaultTimeout,
                               nullptr, nullptr);
    AEDisposeDesc(&event);
    return error;
  };
  EXPECT_EQ(send(Code("exac")), -1);
  EXPECT_EQ(send(Code("othr")), -2);
  AEEventHandlerUPP handler = nullptr;
  SRefCon refcon = nullptr;
  ASSERT_EQ(AEGetEventHandler(eventClass, Code("exac"), &handler, &refcon, false), noErr);
  EXPECT_EQ(handler, Answer);
  EXPECT_EQ(AERemoveEventHandler(eventClass, Code("exac"), AEReturnOther, false),
            errAEHandlerNotFound);
  EXPECT_EQ(AERemoveEventHandler(eventClass, Code("exac"), Answer, false), noErr);
  EXPECT_EQ(send(Code("exac")), -2);
  // Removal accepts a null handler, although installing one is refused below with paramErr.
  EXPECT_EQ(AERemoveEventHandler(eventClass, typeWildCard, nullptr, false), noErr);
  EXPECT_EQ(send(Code("exac")), errAEEventNotHandled);
  EXPECT_EQ(AEInstallEventHandler(eventClass, typeWildCard, nullptr, nullptr, false), paramErr);
  AEDisposeDesc(&address);
}

TEST(EventQueue, WaitingWakesForAPostedEvent) {
  FlushEvents(everyEvent, 0);
  EventRecord event;
  // An empty queue answers false and still fills in what as nullEvent.
  EXPECT_FALSE(EventAvail(everyEvent, &event));
  EXPECT_EQ(event.what, nullEvent);
  std::thread poster([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Posted from another thread after 50 ms, so the waiter must be woken rather than find the
    // event already there.
    PostEvent(keyDown, 0x0C71);
  });
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitNextEvent(keyDownMask, &event, 600, nullptr));  // ten seconds at most
  poster.join();
  // Finishing in under 5 s, well inside the 600-tick limit, shows that the wait ended on the post
  // and not on the timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(event.what, keyDown);
  EXPECT_EQ(event.message, 0x0C71u);
  // WaitNextEvent removed the key event, so nothing is left in the queue.
  EXPECT_FALSE(GetNextEvent(everyEvent, &event));
  // The queue holds 64 events; the 65th post is refused with queueFull.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(PostEvent(mouseDown, static_cast<UInt32>(i)), noErr);
  EXPECT_EQ(PostEvent(mouseDown, 64), queueFull);
  // The mask filters by kind: none of the 64 mouse-down events matches keyDownMask.
  EXPECT_FALSE(EventAvail(keyDownMask, nullptr));
  ASSERT_TRUE(GetNextEvent(everyEvent, &event));
  EXPECT_EQ(event.message, 0u);  // first in, first out
  FlushEvents(everyEvent, 0);
  EXPECT_FALSE(EventAvail(everyEvent, nullptr));
}

}  // namespace
