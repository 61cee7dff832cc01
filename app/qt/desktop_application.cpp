#include "app/qt/desktop_application.hpp"

#include "app/application_events.hpp"
#include "app/headless/program_launch.hpp"
#include "app/qt/document_controller.hpp"
#include "app/qt/qt_text.hpp"
#include "app/qt/qt_desktop_services.hpp"
#include "app/qt/single_instance.hpp"
#include "app/qt/watch_tray.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vigil::qt {

void LoadToolkitTranslations() {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return;
  }
  QApplication::installTranslator(translator.get());
  translator.release()->setParent(qApp);  // the application keeps it
}

int RunDesktopApplication(int argc, char **argv) {
  QApplication application(argc, argv);  // takes Qt's own options out of the arguments
  QApplication::setApplicationName(QStringLiteral("vigil"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vigil"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.vigil.Vigil"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vigil")));
  LoadToolkitTranslations();
  // Windows of watches kept in the background are hidden, not closed: the
  // application ends when its last document closes (see DocumentController).
  QApplication::setQuitOnLastWindowClosed(false);

  QStringList files;
  bool optionsEnd = false;
  for (const QString &argument : QApplication::arguments().mid(1)) {
    if (!optionsEnd && argument == QLatin1String("--")) {
      optionsEnd = true;
    } else if (!optionsEnd && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      std::fprintf(stderr, "vigil: unknown option %s\n\n%s", ToUtf8(argument).c_str(), app::DesktopUsage().c_str());
      return 2;
    } else {
      files << QFileInfo(argument).absoluteFilePath();  // the other Vigil has its own current folder
    }
  }

  QtDesktopServices services;
  DocumentController controller(services);
  controller.tray().enablePanelIcon();
  SingleInstance instance(controller);
  switch (instance.claim(files)) {
    case SingleInstance::Role::kForwarded: return 0;
    case SingleInstance::Role::kAlone:
      if (!instance.problem().isEmpty()) {
        std::fprintf(stderr, "vigil: the Vigil already running did not answer (%s); opening here.\n",
                     ToUtf8(instance.problem()).c_str());
      }
      break;
    case SingleInstance::Role::kFirst: break;
  }
  // Documents opened by event get windows; a quit event quits as the menu does.
  app::ApplicationEventHandlers events(
      [&](const std::string &path) { return controller.openDocument(FromUtf8(path)) != nullptr; },
      [&] { controller.quit(); });
  if (files.isEmpty()) {
    controller.newDocument();
  } else {
    for (const QString &file : files) controller.openDocument(file);
    if (controller.windows().empty()) return 1;  // none could be opened; each said why
  }
  return QApplication::exec();
}

}  // namespace vigil::qt
