// Desktop notifications through a recording notification service on a private
// session bus: what is sent, replacing the previous one, the action coming back,
// and what happens with no service or no bus.
#include "platform/desktop/desktop_notifications.hpp"
#include "platform/desktop/virtual_run_loop.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/helper_process.hpp"
#include "tests/support/private_bus.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileContents;
using vigil::testing::HelperProcess;
using vigil::testing::PrivateSessionBus;
using vigil::testing::TempFolder;

// Each test gets a session bus of its own, whose address goes into DBUS_SESSION_BUS_ADDRESS for
// FreedesktopNotifications to use.
class NotificationBus : public ::testing::Test {
 protected:
  NotificationBus() {
    if (!bus_->address()) ADD_FAILURE() << "dbus-daemon did not start";
    environment_.set("DBUS_SESSION_BUS_ADDRESS", bus_->address().value_or(""));
  }

  // The helper writes one line per notification into temp_/shown and prints "ready" once it is on
  // the bus; "click" mode, used below, makes it answer with an action.
  void StartService(const std::string &mode = "record") {
    service_ = std::make_unique<HelperProcess>(std::vector<std::string>{
        VIGIL_SYSTEM_PYTHON, VIGIL_E2E_DIR "/notification_service.py", temp_ / "shown", mode});
    ASSERT_EQ(service_->readLine(), "ready");
  }

  // replacing is 0 for a new notification or the id of the one to replace; an empty result leaves
  // the reason in why_.
  std::optional<UInt32> Show(const std::string &title, const std::string &body, UInt32 replacing,
                             std::function<void()> action = [] {}) {
    return notifications_.show(title, body, replacing, "Show the Folder", std::move(action), &why_);
  }

  TempFolder temp_;
  vigil::testing::ScopedEnvironment environment_;
  std::unique_ptr<PrivateSessionBus> bus_ = std::make_unique<PrivateSessionBus>();
  std::unique_ptr<HelperProcess> service_;
  vigil::desktop::VirtualRunLoop loop_;
  vigil::desktop::FreedesktopNotifications notifications_{loop_};
  std::string why_;
};

TEST_F(NotificationBus, ShowsAndReplacesWithTheRevealAction) {
  StartService();
  // The body carries markup characters and blank lines: the record shows <, > and & escaped as
  // entities and each newline written as \n.
  const auto first = Show("The folder /w has changed.", "It now holds 2 items.\n\nAdded: a<b>&c", 0);
  ASSERT_TRUE(first) << why_;
  const auto second = Show("The folder /w has changed.", "Its modification date is different.", *first);
  ASSERT_TRUE(second) << why_;
  // Replacing keeps the first notification's id.
  EXPECT_EQ(*second, *first);
  // Each recorded line is the id replaced, the title, the body, the actions (default and reveal,
  // both labelled "Show the Folder") and the application name: 0 for the first, the first id for
  // the second.
  EXPECT_EQ(FileContents(temp_ / "shown"),
            "0\tThe folder /w has changed.\tIt now holds 2 items.\\n\\nAdded: a&lt;b&gt;&amp;c\t"
            "default,Show the Folder,reveal,Show the Folder\tvigil\n" +
                std::to_string(*first) +
                "\tThe folder /w has changed.\tIts modification date is different.\t"
                "default,Show the Folder,reveal,Show the Folder\tvigil\n");
}

TEST_F(NotificationBus, ThePickedActionRunsOnTheRunLoop) {
  StartService("click");
  int picked = 0;
  ASSERT_TRUE(Show("title", "body", 0, [&picked] { ++picked; })) << why_;
  // The signal comes over the bus; the run loop reads it a few times a second.
  for (int tries = 0; tries < 100 && picked == 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop_.advance(0.25);
  }
  EXPECT_EQ(picked, 1);
}

TEST_F(NotificationBus, NoServiceOrNoBusIsSaidInWords) {
  // No service was started: the bus is there but nobody owns the notification name.
  EXPECT_FALSE(Show("title", "body", 0));
  EXPECT_EQ(why_, "No notification service is running on the session bus.");
  environment_.withoutSessionBus();
  EXPECT_FALSE(Show("title", "body", 0));
  // withoutSessionBus above takes the bus address away, which gives a different reason.
  EXPECT_EQ(why_, "There is no session message bus (D-Bus) to show notifications on.");
}

}  // namespace
