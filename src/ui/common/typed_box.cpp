// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/typed_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace zr518 {
namespace {

// Swallows the middle button on the box it belongs to.
class MiddleButtonFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true ends the event here, so the box never sees it; other buttons get false and
  // reach the box as usual. The cast holds because these three types are delivered as QMouseEvent.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

}  // namespace

bool IsEnterKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool IsCaretOrDeleteKey(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

void MakeTypedOnly(QLineEdit* box) {
  // The standard edit menu offers Paste, which would bypass the key rule.
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setAcceptDrops(false);
  // An input method commits text through its own events rather than key presses.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  // The box is the filter's parent and so deletes it.
  box->installEventFilter(new MiddleButtonFilter(box));
}

}  // namespace zr518
