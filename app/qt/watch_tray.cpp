/*
 * Builds the tray menu from the controller's windows: one submenu per running watch, each with
 * Show Window and Stop Watching, then a separator and Quit. refresh rebuilds it and records in
 * shown_ whether any watch runs. enablePanelIcon hands that same menu and visibility to a panel
 * icon, so it may run before or after refresh.
 */
#include "app/qt/watch_tray.hpp"

#include "app/qt/document_controller.hpp"
#include "app/qt/document_form.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/qt_text.hpp"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace vigil::qt {

WatchTray::WatchTray(DocumentController &controller) : controller_(controller) {}

void WatchTray::enablePanelIcon() {
  // Later calls keep the first icon, so there is only one icon and one activation connection.
  if (icon_ != nullptr) return;
  icon_ = std::make_unique<QSystemTrayIcon>(QIcon::fromTheme(QStringLiteral("vigil"), QApplication::windowIcon()));
  icon_->setToolTip(LocalizedText("Vigil"));
  icon_->setContextMenu(&menu_);
  // A click on the icon brings back the first watch's window.
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &menu_, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger) return;
    for (QAction *watch : menu_.actions()) {
      // Skips the Quit action, which has no submenu.
      if (watch->menu() == nullptr || watch->menu()->actions().isEmpty()) continue;
      watch->menu()->actions().constFirst()->trigger();  // Show Window
      return;
    }
  });
  // shown_ may already be true if refresh ran before the icon existed.
  icon_->setVisible(shown_);
}

void WatchTray::refresh() {
  menu_.clear();
  int running = 0;
  for (DocumentWindow *window : controller_.windows()) {
    if (!window->document().isRunning()) continue;
    ++running;
    // The QPointer turns null if the window is destroyed, so a leftover command then does nothing.
    const QPointer<DocumentWindow> watch(window);
    QMenu *entry = menu_.addMenu(FromUtf8(window->document().displayName()));
    entry->addAction(LocalizedText("Show Window"), &menu_, [watch] {
      if (watch == nullptr) return;
      watch->show();
      watch->raise();
      watch->activateWindow();
    });
    entry->addAction(LocalizedText("Stop Watching"), &menu_, [watch] {
      // Clicks the form's own button, and only while running, since a click on a stopped watch
      // would start it.
      if (watch != nullptr && watch->document().isRunning()) watch->form().startStop->click();
    });
  }
  menu_.addSeparator();
  menu_.addAction(LocalizedText("Quit Vigil"), &menu_, [this] { controller_.quit(); });
  shown_ = running > 0;
  if (icon_ != nullptr) icon_->setVisible(shown_);
}

}  // namespace vigil::qt
