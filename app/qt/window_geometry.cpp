#include "app/qt/window_geometry.hpp"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace vigil::qt {
namespace {

// One key per document, however it was named; no '/', which would make groups.
QString KeyOf(const QString &documentPath) {
  const QFileInfo file(documentPath);
  const QString canonical = file.canonicalFilePath();
  return QStringLiteral("geometry/") +
         QString::fromLatin1(QUrl::toPercentEncoding(canonical.isEmpty() ? file.absoluteFilePath() : canonical));
}

}  // namespace

QString WindowGeometryFilePath() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/vigil/window-geometry.ini");
}

WindowGeometry::WindowGeometry(const QString &path) : settings_(path, QSettings::IniFormat) {}

bool WindowGeometry::restore(QWidget *window, const QString &documentPath) {
  if (documentPath.isEmpty()) return false;
  settings_.sync();  // another Vigil may have closed the document since
  const QByteArray geometry = settings_.value(KeyOf(documentPath)).toByteArray();
  return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

void WindowGeometry::remember(const QWidget *window, const QString &documentPath) {
  if (documentPath.isEmpty()) return;
  settings_.setValue(KeyOf(documentPath), window->saveGeometry());
  settings_.sync();
}

}  // namespace vigil::qt
