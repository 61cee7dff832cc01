// The window for users of the keyboard and of screen readers: every control
// tells its name and what it does, every Alt+letter key reaches one control,
// and a document is opened, started and stopped with keys alone.
#include "app/qt/document_form.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/drop_box_view.hpp"
#include "app/qt/qt_test_support.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using vigil::qt::DocumentWindow;
namespace testing = vigil::qt::testing;

class KeyboardOnlyTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir &home_ = testing::PrivateHome();
  std::unique_ptr<testing::TestApplication> application_;

  // A saved document that watches the home folder every second.
  QString savedDocument() {
    DocumentWindow *window = application_->controller.newDocument();
    window->form().folderPath->setText(home_.path());
    window->form().interval->setText(QStringLiteral("1"));
    window->form().intervalUnits->setCurrentIndex(0);
    const QString path = home_.path() + QStringLiteral("/keys.vigil");
    if (window->document().saveDocumentAs(path.toStdString())) return QString();
    window->document().updateChangeCount(false);
    window->close();
    return path;
  }

  static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

 private slots:
  void init() { application_ = std::make_unique<testing::TestApplication>(); }
  void cleanup() { application_.reset(); }

  void everyControlHasANameAndADescription() {
    DocumentWindow *window = application_->controller.newDocument();
    vigil::qt::DocumentForm &form = window->form();
    std::vector<QWidget *> controls = form.tabOrder();
    for (QWidget *shown : std::initializer_list<QWidget *>{form.dropBox, form.status, form.progress}) {
      controls.push_back(shown);
    }
    for (QWidget *control : controls) {
      QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
      QVERIFY(accessible != nullptr);
      const QString name = accessible->text(QAccessible::Name);
      QVERIFY2(!name.isEmpty(), control->metaObject()->className());
      QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(), qPrintable(name));
    }
  }

  void everyAltKeyReachesOneControl() {
    DocumentWindow *window = application_->controller.newDocument();
    QCOMPARE(testing::ConflictingMnemonics(window), QStringList());
  }

  void opensStartsAndStopsADocumentWithKeysAlone() {
    const QString path = savedDocument();
    QVERIFY(!path.isEmpty());
    DocumentWindow *first = application_->controller.newDocument();
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first));

    // Ctrl+O, the document's name typed into the dialog (which opens in the
    // home folder, where the document is), Return.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", home_.path().toUtf8());
    bool answered = false;
    testing::AnswerWhenShown<QFileDialog>(
        [path](QFileDialog *dialog) {
          auto *field = qobject_cast<QLineEdit *>(dialog->focusWidget());
          if (field == nullptr) {  // no name field to type into: the document stays unopened
            dialog->reject();
            return;
          }
          QTest::keyClicks(field, QFileInfo(path).fileName());
          QTest::keyClick(field, Qt::Key_Return);
        },
        &answered);
    QTest::keyClick(first, Qt::Key_O, Qt::ControlModifier);
    qputenv("HOME", home);
    QVERIFY(answered);
    DocumentWindow *opened = application_->controller.windows().back();
    QCOMPARE(QString::fromStdString(opened->document().fileName()), path);
    opened->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(opened));

    // Tab to Start, Space starts; Space again stops.
    vigil::qt::DocumentForm &form = opened->form();
    for (int tabs = 0; QApplication::focusWidget() != form.startStop && tabs < 40; ++tabs) press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.startStop);
    press(Qt::Key_Space);
    QVERIFY(opened->document().isRunning());
    QCOMPARE(form.status->text(), QStringLiteral("Next check in 1 seconds."));
    press(Qt::Key_Space);
    QVERIFY(!opened->document().isRunning());
    QCOMPARE(form.status->text(), QStringLiteral("Stopped by user."));

    // Alt+letter reaches a control directly: the interval field's label.
    press(Qt::Key_E, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), form.interval);
  }
};

QTEST_MAIN(KeyboardOnlyTest)
#include "keyboard_only_test.moc"
