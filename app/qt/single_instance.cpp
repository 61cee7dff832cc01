/*
 * Makes the first desktop Vigil own a well-known session-bus name and serve Open and Documents,
 * and makes a later Vigil hand its files to that owner. claim either registers the name together
 * with this object, or calls the owner's Open and waits for the reply. The owner answers Open at
 * once and opens the windows later from its event loop through the shared DocumentController.
 */
#include "app/qt/single_instance.hpp"

#include "app/qt/document_controller.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/qt_text.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

namespace vigil::qt {

SingleInstance::SingleInstance(DocumentController &controller) : controller_(controller) {}

SingleInstance::Role SingleInstance::claim(const QStringList &files) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus, there is nobody to forward to.
  if (!bus.isConnected()) return Role::kAlone;
  const QString name = QString::fromLatin1(kBusName);
  const QString path = QString::fromLatin1(kObjectPath);
  // Registration succeeds only when no other process owns the name, which makes this process the
  // first.
  if (bus.registerService(name)) {
    bus.registerObject(path, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    return Role::kFirst;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(name, path, name, QStringLiteral("Open"));
  call << files;
  // The call waits up to 10 seconds. An error or a time-out keeps the reason in problem_, and the
  // files are opened here instead.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
  if (reply.type() == QDBusMessage::ReplyMessage) return Role::kForwarded;
  problem_ = reply.errorMessage();
  return Role::kAlone;
}

void SingleInstance::Open(const QStringList &files) {
  // Answered at once; the windows open from the event loop, where an alert may
  // wait for its user without holding up the caller.
  QTimer::singleShot(0, this, [this, files] {
    DocumentWindow *last = nullptr;
    // An empty list means a new untitled document, as a launch without files gives.
    if (files.isEmpty()) {
      last = controller_.newDocument();
    } else {
      for (const QString &file : files) {
        // A file that does not open leaves last on the previous window, so only the last window
        // that opened is raised.
        if (DocumentWindow *opened = controller_.openDocument(file)) last = opened;
      }
    }
    if (last != nullptr) {
      last->raise();
      last->activateWindow();
    }
  });
}

QStringList SingleInstance::documents() const {
  QStringList files;
  for (DocumentWindow *window : controller_.windows()) {
    // Untitled documents have no file name and are left out.
    if (!window->document().fileName().empty()) files << FromUtf8(window->document().fileName());
  }
  return files;
}

}  // namespace vigil::qt
