/*
 * Drives the handlers end to end by sending open-documents and quit events to this process inside
 * the scope of an ApplicationEventHandlers, recording what reaches the callbacks.
 */
#include "app/application_events.hpp"

#include "lib/events/application_launching.h"
#include "lib/events/self_events.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

using vigil::testing::FileSpecOf;

TEST(ApplicationEvents, OpenAndQuitReachTheFrontEnd) {
  testing::TempFolder temp;
  const std::string first = temp.File("first.vigil", "1");
  const std::string second = temp.File("second watch.vigil", "2");
  std::vector<std::string> opened;
  int quits = 0;
  {
    ApplicationEventHandlers handlers(
        [&](const std::string &path) {
          opened.push_back(path);
          // Refusing the second file makes any event that names it answer fnfErr.
          return path != second;
        },
        [&] { ++quits; });
    const FSSpec fileSpec = FileSpecOf(first);
    ASSERT_EQ(AESendOpenDocumentToSelf(&fileSpec), noErr);
    // A list of alias records, as another program's open event carries them.
    const FSSpec both[] = {FileSpecOf(first), FileSpecOf(second)};
    const ProcessSerialNumber self{0, kCurrentProcess};
    EXPECT_EQ(OpenDocumentsWithRunningApplication(&self, both, 2), fnfErr);  // second refused
    // Only the first of the two specs is sent here, so first is opened once more and the call
    // succeeds.
    ASSERT_EQ(OpenDocumentsWithRunningApplicationCustom(&self, both, 1, VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S')), noErr);
    ASSERT_EQ(AESendQuitApplicationToSelf(kAEAsk), noErr);
  }
  // One open from the direct send, two from the list, then one from the custom send, in that
  // order.
  EXPECT_EQ(opened, (std::vector<std::string>{first, first, second, first}));
  EXPECT_EQ(quits, 1);
  // Once the front end is gone, nothing takes the events.
  EXPECT_EQ(AESendQuitApplicationToSelf(kAEAsk), errAEEventNotHandled);
}

}  // namespace
}  // namespace vigil::app
