// The icon in the panel's system tray (StatusNotifierItem where the desktop
// has one) while any watch runs: it lists the running watches, brings back
// their windows, even hidden ones, and stops them.
#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

namespace vigil::qt {

class DocumentController;

class WatchTray {
 public:
  explicit WatchTray(DocumentController &controller);

  // Shows the icon with the running watches, or hides it when none runs.
  void refresh();

  // Puts the icon in the panel from now on. Without it the tray keeps its
  // menu but reaches for no panel (and no session bus): the tests' case.
  void enablePanelIcon();

  bool shown() const { return shown_; }
  QMenu &menu() { return menu_; }

 private:
  DocumentController &controller_;
  QMenu menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;  // made when enabled
  bool shown_ = false;
};

}  // namespace vigil::qt
