// Platform services for the document's tests: virtual time, a chooser that
// answers as the test tells it, and a record of everything else asked of them.
#pragma once

#include "platform/desktop/desktop_services.hpp"
#include "platform/desktop/virtual_run_loop.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vigil::app {

using desktop::OpenPanel;

// A chooser that answers as its test tells it to, when its test tells it to.
class ScriptedPanel : public OpenPanel {
 public:
  void setAllowsMultipleSelection(bool allow) override { multiple = allow; }
  void setTreatsFilePackagesAsDirectories(bool treat) override { packages = treat; }
  void setCanChooseDirectories(bool can) override { directories = can; }
  void setCanChooseFiles(bool can) override { files = can; }
  void setTitle(const std::string &text) override { title = text; }
  // Only records the directory, window and completion callback; the sheet stays open until the
  // test calls `end` itself with this panel and a result code, so the code under test sees the
  // answer whenever the test chooses.
  void beginSheet(const std::string &directory, const std::string &, const std::vector<std::string> &,
                  desktop::Window *window, std::function<void(OpenPanel &, int)> didEnd) override {
    openedIn = directory;
    sheetWindow = window;
    end = std::move(didEnd);
  }
  // Answers whatever the test put in `chosen`, whatever the selection settings are.
  std::vector<std::string> filenames() const override { return chosen; }

  // Starting values the setters overwrite, so a test can check what the code under test asked for.
  bool multiple = true, packages = true, directories = false, files = true;
  std::string title, openedIn;
  desktop::Window *sheetWindow = nullptr;
  std::function<void(OpenPanel &, int)> end;
  std::vector<std::string> chosen;
};

// One message handed to the mail service.
struct SentMessage {
  std::string body, subject, to;
};

// One notification shown, with the number of the one it replaced.
struct ShownNotification {
  std::string title, body;
  // Zero when this notification replaced none.
  UInt32 replacing;
  std::string actionLabel;
  std::function<void()> action;
};

// Implements each service interface itself, so every accessor below hands back this same object;
// only the run loop is a separate member.
class TestServices : public desktop::DesktopServices,
                     desktop::Sound,
                     desktop::AlertPresenter,
                     desktop::Workspace,
                     desktop::MailDelivery,
                     desktop::DesktopNotifications {
 public:
  desktop::Sound &sound() override { return *this; }
  desktop::AlertPresenter &alerts() override { return *this; }
  desktop::Workspace &workspace() override { return *this; }
  desktop::MailDelivery &mail() override { return *this; }
  desktop::DesktopNotifications &notifications() override { return *this; }
  desktop::RunLoop &runLoop() override { return loop; }
  // Each call makes a fresh panel; `lastPanel` does not own it and points at it only while the
  // caller keeps the returned pointer.
  std::unique_ptr<OpenPanel> openPanel() override {
    auto panel = std::make_unique<ScriptedPanel>();
    lastPanel = panel.get();
    return panel;
  }
  void beep() override { events.push_back("beep"); }
  void runAlertPanel(const std::string &title, const std::string &message,
                     const std::string &button) override {
    events.push_back("alert: " + title + " / " + message + " / " + button);
  }
  bool openFile(const std::string &path) override {
    events.push_back("open " + path);
    // The attempt is logged either way; success is answered only for paths the test listed in
    // `openablePaths`.
    return openablePaths.count(path) != 0;
  }
  bool deliverMessage(const std::string &body, const std::string &subject,
                      const std::string &to) override {
    events.push_back("mail to " + to);
    // The message is kept even when `mailAccepted` is false, so a test can inspect a refused
    // message.
    messages.push_back({body, subject, to});
    return mailAccepted;
  }
  std::string failureReason() const override { return mailAccepted ? "" : mailFailure; }
  std::optional<UInt32> show(const std::string &title, const std::string &body, UInt32 replacing,
                             const std::string &actionLabel, std::function<void()> onAction,
                             std::string *why) override {
    // Notification attempts also go into `events`, even when no service is running.
    events.push_back("notification: " + title);
    if (!notificationService) {
      *why = "No notification service is running on the session bus.";
      return std::nullopt;
    }
    shownNotifications.push_back({title, body, replacing, actionLabel, std::move(onAction)});
    // A replacing call answers the number it replaced; otherwise the count after the push.
    // Replacements also count: a new one answers 1, one replacing 1 answers 1, and the next new
    // one answers 3.
    return replacing != 0 ? replacing : static_cast<UInt32>(shownNotifications.size());
  }

  desktop::VirtualRunLoop loop;
  ScriptedPanel *lastPanel = nullptr;
  std::vector<std::string> events;  // beeps, alerts, files opened and mail, in order
  std::string mailFailure;  // the refusal's reason
  std::vector<SentMessage> messages;
  std::set<std::string> openablePaths;
  // Setting this false makes `deliverMessage` refuse and `failureReason` answer `mailFailure`.
  bool mailAccepted = true;
  std::vector<ShownNotification> shownNotifications;
  bool notificationService = true;
};

}  // namespace vigil::app
