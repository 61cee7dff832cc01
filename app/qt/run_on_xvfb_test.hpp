// The main function of a Qt test that needs a real X server: runs the test
// object on a private Xvfb with one screen of the given size.
#pragma once

#include "tests/support/xvfb_server.hpp"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace vigil::qt::testing {

template <typename Test>
int RunOnXvfb(int argc, char **argv, const char *screen = "1280x1024x24") {
  XvfbServer server(screen);
  if (server.display().empty()) {
    std::fprintf(stderr, "cannot start Xvfb (tools/install-deps installs it)\n");
    return 1;
  }
  qputenv("DISPLAY", server.display().c_str());
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace vigil::qt::testing
