// One folder watch document in its window: the layout's controls connected to
// the document through their adapters, the drop box, the File menu, the title
// with the document's name and edited state, and closing that asks to save.
#pragma once

#include "app/drag_and_drop_box.hpp"
#include "app/my_document.hpp"
#include "app/qt/qt_controls.hpp"
#include "app/watch_lock.hpp"
#include "platform/desktop/window.hpp"

#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>

#include <memory>
#include <optional>
#include <string>

namespace vigil::qt {

class DocumentController;
class DocumentForm;
class QtDesktopServices;
class WindowGeometry;

class DocumentWindow : public QMainWindow, public desktop::WindowController, public desktop::Window {
 public:
  DocumentWindow(QtDesktopServices &services, DocumentController &controller);
  ~DocumentWindow() override;

  // Reads the document's file (none for an untitled document) and loads the
  // window: the file's settings go into the controls, and a document saved to
  // start when opened starts. Answers an error naming the file, or nothing.
  std::optional<std::string> load(const std::string &path);

  desktop::Window *window() override { return this; }

  // File menu commands; false when the document was not saved.
  bool save();
  bool saveAs();

  app::MyDocument &document() { return *document_; }
  app::DragAndDropBox &dropBox() { return *box_; }
  DocumentForm &form() { return *form_; }
  // The size a new window opens with: the whole form where the screen has room
  // for it, else as much as the screen's free area holds (the form scrolls).
  QSize defaultSize() const;

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  void buildMenus();
  // File > Start at Login: the document's autostart entry, run without a display.
  void addStartAtLoginCommand(QMenu *menu);
  void connectActions();
  void trackEdits();
  void markEdited();
  // While a watch runs, the controls that choose its folder take no input: the
  // watch would go on with the folder it started with.
  void showWatching(bool watching);
  // Holds the document's watch lock while it is watched; warns when another
  // Vigil watches the same document.
  void noteWatching(bool watching);
  // Relative paths in the folder and file fields become absolute, against the
  // current folder ("~" is the home folder): a document keeps no current folder.
  void makePathsAbsolute();
  void refreshTitle();
  // Saves to a file and shows an error in an alert.
  bool finishSave(const std::optional<std::string> &error);
  // Asks whether a running watch goes on with its window hidden: true to keep
  // it; false when the user stopped it (the watch has ended) or cancelled.
  bool askToKeepWatching();
  // Asks whether to save unsaved changes; false when the user cancels.
  bool askToSaveChanges();

  QtDesktopServices &services_;
  DocumentController &controller_;
  DocumentForm *form_;  // in the scroll area, the window's central widget
  QScrollArea *scrollArea_;

  LineEditField folderPath_;
  PushButtonControl chooseFolder_;
  PushButtonControl reveal_;
  LineEditField interval_;
  PopUpControl intervalUnits_;
  CheckBoxControl checkItemCount_;
  CheckBoxControl checkModificationDate_;
  CheckBoxControl checkContents_;
  LineEditField quietPeriod_;
  CheckBoxControl showNotification_;
  CheckBoxControl beep_;
  CheckBoxControl sendEMail_;
  LineEditField eMailAddress_;
  LineEditField eMailMessage_;
  CheckBoxControl revealTarget_;
  CheckBoxControl openFiles_;
  LineEditField openFilePath1_;
  LineEditField openFilePath2_;
  CheckBoxControl stopChecking_;
  CheckBoxControl startWhenOpened_;
  LabelField history_;
  LabelField status_;
  BusyIndicator progress_;
  PushButtonControl startStop_;

  // Made after the controls and gone before them: the box unregisters from its
  // view and the document ends its watch while the window still stands.
  std::unique_ptr<app::DragAndDropBox> box_;
  std::unique_ptr<app::MyDocument> document_;
  std::optional<app::WatchLock> watchLock_;
  bool watchLockAsked_ = false;  // for the watch that runs
};

}  // namespace vigil::qt
