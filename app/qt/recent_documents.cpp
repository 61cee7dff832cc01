/*
 * Keeps the list of recent documents in an INI file under Vigil's state folder. Every change
 * rereads the file through paths(), edits the list and writes it back at once, so several
 * processes share one list. add moves a document to the front and keeps at most kMaximum entries.
 */
#include "app/qt/recent_documents.hpp"

#include <QDir>
#include <QFileInfo>

namespace vigil::qt {
namespace {

const QString kKey = QStringLiteral("RecentDocuments");

}  // namespace

QString StateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  // An empty or relative XDG_STATE_HOME is ignored in favor of ~/.local/state.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/vigil");
}

QString RecentDocumentsFilePath() { return StateFolder() + QStringLiteral("/recent-documents.ini"); }

RecentDocuments::RecentDocuments(const QString &path) : settings_(path, QSettings::IniFormat) {}

QStringList RecentDocuments::paths() const {
  settings_.sync();  // another window of another process may have added one
  return settings_.value(kKey).toStringList();
}

// Paths are made absolute so that one file has one entry. For example, with [b, a], adding a gives
// [a, b]. A list that grows past 10 loses its oldest entries.
void RecentDocuments::add(const QString &path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList list = paths();
  list.removeAll(absolute);
  list.prepend(absolute);
  store(list.mid(0, kMaximum));
}

void RecentDocuments::remove(const QString &path) {
  QStringList list = paths();
  // The file is rewritten only when the path was actually listed.
  if (list.removeAll(QFileInfo(path).absoluteFilePath()) > 0) store(list);
}

void RecentDocuments::clear() { store({}); }

void RecentDocuments::store(const QStringList &paths) {
  settings_.setValue(kKey, paths);
  settings_.sync();
}

}  // namespace vigil::qt
