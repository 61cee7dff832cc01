/*
 * Builds the Help menu shared by the windows, with commands that open the user guide and show the
 * About box. UserGuidePath finds the guide's first page, first under the installed help directory
 * beside the executable and then in the source tree. ShowUserGuide hands that page to the desktop
 * and warns with the path when it cannot. AboutText assembles the About box's rich text from
 * translated strings.
 */
#include "app/qt/help_menu.hpp"

#include "app/qt/qt_text.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

namespace vigil::qt {
namespace {

// The base of both links in the About box; the second link adds "/issues" to it.
constexpr const char *kWebsite = "https://github.com/vigil/vigil";

void ShowUserGuide(QWidget *parent) {
  const QString guide = UserGuidePath();
  // The path is checked before openUrl, so a missing guide produces the warning below rather than
  // an error from the desktop.
  if (QFileInfo::exists(guide) && QDesktopServices::openUrl(QUrl::fromLocalFile(guide))) return;
  QMessageBox alert(QMessageBox::Warning, LocalizedText("Vigil"), LocalizedText("The user guide could not be opened."),
                    QMessageBox::Ok, parent);
  // Plain text keeps the message from being read as markup.
  alert.setTextFormat(Qt::PlainText);
  // Shows the path that was tried, so a missing installation can be found.
  alert.setInformativeText(guide);
  alert.exec();
}

}  // namespace

QString UserGuidePath() {
  const QString installed =
      QCoreApplication::applicationDirPath() + QStringLiteral("/../" VIGIL_INSTALLED_HELP_DIR "/index.html");
  // The canonical path removes the "/../" step, so the desktop gets a plain absolute file path.
  if (QFileInfo::exists(installed)) return QFileInfo(installed).canonicalFilePath();
  // Used whenever the installed copy is absent, even if this path does not exist either.
  // ShowUserGuide then reports it.
  return QStringLiteral(VIGIL_SOURCE_HELP_DIR "/index.html");
}

QString AboutText() {
  const QString website = QString::fromLatin1(kWebsite);
  // %4 appears twice, once as the website and once as the base of the issues link. Each translated
  // string is HTML-escaped because it lands inside rich text, while the version and website are
  // inserted as they are.
  return QStringLiteral("<h3>Vigil %1</h3><p>%2</p><p>%3</p><p><a href=\"%4\">%5</a> \u00b7 <a href=\"%4/issues\">%6</a></p>")
      .arg(QStringLiteral(VIGIL_VERSION), LocalizedText("Watches a folder and reacts when it changes.").toHtmlEscaped(),
           LocalizedText("Licensed under the GNU General Public License, version 3 or later.").toHtmlEscaped(),
           website, LocalizedText("Website").toHtmlEscaped(), LocalizedText("Report a problem").toHtmlEscaped());
}

void AddHelpMenu(QMainWindow *window) {
  QMenu *help = window->menuBar()->addMenu(LocalizedText("&Help"));
  // The window is both the context and the parent, so the action goes away with the window and the
  // warning is centred on it.
  QAction *guide = help->addAction(LocalizedText("Vigil &Help"), window, [window] { ShowUserGuide(window); });
  guide->setShortcut(QKeySequence::HelpContents);
  help->addAction(LocalizedText("&About Vigil"), window, [window] {
    QMessageBox::about(window, LocalizedText("About Vigil"), AboutText());
  });
}

}  // namespace vigil::qt
