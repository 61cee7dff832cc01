#include "app/qt/document_controller.hpp"

#include "app/document_settings.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/qt_text.hpp"
#include "app/qt/watch_tray.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace vigil::qt {
namespace {

// Two names of the same file compare equal: links and relative paths resolved.
QString Canonical(const QString &path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

}  // namespace

DocumentController::DocumentController(QtDesktopServices &services)
    : services_(services), tray_(std::make_unique<WatchTray>(*this)) {}

DocumentController::~DocumentController() {
  windows_.clear();
  for (const QPointer<DocumentWindow> &window : closing_) delete window.data();
}

DocumentWindow *DocumentController::show(std::unique_ptr<DocumentWindow> window) {
  DocumentWindow *shown = window.get();
  windows_.push_back(std::move(window));
  shown->show();
  return shown;
}

DocumentWindow *DocumentController::newDocument() {
  auto window = std::make_unique<DocumentWindow>(services_, *this);
  window->load(std::string());
  return show(std::move(window));
}

DocumentWindow *DocumentController::openDocument(const QString &path, QWidget *parent) {
  const QString wanted = Canonical(path);
  for (const auto &open : windows_) {
    if (!open->document().fileName().empty() && Canonical(FromUtf8(open->document().fileName())) == wanted) {
      open->show();  // a window kept in the background comes back
      open->raise();
      open->activateWindow();
      return open.get();
    }
  }
  auto window = std::make_unique<DocumentWindow>(services_, *this);
  if (auto error = window->load(ToUtf8(QFileInfo(path).absoluteFilePath()))) {
    recent_.remove(path);
    QMessageBox alert(QMessageBox::Warning, LocalizedText("Vigil"), LocalizedText("The document could not be opened."),
                      QMessageBox::Ok, parent);
    alert.setTextFormat(Qt::PlainText);  // paths and messages are never markup
    alert.setInformativeText(FromUtf8(*error));
    alert.exec();
    return nullptr;
  }
  DocumentWindow *shown = show(std::move(window));
  if (shown->document().fileName().empty()) {
    // The contents did not decode: the window shows a new document's settings
    // and is no longer tied to the file, which is therefore not a recent one.
    QMessageBox alert(QMessageBox::Warning, LocalizedText("Vigil"),
                      LocalizedText("The file is not a settings document."), QMessageBox::Ok, shown);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(FromUtf8(app::NotASettingsDocument(ToUtf8(QFileInfo(path).absoluteFilePath())) +
                                      ".\n") +
                             LocalizedText("The window shows a new document instead; saving it writes a new file."));
    alert.exec();
    return shown;
  }
  recent_.add(path);
  return shown;
}

void DocumentController::runOpenDialog(QWidget *parent) {
  const QStringList paths = QFileDialog::getOpenFileNames(
      parent, LocalizedText("Open"), QDir::homePath(), LocalizedText("Vigil documents (*.vigil);;All files (*)"));
  for (const QString &path : paths) openDocument(path, parent);
}

void DocumentController::fillRecentMenu(QMenu *menu) {
  menu->clear();
  const QStringList paths = recent_.paths();
  for (const QString &path : paths) {
    const QFileInfo file(path);
    QAction *action = menu->addAction(file.fileName() + QStringLiteral(" \u2014 ") +
                                      QDir::toNativeSeparators(file.absolutePath()));
    QObject::connect(action, &QAction::triggered, menu,
                     [this, path, menu] { openDocument(path, menu->window()); });
  }
  if (paths.isEmpty()) menu->addAction(LocalizedText("No Recent Documents"))->setEnabled(false);
  menu->addSeparator();
  QAction *clear = menu->addAction(LocalizedText("Clear Menu"), [this] { recent_.clear(); });
  clear->setEnabled(!paths.isEmpty());
}

void DocumentController::noteRecentDocument(const QString &path) { recent_.add(path); }

bool DocumentController::closeAll() {
  // Copies, since a window's question runs a nested loop in which others may close.
  std::vector<QPointer<DocumentWindow>> open;
  for (const auto &window : windows_) open.emplace_back(window.get());
  closingAll_ = true;
  for (const QPointer<DocumentWindow> &window : open) {
    if (window != nullptr && !window->close()) {
      closingAll_ = false;
      return false;
    }
  }
  closingAll_ = false;
  return true;
}

void DocumentController::watchesChanged() {
  // Queued: a watch shows its new state before it counts as started or stopped.
  QMetaObject::invokeMethod(&tray_->menu(), [this] { tray_->refresh(); }, Qt::QueuedConnection);
}

void DocumentController::quit() {
  if (closeAll()) QCoreApplication::quit();
}

void DocumentController::windowClosed(DocumentWindow *window) {
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [window](const auto &open) { return open.get() == window; });
  if (found == windows_.end()) return;
  // Deferred: the close may have come from the window's own menu, still on the stack.
  found->release()->deleteLater();
  windows_.erase(found);
  closing_.erase(std::remove(closing_.begin(), closing_.end(), nullptr), closing_.end());
  closing_.emplace_back(window);
  tray_->refresh();
  // With windows kept in the background the toolkit no longer sees when the
  // last document closes (hidden windows do not count): the application ends here.
  if (windows_.empty() && !QApplication::quitOnLastWindowClosed()) QCoreApplication::quit();
}

std::vector<DocumentWindow *> DocumentController::windows() const {
  std::vector<DocumentWindow *> open;
  for (const auto &window : windows_) open.push_back(window.get());
  return open;
}

}  // namespace vigil::qt
