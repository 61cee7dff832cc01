/*
 * Connects Qt's drag and drop events to an app::DragAndDropBox: each event is turned by dragOf
 * into a FilenamesDrag of local paths, taken from text/uri-list data, and then passed to the box's
 * entered, updated, exited, perform and conclude calls. The box's answer is handed back to Qt
 * through Answer. A drag gets through only when setBox has connected a box,
 * registerForDraggedTypes has listed the file-names type and takesDrops_ is set. Otherwise the
 * event is ignored. dragOver_ tracks whether an accepted drag is over the widget, and paintEvent
 * draws a highlight frame from it.
 */
#include "app/qt/drop_box_view.hpp"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace vigil::qt {
namespace {

const QString kUriListType = QStringLiteral("text/uri-list");

// A file manager offers copy, move and link; the box only reads the path, so
// it takes copy (or link) and never asks the source to move the item.
Qt::DropAction ActionFor(const QDropEvent &event) {
  if (event.possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (event.possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return event.proposedAction();
}

// Answers the box's drag operation to Qt.
void Answer(QDropEvent *event, unsigned operation) {
  // A box that answers none makes Qt refuse the drag, so no drop is offered over the widget.
  if (operation == desktop::kDragOperationNone) {
    event->ignore();
    return;
  }
  event->setDropAction(ActionFor(*event));
  event->accept();
}

}  // namespace

DropBoxView::DropBoxView(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

void DropBoxView::registerForDraggedTypes(const std::vector<std::string> &types) {
  types_ = types;
  // Qt sends drag events only to widgets that accept drops, so unregistering also stops every
  // event below from arriving.
  setAcceptDrops(true);
}

void DropBoxView::unregisterDraggedTypes() {
  types_.clear();
  setAcceptDrops(false);
}

std::unique_ptr<desktop::FilenamesDrag> DropBoxView::dragOf(const QDropEvent &event) const {
  // While drops are switched off, every event below finds no drag and is ignored, whatever the
  // data holds.
  if (!takesDrops_) return nullptr;
  const bool takesFilenames = std::find(types_.begin(), types_.end(),
                                        desktop::kFilenamesPboardType) != types_.end();
  const QMimeData *data = event.mimeData();
  // Any one of these makes the drag unusable: the file-names type isn't registered, the event
  // carries no data, or there is no URI list, as with plain text dragged from an editor.
  if (!takesFilenames || data == nullptr || !data->hasFormat(kUriListType)) return nullptr;
  std::vector<std::string> paths = desktop::PathsFromUriList(data->data(kUriListType).toStdString());
  if (paths.empty()) return nullptr;  // links to web pages and the like name no file
  return std::make_unique<desktop::FilenamesDrag>(std::move(paths));
}

void DropBoxView::dragEnterEvent(QDragEnterEvent *event) {
  const auto drag = dragOf(*event);
  if (box_ == nullptr || !drag) {
    event->ignore();
    return;
  }
  const unsigned operation = box_->draggingEntered(*drag);
  Answer(event, operation);
  // The highlight is turned on only when the box accepts. A refused drag leaves the frame as it
  // was.
  setDragOver(operation != desktop::kDragOperationNone);
}

void DropBoxView::dragMoveEvent(QDragMoveEvent *event) {
  const auto drag = dragOf(*event);
  if (box_ == nullptr || !drag) {
    event->ignore();
    return;
  }
  Answer(event, box_->draggingUpdated(*drag));
}

void DropBoxView::dragLeaveEvent(QDragLeaveEvent *event) {
  // A leave event carries no data, so the box is told with an empty list of paths. The highlight
  // is cleared even with no box connected.
  if (box_ != nullptr) box_->draggingExited(desktop::FilenamesDrag({}));
  setDragOver(false);
  event->accept();
}

void DropBoxView::dropEvent(QDropEvent *event) {
  // Cleared first because a drop ends the drag whether or not it is taken.
  setDragOver(false);
  const auto drag = dragOf(*event);
  // When performDragOperation returns false the drop is refused and concludeDragOperation is not
  // called.
  if (box_ == nullptr || !drag || !box_->performDragOperation(*drag)) {
    event->ignore();
    return;
  }
  event->setDropAction(ActionFor(*event));
  event->accept();
  box_->concludeDragOperation(*drag);
}

void DropBoxView::setDragOver(bool over) {
  // Skips the repaint when nothing changed, as when every move event repeats the same answer.
  if (over == dragOver_) return;
  dragOver_ = over;
  update();
}

void DropBoxView::paintEvent(QPaintEvent *event) {
  QGroupBox::paintEvent(event);
  if (!dragOver_) return;
  QPainter painter(this);
  QPen pen(palette().color(QPalette::Highlight));
  // The frame width grows with the font. A 16-pixel font gives 16/8 = 2, a 24-pixel font gives 3,
  // and small fonts never go below 2.
  pen.setWidth(std::max(2, fontMetrics().height() / 8));
  painter.setPen(pen);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half of the pen straddles the path, so insetting by the whole width keeps the stroke inside
  // the widget's rectangle.
  const int inset = pen.width();
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
}

}  // namespace vigil::qt
