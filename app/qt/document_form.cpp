/*
 * Builds the form of one watch document: a drop box holding the folder path row, a group for how
 * often to check and which changes count, a group of reactions, a start-on-open box, a history
 * group and a status row. The constructor makes every control as a child of the form or of one of
 * its group boxes, so Qt deletes them all with the form, and exposes each through a public pointer
 * for the window to wire to its document. After the layout it names and describes the controls for
 * screen readers, then chains the Tab order from tabOrder(). settingControls() is the list the
 * window watches to mark the document edited.
 */
#include "app/qt/document_form.hpp"

#include "app/qt/drop_box_view.hpp"
#include "app/qt/qt_text.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace vigil::qt {
namespace {

// Widths in characters of the font in use, so that the layout grows with the
// font and the screen's scale.
int CharacterWidths(const QWidget *widget, int characters) {
  // The average character width of the widget's own font times the count: with a 7-pixel average,
  // 36 characters give a 252-pixel minimum for the path field, and a larger font or scale widens
  // it.
  return widget->fontMetrics().averageCharWidth() * characters;
}

// The mnemonic in key (as in "&Path:") moves focus to buddy when pressed, which lets a label-less
// field be reached by keyboard; parent owns the label.
QLabel *BuddyLabel(const char *key, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(LocalizedText(key), parent);
  label->setBuddy(buddy);
  return label;
}

// A text field that holds whatever a settings document brings, however long:
// a field that cut the text would lose it at the next save.
QLineEdit *TextField(QWidget *parent, const QString &text = QString()) {
  // QLineEdit's default limit is 32767 characters, so without raising it a longer value read from
  // a document would be shortened on display and lost on save.
  auto *field = new QLineEdit(text, parent);
  field->setMaxLength(std::numeric_limits<int>::max());
  return field;
}

// What a screen reader says of a control beyond its name: what it does.
void Describe(QWidget *control, const char *description) {
  // Sets only the description; the accessible name still comes from the control's own text unless
  // set elsewhere, as describeControls does for some.
  control->setAccessibleDescription(LocalizedText(description));
}

// A template so that the call returns the control's own type, letting creation and focus policy
// happen in one expression assigned to a typed member.
template <typename Control>
Control *Focusable(Control *control) {
  control->setFocusPolicy(Qt::StrongFocus);  // reachable with Tab in every style
  return control;
}

}  // namespace

DocumentForm::DocumentForm(QWidget *parent) : QWidget(parent) {
  // Made in reading order, which gives the tab order; it is set again below.
  dropBox = new DropBoxView(LocalizedText("Folder to watch (drop a folder here)"), this);
  // The path field and both buttons are children of the drop box and laid out in its own row, so
  // they sit inside the box's frame.
  folderPath = TextField(dropBox);
  folderPath->setMinimumWidth(CharacterWidths(folderPath, 36));
  chooseFolder = Focusable(new QPushButton(LocalizedText("&Choose\u2026"), dropBox));
  reveal = Focusable(new QPushButton(LocalizedText("Re&veal"), dropBox));
  auto *folderRow = new QHBoxLayout(dropBox);
  folderRow->addWidget(BuddyLabel("&Path:", folderPath, dropBox));
  folderRow->addWidget(folderPath, 1);
  folderRow->addWidget(chooseFolder);
  folderRow->addWidget(reveal);

  auto *checking = new QGroupBox(LocalizedText("Checking"), this);
  // "1" here with index 1 below, which is "minutes" in the order the items are added, gives the
  // one-minute check; both change kinds start checked while the contents check does not.
  interval = TextField(checking, QStringLiteral("1"));
  interval->setMaximumWidth(CharacterWidths(interval, 10));
  interval->setAlignment(Qt::AlignRight);
  intervalUnits = new QComboBox(checking);
  intervalUnits->addItems({LocalizedText("seconds"), LocalizedText("minutes"), LocalizedText("hours")});
  intervalUnits->setCurrentIndex(1);
  // The unit popup has no label of its own, so screen readers need a name.
  intervalUnits->setAccessibleName(LocalizedText("Interval unit"));
  checkItemCount = Focusable(new QCheckBox(LocalizedText("Number of &items"), checking));
  checkItemCount->setChecked(true);
  checkModificationDate = Focusable(new QCheckBox(LocalizedText("&Modification date"), checking));
  checkModificationDate->setChecked(true);
  checkContents = Focusable(new QCheckBox(LocalizedText("Names, sizes and dates of the i&tems inside"), checking));
  // Starts at "0", which the description says reacts at once.
  quietPeriod = TextField(checking, QStringLiteral("0"));
  quietPeriod->setMaximumWidth(CharacterWidths(quietPeriod, 10));
  quietPeriod->setAlignment(Qt::AlignRight);
  // Column 0 holds labels and column 1 the values; the column stretch below gives any extra width
  // to the values.
  auto *checkingGrid = new QGridLayout(checking);
  checkingGrid->addWidget(BuddyLabel("Check &every", interval, checking), 0, 0);
  // Made without a parent: addLayout on the grid takes it in.
  auto *intervalRow = new QHBoxLayout;
  intervalRow->addWidget(interval);
  intervalRow->addWidget(intervalUnits);
  intervalRow->addStretch(1);
  checkingGrid->addLayout(intervalRow, 0, 1);
  checkingGrid->addWidget(new QLabel(LocalizedText("Changes that count:"), checking), 1, 0);
  checkingGrid->addWidget(checkItemCount, 1, 1);
  checkingGrid->addWidget(checkModificationDate, 2, 1);
  checkingGrid->addWidget(checkContents, 3, 1);
  checkingGrid->addWidget(BuddyLabel("React after &quiet for", quietPeriod, checking), 4, 0);
  auto *quietRow = new QHBoxLayout;
  quietRow->addWidget(quietPeriod);
  quietRow->addWidget(new QLabel(LocalizedText("seconds without a change"), checking));
  quietRow->addStretch(1);
  checkingGrid->addLayout(quietRow, 4, 1);
  checkingGrid->setColumnStretch(1, 1);

  auto *reactions = new QGroupBox(LocalizedText("When the folder changes"), this);
  beep = Focusable(new QCheckBox(LocalizedText("&Beep"), reactions));
  showNotification = Focusable(new QCheckBox(LocalizedText("Show a &notification"), reactions));
  sendEMail = Focusable(new QCheckBox(LocalizedText("Send an e-m&ail to:"), reactions));
  eMailAddress = TextField(reactions);
  // Its visible label is the check box beside it, not a buddy, so the field gets its own
  // accessible name; the two open-file fields below are named for the same reason.
  eMailAddress->setAccessibleName(LocalizedText("E-mail address"));
  eMailMessage = TextField(reactions);
  revealTarget = Focusable(new QCheckBox(LocalizedText("Revea&l the folder in the file manager"), reactions));
  openFiles = Focusable(new QCheckBox(LocalizedText("&Open these files:"), reactions));
  openFilePath1 = TextField(reactions);
  openFilePath1->setAccessibleName(LocalizedText("First file to open"));
  openFilePath2 = TextField(reactions);
  openFilePath2->setAccessibleName(LocalizedText("Second file to open"));
  stopChecking = Focusable(new QCheckBox(LocalizedText("&Stop watching"), reactions));
  auto *reactionGrid = new QGridLayout(reactions);
  reactionGrid->addWidget(beep, 0, 0);
  reactionGrid->addWidget(showNotification, 0, 1);
  reactionGrid->addWidget(sendEMail, 1, 0);
  reactionGrid->addWidget(eMailAddress, 1, 1);
  auto *messageLabel = BuddyLabel("Messa&ge:", eMailMessage, reactions);
  // Right-aligned so that "Message:" sits against its field, under the column of check boxes.
  messageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  reactionGrid->addWidget(messageLabel, 2, 0);
  reactionGrid->addWidget(eMailMessage, 2, 1);
  reactionGrid->addWidget(revealTarget, 3, 0, 1, 2);
  reactionGrid->addWidget(openFiles, 4, 0);
  reactionGrid->addWidget(openFilePath1, 4, 1);
  // The second path goes in row 5 under the first, leaving column 0 of that row empty.
  reactionGrid->addWidget(openFilePath2, 5, 1);
  reactionGrid->addWidget(stopChecking, 6, 0, 1, 2);
  reactionGrid->setColumnStretch(1, 1);

  startWhenOpened = Focusable(new QCheckBox(LocalizedText("Start watching &when the document opens"), this));

  auto *historyBox = new QGroupBox(LocalizedText("History"), this);
  history = new QLabel(historyBox);
  history->setAccessibleName(LocalizedText("History"));
  // Plain text so that file names in the history are never read as markup; selectable so they can
  // be copied.
  history->setTextFormat(Qt::PlainText);
  history->setTextInteractionFlags(Qt::TextSelectableByMouse);
  history->setWordWrap(true);
  (new QVBoxLayout(historyBox))->addWidget(history);

  status = new QLabel(this);
  status->setAccessibleName(LocalizedText("Status"));
  status->setTextFormat(Qt::PlainText);
  status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status->setMinimumWidth(CharacterWidths(status, 30));
  progress = new QProgressBar(this);
  progress->setAccessibleName(LocalizedText("Checking"));
  progress->setMaximumWidth(CharacterWidths(progress, 12));
  startStop = Focusable(new QPushButton(LocalizedText("Start"), this));
  startStop->setMinimumWidth(CharacterWidths(startStop, 10));
  auto *statusRow = new QHBoxLayout;
  statusRow->addWidget(status, 1);
  statusRow->addWidget(progress);
  statusRow->addWidget(startStop);

  auto *column = new QVBoxLayout(this);
  column->addWidget(dropBox);
  column->addWidget(checking);
  column->addWidget(reactions);
  column->addWidget(startWhenOpened);
  column->addWidget(historyBox);
  // The stretch keeps the status row at the bottom when the window is taller than the form.
  column->addStretch(1);
  column->addLayout(statusRow);

  // Each consecutive pair is chained: the 21 controls of tabOrder() give 20 setTabOrder calls,
  // fixing the order even if creation order changes.
  describeControls();
  const std::vector<QWidget *> order = tabOrder();
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Runs once from the constructor, after every control exists.
void DocumentForm::describeControls() {
  // Controls that show no name of their own, or one that says too little, get one.
  dropBox->setAccessibleName(LocalizedText("Folder to watch"));
  eMailMessage->setAccessibleName(LocalizedText("E-mail message"));
  Describe(dropBox, "Drop a folder from the file manager here to watch it.");
  Describe(folderPath, "The folder to watch: type its path, choose it or drop it on the box.");
  Describe(chooseFolder, "Chooses the folder to watch in a dialog.");
  Describe(reveal, "Shows the folder in the file manager.");
  Describe(interval, "How often the folder is checked, in the unit beside it.");
  Describe(intervalUnits, "The unit of the check interval: seconds, minutes or hours.");
  Describe(checkItemCount, "A change in the number of items in the folder counts as a change.");
  Describe(checkModificationDate, "A change of the folder's modification date counts as a change.");
  Describe(beep, "Plays the alert sound when the folder changes.");
  Describe(sendEMail, "Sends an e-mail message to the address beside it when the folder changes.");
  Describe(eMailAddress, "The address the e-mail message goes to.");
  Describe(eMailMessage, "Your text at the top of the e-mail message.");
  Describe(revealTarget, "Shows the folder in the file manager when it changes.");
  Describe(openFiles, "Opens the files beside it with their default applications when the folder changes.");
  Describe(openFilePath1, "A file to open when the folder changes.");
  Describe(openFilePath2, "Another file to open when the folder changes.");
  Describe(stopChecking, "Stops watching after the first change.");
  Describe(startWhenOpened, "Starts watching as soon as the saved document is opened.");
  Describe(status, "What the watch is doing.");
  Describe(progress, "Shown while the folder is being checked.");
  Describe(startStop, "Starts or stops watching the folder.");
  Describe(checkContents,
           "Reports a change when a file inside is added, removed, renamed, replaced or edited, even when the "
           "count and the folder's date stay the same.");
  Describe(quietPeriod, "Seconds the folder must stay unchanged after a change before the reactions run; 0 reacts at once.");
  Describe(showNotification, "Shows a desktop notification naming the folder and what changed.");
}

// Leaves out the drop box, the history and status labels and the progress bar, which the loop in
// the constructor therefore never puts in the chain.
std::vector<QWidget *> DocumentForm::tabOrder() const {
  return {folderPath,    chooseFolder,  reveal,       interval,      intervalUnits,   checkItemCount,
          checkModificationDate,        checkContents, quietPeriod, beep, showNotification,         sendEMail,     eMailAddress,    eMailMessage,
          revealTarget,  openFiles,     openFilePath1, openFilePath2, stopChecking,   startWhenOpened,
          startStop};
}

// Holds the 18 controls whose values are saved, and no buttons, since they change no setting; a
// new saved control left out of this list would change without the document counting as edited.
std::vector<QWidget *> DocumentForm::settingControls() const {
  return {folderPath, interval,     intervalUnits, checkItemCount, checkModificationDate,
          beep,       sendEMail,    eMailAddress,  eMailMessage,   revealTarget,
          openFiles,  openFilePath1, openFilePath2, stopChecking,  startWhenOpened, checkContents,
          quietPeriod, showNotification};
}

}  // namespace vigil::qt
