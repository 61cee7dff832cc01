// Where each document's window was, and how large: kept per document file in
// $XDG_STATE_HOME/vigil/window-geometry.ini (~/.local/state when unset), so that
// a document reopens where it was. A history, like the recent documents.
#pragma once

#include <QSettings>
#include <QString>

class QWidget;

namespace vigil::qt {

QString WindowGeometryFilePath();

class WindowGeometry {
 public:
  explicit WindowGeometry(const QString &path = WindowGeometryFilePath());

  // Puts the window where the document's window last was; false when there is
  // no record of it (or it no longer fits any screen).
  bool restore(QWidget *window, const QString &documentPath);
  void remember(const QWidget *window, const QString &documentPath);

 private:
  QSettings settings_;
};

}  // namespace vigil::qt
