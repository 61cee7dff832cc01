// A document window on a real X server with a 1366×768 screen, at the scale
// the test runs with (QT_SCALE_FACTOR 1 and 2 in CTest): it opens within the
// screen's free area, every control can be scrolled into view, it can be made
// smaller, and a document's window reopens where it was.
#include "app/qt/document_form.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/qt_test_support.hpp"
#include "app/qt/qt_text.hpp"
#include "app/qt/run_on_xvfb_test.hpp"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>


using vigil::qt::DocumentWindow;
namespace testing = vigil::qt::testing;

class WindowFitsScreenTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir &home_ = testing::PrivateHome();

 private slots:
  void opensWithinTheScreenAndScrollsToEveryControl() {
    testing::TestApplication application;
    DocumentWindow *window = application.controller.newDocument();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect free = window->screen()->availableGeometry();
    QVERIFY2(window->height() <= free.height() && window->width() <= free.width(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(window->width()).arg(window->height()).arg(free.width()).arg(free.height())));

    auto *scrollArea = qobject_cast<QScrollArea *>(window->centralWidget());
    QVERIFY(scrollArea != nullptr);
    // Each control can be scrolled into view: its whole height, and its whole
    // width unless it is wider than the view (a long field shows a part).
    QScrollBar *down = scrollArea->verticalScrollBar();
    QScrollBar *across = scrollArea->horizontalScrollBar();
    for (QWidget *control : window->form().tabOrder()) {
      const QRect inForm(control->mapTo(&window->form(), QPoint(0, 0)), control->size());
      down->setValue(inForm.top());
      across->setValue(inForm.left());
      const QRect shown = inForm.translated(-across->value(), -down->value());
      const QRect view = scrollArea->viewport()->rect();
      const bool fitsAcross = shown.width() > view.width() || shown.right() <= view.right();
      QVERIFY2(shown.top() >= 0 && shown.bottom() <= view.bottom() && shown.left() >= 0 && fitsAcross,
               qPrintable(control->accessibleName()));
    }

    // Smaller than the form: the form scrolls.
    window->resize(320, 240);
    QTRY_COMPARE(window->size(), QSize(320, 240));
  }

  void aDocumentReopensWhereItWas() {
    testing::TestApplication application;
    DocumentWindow *window = application.controller.newDocument();
    const QString path = home_.path() + QStringLiteral("/Placed.vigil");
    QVERIFY(!window->document().saveDocumentAs(vigil::qt::ToUtf8(path)));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect placed(QPoint(40, 30), QSize(360, 280));
    window->setGeometry(placed);
    QTRY_COMPARE(window->geometry(), placed);
    QVERIFY(window->close());

    DocumentWindow *reopened = application.controller.openDocument(path);
    QVERIFY(reopened != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(reopened));
    QTRY_COMPARE(reopened->geometry(), placed);

    // Another document still opens at its own default size.
    DocumentWindow *fresh = application.controller.newDocument();
    QCOMPARE(fresh->size(), fresh->defaultSize());
  }
};

int main(int argc, char **argv) {
  return vigil::qt::testing::RunOnXvfb<WindowFitsScreenTest>(argc, argv, "1366x768x24");
}

#include "window_fits_screen_test.moc"
