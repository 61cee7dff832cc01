/*
 * Checks that StreamAlertPresenter writes the title and each message line to its stream, with
 * control characters escaped, while blank lines, quotes and a percent sign pass through unchanged
 * and the button text is not printed.
 */
#include "platform/desktop/alert_presenter.hpp"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(StreamAlertPresenter, PrintsTitleAndMessageAndReturns) {
  char *buffer = nullptr;
  size_t size = 0;
  std::FILE *stream = open_memstream(&buffer, &size);
  ASSERT_NE(stream, nullptr);
  vigil::desktop::StreamAlertPresenter alert(stream);
  alert.runAlertPanel("Sending the Email notification failed.", "Check 100% of it", "OK");
  alert.runAlertPanel("Failed \x1B[2J", "Advice\n\n\"me@example.org\x1B]0;x\x07\" is not an address", "OK");
  std::fclose(stream);
  EXPECT_EQ(std::string(buffer, size),
            "Sending the Email notification failed.\nCheck 100% of it\n"
            "Failed \\x1B[2J\nAdvice\n\n\"me@example.org\\x1B]0;x\\x07\" is not an address\n");
  std::free(buffer);
}

}  // namespace
