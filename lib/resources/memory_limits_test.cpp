// Every resource routine that takes memory, run with the memory zones limited
// to each size from nothing more up to enough: it answers "no memory" or
// succeeds, and leaves no block behind either way.
#include "lib/resources/resource_data.h"
#include "lib/resources/resource_editing.h"
#include "lib/resources/temporary_resources.h"
#include "platform/core/four_char_code.h"
#include "platform/memory/handles.h"
#include "platform/memory/zones.h"
#include "platform/resources/resources.h"
#include "tests/support/file_references.hpp"
#include "tests/support/memory_limit_sweep.hpp"
#include "tests/support/temp_folder.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileSpecOf;
using vigil::testing::RunUnderLimits;

constexpr ResType kData = VIGIL_FOUR_CHAR_CODE('D', 'A', 'T', 'A');


TEST(MemoryLimits, EveryRoutineAnswersNoMemoryCleanly) {
  vigil::testing::TempFolder folder;
  const FSSpec source = FileSpecOf(folder.File("source"));
  const FSSpec destination = FileSpecOf(folder.File("destination"));
  const std::string data(3000, 'd');
  const unsigned char name[] = "\x04name";
  ASSERT_EQ(FSpWriteResourceData(&source, kData, 1, name, data.data(), long(data.size()), 0), noErr);
  ASSERT_EQ(FSpWriteResourceData(&source, kData, 2, nullptr, "x", 1, 0), noErr);

  // Runs an operation with both files open, the source current.
  const auto withFiles = [&](const std::function<OSErr(SInt16, SInt16)> &operation) {
    return [&, operation] {
      const SInt16 destinationRef = FSpOpenResFile(&destination, fsRdWrPerm);
      const SInt16 sourceRef = FSpOpenResFile(&source, fsRdWrPerm);
      const OSErr error = operation(sourceRef, destinationRef);
      CloseResFile(sourceRef);
      CloseResFile(destinationRef);
      return error;
    };
  };
  // Runs a copying routine and disposes of the copy it makes.
  const auto disposing = [](const std::function<OSErr(Handle *)> &copying) {
    Handle copy = nullptr;
    const OSErr error = copying(&copy);
    if (error == noErr) DisposeHandle(copy);
    return error;
  };
  const struct {
    const char *what;
    std::function<OSErr()> operation;
  } cases[] = {
      {"temporary copy of a file's resource",
       [&] {
         return disposing([&](Handle *copy) { return FSpGet1TempResource(&source, kData, 1, copy); });
       }},
      {"temporary copy with its information",
       withFiles([&](SInt16, SInt16) {
         return disposing([](Handle *copy) {
           SInt16 id = 0;
           Str255 info;
           return Get1IndexedTempResourceWithInfo(kData, 1, copy, &id, info, nullptr);
         });
       })},
      {"whole write to a file", [&] {
         return FSpWriteResourceData(&destination, kData, 9, name, data.data(), long(data.size()), 0);
       }},
      {"partial write of an existing resource",
       withFiles([&](SInt16, SInt16) { return WriteResourceData(kData, 1, nullptr, 2000, "abc", 3); })},
      {"partial write of a new resource",
       withFiles([&](SInt16, SInt16) {
         const OSErr error = WriteResourceData(kData, 5, nullptr, 100, "abc", 3);
         if (error == noErr) Delete1Resource(kData, 5);
         return error;
       })},
      {"copying every resource", withFiles([&](SInt16 from, SInt16 to) {
         return CopyFileResources(from, to);
       })},
      {"renumbering", [&] {
         const OSErr error = FSpChangeResourceTypeAndID(&source, kData, 2, kData, 3);
         if (error == noErr) FSpChangeResourceTypeAndID(&source, kData, 3, kData, 2);
         return error;
       }},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_GT(RunUnderLimits(test.operation, noErr, 64), 0);
  }
  // Whatever ran out of memory left the files as the successful runs made them.
  char buffer[4] = {};
  long size = 0;
  EXPECT_EQ(FSpReadResourceData(&source, kData, 1, buffer, 2, &size), noErr);
  EXPECT_EQ(size, 2003);  // cut where the partial write at 2000 ended
  EXPECT_EQ(FSpReadResourceData(&destination, kData, 2, buffer, 1, &size), noErr);
  EXPECT_EQ(std::string(buffer, 1), "x");
}

}  // namespace
