// Key state, keyboard layouts and the front process from a private X server,
// with keys pressed through its XTEST extension and a window of a child
// process of the test.
#include "lib/events/keyboard_tests.h"
#include "lib/events/process_utilities.h"
#include "platform/core/result_codes.h"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/xvfb_server.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// After the test framework, whose names the X headers' macros would clash with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using vigil::testing::ScopedEnvironment;

class OnADisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
    environment_.set("DISPLAY", server_.display()).set("XKB_DEFAULT_LAYOUT", std::nullopt);
  }

  // Runs an X tool against the private server.
  void Run(const std::string &command) {
    ASSERT_EQ(std::system(("DISPLAY=" + server_.display() + " " + command).c_str()), 0) << command;
  }

  vigil::qt::testing::XvfbServer server_{"640x480x24"};
  ScopedEnvironment environment_;
};

TEST_F(OnADisplay, KeysAndModifiersHeldDown) {
  EXPECT_FALSE(IsAnyKeyDown());
  EXPECT_FALSE(IsModifierKeyDown(shiftKey | optionKey | controlKey | cmdKey | alphaLock));
  struct Case {
    const char *key;
    UInt16 keyCode;
    UInt16 modifier;  // 0 for a key that is none
    Boolean (*test)();
  } cases[] = {
      {"Shift_L", 56, shiftKey, IsShiftKeyDown},   {"Control_L", 59, controlKey, IsControlKeyDown},
      {"Alt_L", 58, optionKey, IsOptionKeyDown},   {"Super_L", 55, cmdKey, nullptr},
      {"a", 0, 0, nullptr},                        {"Escape", 53, 0, nullptr},
      {"F1", 122, 0, nullptr},                     {"Left", 123, 0, nullptr},
  };
  for (const Case &c : cases) {
    Run(std::string("xdotool keydown ") + c.key);
    EXPECT_TRUE(IsKeyPressed(c.keyCode)) << c.key;
    EXPECT_TRUE(IsAnyKeyDown()) << c.key;
    if (c.modifier != 0) {
      EXPECT_TRUE(IsModifierKeyDown(c.modifier)) << c.key;
    }
    if (c.test != nullptr) {
      EXPECT_TRUE(c.test()) << c.key;
    }
    Run(std::string("xdotool keyup ") + c.key);
    EXPECT_FALSE(IsKeyPressed(c.keyCode)) << c.key;
    if (c.modifier != 0) {
      EXPECT_FALSE(IsModifierKeyDown(c.modifier)) << c.key;
    }
  }
  // Caps Lock locks: its modifier stays after the key is up.
  Run("xdotool keydown Caps_Lock");
  EXPECT_TRUE(IsCapsLockKeyDown());
  Run("xdotool keyup Caps_Lock");
  EXPECT_FALSE(IsCapsLockKeyDown());
  EXPECT_TRUE(IsModifierKeyDown(alphaLock));
  Run("xdotool key Caps_Lock");
  EXPECT_FALSE(IsModifierKeyDown(alphaLock));
  EXPECT_FALSE(IsAnyKeyDown());
}

TEST_F(OnADisplay, TranslationFollowsTheServersLayout) {
  const EventRecord commandZ{keyDown, 6 << 8, 0, {0, 0}, cmdKey};
  Run("setxkbmap -layout de");
  EXPECT_EQ(GetUnmodifiedEventChar(&commandZ), 'y');
  EXPECT_TRUE(IsCommandKey('y', &commandZ));
  Run("setxkbmap -layout us");
  EXPECT_EQ(GetUnmodifiedEventChar(&commandZ), 'z');
  EXPECT_TRUE(IsCommandKey('z', &commandZ));
}

// A display that goes away is no display: nothing is down, nothing fails.
TEST(DisplayGone, AnswersAsWithoutADisplay) {
  ScopedEnvironment environment;
  {
    vigil::qt::testing::XvfbServer server("320x240x24");
    if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
    environment.set("DISPLAY", server.display());
    EXPECT_FALSE(IsAnyKeyDown());
  }
  EXPECT_FALSE(IsAnyKeyDown());
  EXPECT_FALSE(IsModifierKeyDown(shiftKey));
  EXPECT_TRUE(IsProcessInFront(nullptr));
}

// A child process with one window, which tells its parent when it shows.
struct WindowOwner {
  WindowOwner() {
    int ready[2];
    if (pipe(ready) != 0) std::abort();
    pid = fork();
    if (pid == 0) {
      Display *display = XOpenDisplay(nullptr);
      if (display == nullptr) _exit(1);
      const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50,
                                                0, 0, 0);
      const long self = getpid();
      XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char *>(&self), 1);
      XMapWindow(display, window);
      XSync(display, False);
      (void)!write(ready[1], "r", 1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char c = 0;
    shown = read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~WindowOwner() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  ProcessSerialNumber Serial() const {
    ProcessSerialNumber psn{0, kNoProcess};
    while (GetNextProcess(&psn) == noErr && psn.lowLongOfPSN != static_cast<UInt32>(pid)) {
    }
    return psn;
  }
  pid_t pid;
  bool shown = false;
};

TEST_F(OnADisplay, TheFrontProcessOwnsTheFocusedWindow) {
  // Nothing has the focus: the current process is in front.
  EXPECT_TRUE(IsProcessInFront(nullptr));
  WindowOwner owner;
  ASSERT_TRUE(owner.shown);
  const ProcessSerialNumber psn = owner.Serial();
  ASSERT_EQ(psn.lowLongOfPSN, static_cast<UInt32>(owner.pid));
  EXPECT_FALSE(IsProcessInFront(&psn));
  ProcessSerialNumber previous{};
  ASSERT_EQ(SwitchToProcess(&psn, &previous), noErr);
  EXPECT_EQ(previous.lowLongOfPSN, static_cast<UInt32>(getpid()));
  EXPECT_TRUE(IsProcessInFront(&psn));
  EXPECT_FALSE(IsProcessInFront(nullptr));
  EXPECT_EQ(HideProcess(&psn), noErr);

  // A window that names no process: someone unknown is in front, not us.
  Display *display = XOpenDisplay(server_.display().c_str());
  ASSERT_NE(display, nullptr);
  const Window anonymous = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 20, 20,
                                               0, 0, 0);
  XMapWindow(display, anonymous);
  XSync(display, False);
  XSetInputFocus(display, anonymous, RevertToParent, CurrentTime);
  XSync(display, False);
  ProcessSerialNumber front{1, 1};
  EXPECT_EQ(GetFrontProcess(&front), procNotFound);
  EXPECT_EQ(front.lowLongOfPSN, static_cast<UInt32>(kNoProcess));
  EXPECT_FALSE(IsProcessInFront(nullptr));
  EXPECT_FALSE(IsProcessInFront(&psn));
  ASSERT_EQ(SwitchToProcess(&psn, &previous), noErr);
  EXPECT_EQ(previous.lowLongOfPSN, static_cast<UInt32>(kNoProcess));
  EXPECT_TRUE(IsProcessInFront(&psn));
  XCloseDisplay(display);
}

}  // namespace
