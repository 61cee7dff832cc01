// What the program without a display prints can carry folder paths and
// document names; none of their control characters reaches the terminal.
#include "app/headless/status_printer.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

TEST(StatusPrinter, EscapesControlCharactersInEverythingItPrints) {
  const std::string hostile = "/data/x\x1B]0;owned\x07\x1B[2J\ny";
  const std::string shown = "/data/x\\x1B]0;owned\\x07\\x1B[2J\\ny";
  for (const bool terminal : {false, true}) {
    char *text = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    StatusPrinter printer(out, terminal, "doc\x1B[31m: ");
    printer.line("Checking " + hostile);
    printer.countdown("Next check in 3 seconds. " + hostile);
    printer.change({hostile, true, 2, false, false});
    printer.finish();
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    EXPECT_EQ(printed.find("\x1B]"), std::string::npos) << terminal;
    EXPECT_EQ(printed.find("\x1B[2J"), std::string::npos) << terminal;
    EXPECT_EQ(printed.find("\x1B[31m"), std::string::npos) << terminal;
    EXPECT_NE(printed.find("doc\\x1B[31m: Checking " + shown + "\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("doc\\x1B[31m: Change in " + shown + ": it now holds 2 items.\n"),
              std::string::npos)
        << printed;
    // A countdown is shown in place on a terminal, and not at all elsewhere.
    EXPECT_EQ(printed.find("3 seconds. " + shown) != std::string::npos, terminal) << printed;
  }
}

}  // namespace
}  // namespace vigil::app
