// Helpers of the Qt tests: a private preferences and history folder, and
// answering the dialogs a window shows (modal ones run their own loop, so the
// answer is given from a timer while they are up).
#pragma once

#include "app/qt/document_controller.hpp"
#include "app/qt/qt_desktop_services.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vigil::qt::testing {

// Points the preferences, the recent documents, the window places and the watch
// locks at a temporary folder for the life of the test program, so that no test
// reads or writes the user's own.
inline QTemporaryDir &PrivateHome() {
  static QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_STATE_HOME", (home.path() + QStringLiteral("/state")).toUtf8());
  const QString runtime = home.path() + QStringLiteral("/runtime");
  QDir().mkpath(runtime);
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  return home;
}

// The application's services and its documents, made anew for each test.
struct TestApplication {
  QtDesktopServices services;
  DocumentController controller{services};
};

// The visible dialog of the given kind, if one is up.
template <typename Dialog>
Dialog *VisibleDialog() {
  for (QWidget *widget : QApplication::topLevelWidgets()) {
    if (auto *dialog = qobject_cast<Dialog *>(widget); dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// Calls answer with the next dialog of the kind as soon as it is up, even from
// inside the nested loop of a modal dialog; it waits up to 30 seconds, which a
// busy machine running sanitized tests side by side may need. Sets *answered
// when it has.
template <typename Dialog>
void AnswerWhenShown(std::function<void(Dialog *)> answer, bool *answered = nullptr) {
  auto *timer = new QTimer(qApp);  // the application owns it until it is done
  QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer), answered, tries = 1500]() mutable {
    Dialog *dialog = VisibleDialog<Dialog>();
    if (dialog == nullptr && --tries > 0) return;
    timer->stop();
    timer->deleteLater();
    if (dialog == nullptr) return;
    answer(dialog);
    if (answered != nullptr) *answered = true;
  });
  timer->start(20);
}

// Chooses path in a file dialog as typing it would. The dialog leaves its name
// field alone while that field has the keyboard focus, which it may or may not
// have yet when a test answers, so the focus is taken away first.
inline void ChooseInDialog(QFileDialog *dialog, const QString &path) {
  if (QWidget *focused = dialog->focusWidget()) focused->clearFocus();
  dialog->selectFile(path);
}

// The Alt+letter keys of a window that more than one menu or control claims
// (each named with the texts that claim it): with two, the key reaches only one.
inline QStringList ConflictingMnemonics(QMainWindow *window) {
  QMap<QChar, QStringList> claims;
  const auto claim = [&claims](const QString &text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != QLatin1Char('&')) continue;
      if (text[i + 1] != QLatin1Char('&')) claims[text[i + 1].toLower()] << text;
      ++i;
    }
  };
  for (QAction *menu : window->menuBar()->actions()) claim(menu->text());
  for (auto *button : window->centralWidget()->findChildren<QAbstractButton *>()) claim(button->text());
  for (auto *label : window->centralWidget()->findChildren<QLabel *>()) claim(label->text());
  QStringList conflicts;
  for (auto it = claims.cbegin(); it != claims.cend(); ++it) {
    if (it->size() > 1) conflicts << it.key() + QStringLiteral(": ") + it->join(QStringLiteral(", "));
  }
  return conflicts;
}

}  // namespace vigil::qt::testing
