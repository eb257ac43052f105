// SPDX-License-Identifier: GPL-3.0-or-later
// What the channel and VFO edit dialogs share besides dialog_support.h: a button caption as their
// window caption, the frequency boxes' set-up, reading a box's frequency, and the focus rules
// that check a box when the user leaves it.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "model/codes.h"

class QEvent;
class QLineEdit;
class QObject;

namespace zr518 {

// A button caption as a window caption: "Channel E&dit" -> "Channel Edit", "信道编辑(&d)" ->
// "信道编辑".
QString WithoutMnemonic(const QString& caption);

// A frequency box: right-aligned, wide enough for "000.00000", no edit menu, no drag and drop,
// no input method (only what the box's key rule lets through reaches the text).
void SetUpFrequencyBox(QLineEdit* box);

// The frequency a box shows, digit for digit (its text has been checked or came from the image).
Freq BoxFrequency(const QLineEdit* box);

// The focus rules of both edit dialogs, written once: a box selects its text as it gets the focus;
// a checked box is validated when the user leaves it, but not when a message box or a menu takes
// the focus, nor while the dialog closes; Enter moves on like Tab. The dialog's eventFilter hands
// its events here (after the key rules of its own boxes), its done() calls done().
class LeaveValidation {
 public:
  // validate(box) validates one of the boxes given to check().
  explicit LeaveValidation(std::function<void(QLineEdit*)> validate);
  // box is validated whenever the user leaves it.
  void check(QLineEdit* box) { checked_ << box; }

  // What the dialog's eventFilter returns for an event of a control it watches.
  bool filter(QObject* watched, QEvent* event);
  // The dialog's done(): OK stores (a box changed by a shortcut such as Alt+O has not been left
  // yet: store validates it first); from then on, a box losing the focus is no edit to check.
  void done(int result, const std::function<void()>& store);

 private:
  QList<QLineEdit*> checked_;
  std::function<void(QLineEdit*)> validate_;
  bool closing_ = false;
};

}  // namespace zr518
