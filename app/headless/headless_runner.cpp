#include "app/headless/headless_runner.hpp"

#include "app/application_events.hpp"
#include "app/document_settings.hpp"
#include "app/headless/status_printer.hpp"
#include "app/my_document.hpp"
#include "app/stored_window.hpp"
#include "app/watch_lock.hpp"
#include "platform/desktop/archive/typedstream_reader.hpp"
#include "platform/desktop/desktop_services.hpp"
#include "platform/desktop/localized_strings.hpp"
#include "platform/desktop/mail/configured_mail_delivery.hpp"
#include "platform/desktop/preferences.hpp"
#include "platform/desktop/real_run_loop.hpp"
#include "platform/desktop/terminal_text.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace vigil::app {
namespace {

// Without a display: no panels, the terminal's bell, alerts on standard error.
// Each reaction that runs is printed as a line of the watch whose check runs it.
class HeadlessServices : public desktop::DesktopServices,
                         desktop::Sound,
                         desktop::AlertPresenter,
                         desktop::Workspace,
                         desktop::MailDelivery,
                         desktop::DesktopNotifications {
 public:
  desktop::RunLoop &runLoop() override { return loop; }
  std::unique_ptr<desktop::OpenPanel> openPanel() override { return nullptr; }
  desktop::Sound &sound() override { return *this; }
  desktop::AlertPresenter &alerts() override { return *this; }
  desktop::Workspace &workspace() override { return *this; }
  desktop::MailDelivery &mail() override { return *this; }
  desktop::DesktopNotifications &notifications() override { return *this; }

  void beep() override {
    bell.beep();
    print(desktop::LocalizedString("Reaction: beep."));
  }
  bool openFile(const std::string &path) override {
    const bool opened = defaultApplications.openFile(path);
    if (opened) print(desktop::FormatWithString(desktop::LocalizedString("Reaction: opened %s."), path));
    return opened;
  }
  bool deliverMessage(const std::string &body, const std::string &subject,
                      const std::string &to) override {
    const bool sent = configuredMail.deliverMessage(body, subject, to);
    if (sent) print(desktop::FormatWithString(desktop::LocalizedString("Reaction: e-mail sent to %s."), to));
    return sent;
  }
  std::string failureReason() const override { return configuredMail.failureReason(); }
  std::optional<UInt32> show(const std::string &title, const std::string &body, UInt32 replacing,
                             const std::string &actionLabel, std::function<void()> onAction,
                             std::string *why) override {
    const auto shown = desktopNotifications.show(title, body, replacing, actionLabel, std::move(onAction), why);
    if (shown) print(desktop::LocalizedString("Reaction: notification shown."));
    return shown;
  }
  // On a terminal as the alert's two lines; in a log as one line with its time.
  void runAlertPanel(const std::string &title, const std::string &message,
                     const std::string &button) override {
    if (printer == nullptr || printer->terminal()) {
      alertsOnStandardError.runAlertPanel(title, message, button);
      return;
    }
    std::string text = title + " " + message;
    for (char &c : text) {
      if (c == '\n') c = ' ';
    }
    std::fprintf(stderr, "%s  %s%s\n", IsoTimeStamp().c_str(), prefix.c_str(),
                 desktop::FormatWithString(desktop::LocalizedString("Error: %s"), text).c_str());
    std::fflush(stderr);
  }

  // The watch whose check runs now: its printer and the name it prints with.
  StatusPrinter *printer = nullptr;
  std::string prefix;

  desktop::RealRunLoop loop;

 private:
  void print(const std::string &text) {
    if (printer != nullptr) printer->line(text);
  }

  desktop::TerminalBell bell;
  desktop::StreamAlertPresenter alertsOnStandardError;
  desktop::FreedesktopWorkspace defaultApplications;
  desktop::mail::ConfiguredMailDelivery configuredMail{desktop::Preferences::DefaultPath()};
  desktop::FreedesktopNotifications desktopNotifications{loop};  // gone before its loop
};

// A document with its window of stored controls, its file's settings put back
// and the command's settings applied on top.
struct HeadlessDocument {
  explicit HeadlessDocument(HeadlessServices &services) : document(services) {
    document.connectOutlets(window.outlets());
  }
  StoredWindow window;
  MyDocument document;
};

// Reads a settings document; answers an error naming it when it cannot be read
// or is not one.
std::optional<std::string> LoadSettings(const std::string &path, std::vector<std::uint8_t> *data) {
  if (auto error = desktop::ReadWholeFile(path, data, 16 * 1024 * 1024)) return error;
  if (!desktop::archive::Unarchive(*data)) return NotASettingsDocument(path);
  return std::nullopt;
}

std::optional<std::string> Prepare(HeadlessDocument &prepared, const std::string &path,
                                   const HeadlessCommand &command) {
  if (!path.empty()) {
    std::vector<std::uint8_t> data;
    if (auto error = LoadSettings(path, &data)) return error;
    prepared.document.restoreUIStateForDocument(data);
  }
  for (const WindowEdit &edit : command.edits) edit(prepared.window);
  return std::nullopt;
}

int Fail(const std::string &message) {
  std::fprintf(stderr, "vigil: %s\n", desktop::EscapeForTerminal(message).c_str());
  return 1;
}

int Show(const HeadlessCommand &command) {
  HeadlessServices services;
  HeadlessDocument shown(services);
  if (auto error = Prepare(shown, command.documents.front(), command)) return Fail(*error);
  std::fputs(SettingsAsJson(SettingsByOptionName(SettingsFromControls(shown.window.outlets()))).c_str(),
             stdout);
  return 0;
}

int Save(const HeadlessCommand &command) {
  const std::string &path = command.documents.front();
  HeadlessServices services;
  HeadlessDocument saved(services);
  std::error_code ignored;
  const bool exists = std::filesystem::exists(path, ignored);
  if (auto error = Prepare(saved, exists ? path : std::string(), command)) return Fail(*error);
  if (auto error = saved.document.saveDocumentAs(path)) return Fail(*error);
  const std::string done =
      exists ? desktop::LocalizedString("Updated \"%s\"") : desktop::LocalizedString("Created \"%s\"");
  std::printf("%s\n", desktop::FormatWithString(done, desktop::EscapeForTerminal(path)).c_str());
  return 0;
}

// One running watch: a document and the printer of what it shows.
struct Watch {
  Watch(HeadlessServices &services, bool terminal, std::string name)
      : prepared(services), printer(stdout, terminal, name) {
    prepared.window.status.onUpdate([this](const std::string &text, bool passing) {
      if (passing) printer.countdown(text);
    });
    MyDocument &document = prepared.document;
    // Reactions and alerts that follow belong to this watch.
    const auto current = [this, &services, name] {
      services.printer = &printer;
      services.prefix = name;
    };
    document.onStateShown([this, current](SInt32 state) {
      current();
      const ShownState shown{state, prepared.document.isRunning(), prepared.window.status.stringValue(),
                             prepared.window.folderPath.stringValue(), stopSignal};
      if (const auto text = LineForState(shown, printer.terminal())) printer.line(*text);
      noteWatching(state == kDisplayWaiting || state == kDisplayChecking);
      if (stateShown) stateShown();
    });
    document.onChangeDetected([this, current](const ChangeReport &report) {
      current();
      printer.change(report);
    });
  }
  HeadlessDocument prepared;
  StatusPrinter printer;
  std::string source;  // the document's file; empty for settings given alone
  std::optional<WatchLock> lock;  // held while the document is watched
  bool lockAsked = false;         // for this watch
  std::string stopSignal;  // the signal that stops the program, once one has
  std::function<void()> stateShown;  // after each display state

  // A document watched elsewhere too (by another Vigil, or twice in this one)
  // is watched all the same, with a warning.
  void noteWatching(bool watching) {
    if (!watching) {
      lock.reset();
      lockAsked = false;
      return;
    }
    if (source.empty() || lockAsked) return;
    lockAsked = true;
    pid_t holder = 0;
    lock = WatchLock::Take(source, &holder);
    if (!lock) {
      std::fprintf(stderr, "vigil: %s\n",
                   desktop::FormatWithString(desktop::LocalizedString("warning: %s"),
                                             AlreadyWatchedMessage(source, holder))
                       .c_str());
    }
  }
};

int Run(const HeadlessCommand &command) {
  HeadlessServices services;
  const bool terminal = isatty(STDOUT_FILENO) != 0;
  std::vector<std::string> sources = command.documents;
  if (sources.empty()) sources.push_back(std::string());  // the settings alone

  // Every document is read and checked before any watch starts.
  std::vector<std::unique_ptr<Watch>> watches;
  for (const std::string &source : sources) {
    const std::string prefix = sources.size() > 1 ? std::filesystem::path(source).stem().string() + ": " : "";
    auto watch = std::make_unique<Watch>(services, terminal, prefix);
    watch->source = source;
    if (auto error = Prepare(watch->prepared, source, command)) return Fail(*error);
    watches.push_back(std::move(watch));
  }
  // Starts a prepared watch; answers why it could not.
  auto start = [](Watch &watch) -> std::optional<std::string> {
    MyDocument &document = watch.prepared.document;
    document.windowControllerDidLoadNib(&watch.prepared.window);  // may start it
    if (!document.isRunning()) document.buttonStartStop(nullptr);
    if (document.isRunning()) return std::nullopt;
    return desktop::FormatWithString(desktop::LocalizedString("cannot watch \"%s\""),
                                     watch.prepared.window.folderPath.stringValue()) +
           ": " + watch.prepared.window.status.stringValue();
  };
  for (auto &watch : watches) {
    if (auto error = start(*watch)) return Fail(*error);
  }

  auto finish = [&] {
    for (auto &watch : watches) watch->printer.finish();
    services.loop.stop();
  };
  auto stopAll = [&](const char *signal) {
    for (auto &watch : watches) {
      watch->stopSignal = signal;
      if (watch->prepared.document.isRunning()) watch->prepared.document.buttonStartStop(nullptr);
    }
    finish();
  };
  // A watch that stops itself (its stop reaction) ends the program once no
  // other watch runs: the status line shows it first, then the stop completes.
  auto endWhenAllStopped = [&](Watch &watch) {
    watch.stateShown = [&] {
      services.loop.performAfterDelay(0, [&] {
        for (auto &other : watches) {
          if (other->prepared.document.isRunning()) return;
        }
        finish();
      });
    };
  };
  for (auto &watch : watches) endWhenAllStopped(*watch);
  // Documents opened by event join the running watches; a quit event stops all.
  ApplicationEventHandlers events(
      [&](const std::string &path) {
        auto watch = std::make_unique<Watch>(services, terminal,
                                             std::filesystem::path(path).stem().string() + ": ");
        watch->source = path;
        std::optional<std::string> error = Prepare(watch->prepared, path, command);
        if (!error) error = start(*watch);
        if (error) {
          std::fprintf(stderr, "vigil: %s\n", error->c_str());
          return false;
        }
        endWhenAllStopped(*watch);
        watches.push_back(std::move(watch));
        return true;
      },
      [&] { stopAll(""); });
  services.loop.onSignal(SIGINT, [&] { stopAll("SIGINT"); });
  services.loop.onSignal(SIGTERM, [&] { stopAll("SIGTERM"); });
  services.loop.run();
  return 0;
}

}  // namespace

int RunHeadless(HeadlessCommand::Mode mode, const std::vector<std::string> &arguments) {
  std::string error;
  const auto command = ParseHeadlessArguments(mode, arguments, &error);
  if (!command) {
    std::fprintf(stderr, "vigil: %s\n\n%s", desktop::EscapeForTerminal(error).c_str(),
                 HeadlessUsage().c_str());
    return 2;
  }
  switch (mode) {
    case HeadlessCommand::Mode::kShow: return Show(*command);
    case HeadlessCommand::Mode::kSave: return Save(*command);
    case HeadlessCommand::Mode::kRun: break;
  }
  return Run(*command);
}

}  // namespace vigil::app
