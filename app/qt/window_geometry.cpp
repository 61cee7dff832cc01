#include "app/qt/window_geometry.hpp"

#include "app/qt/recent_documents.hpp"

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

QString WindowGeometryFilePath() { return StateFolder() + QStringLiteral("/window-geometry.ini"); }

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
