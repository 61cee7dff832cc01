// Notifications on the desktop: a short title and body shown by the desktop's
// notification service, with one action the user can pick.
#pragma once

#include "platform/core/base_types.h"
#include "platform/desktop/run_loop.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vigil::desktop {

class DesktopNotifications {
 public:
  virtual ~DesktopNotifications() = default;
  // Shows a notification in place of the one numbered replacing (0: none) and
  // answers its number; onAction runs on the run loop when the user picks the
  // action (or the notification itself). Answers nothing, with why in words
  // for the user, when it cannot be shown.
  virtual std::optional<UInt32> show(const std::string &title, const std::string &body, UInt32 replacing,
                                     const std::string &actionLabel, std::function<void()> onAction,
                                     std::string *why) = 0;
};

// The freedesktop.org notification service (org.freedesktop.Notifications) on
// the session bus. Picked actions arrive as signals, read on the run loop a
// few times a second while a notification with an action may still be shown.
// It must not outlive its run loop.
class FreedesktopNotifications : public DesktopNotifications {
 public:
  explicit FreedesktopNotifications(RunLoop &loop);
  ~FreedesktopNotifications() override;
  FreedesktopNotifications(const FreedesktopNotifications &) = delete;
  FreedesktopNotifications &operator=(const FreedesktopNotifications &) = delete;

  std::optional<UInt32> show(const std::string &title, const std::string &body, UInt32 replacing,
                             const std::string &actionLabel, std::function<void()> onAction,
                             std::string *why) override;

 private:
  struct Bus;
  // Reads the signals that arrived: actions picked, notifications closed.
  void readSignals();

  RunLoop &loop_;
  std::unique_ptr<Bus> bus_;
  std::map<UInt32, std::function<void()>> actions_;
  std::shared_ptr<Timer> reader_;
};

}  // namespace vigil::desktop
