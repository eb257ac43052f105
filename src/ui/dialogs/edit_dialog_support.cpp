// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/edit_dialog_support.h"

#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <utility>

#include "ui/common/typed_box.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {

// Turns button captions into window titles, prepares and reads frequency boxes, and decides when a
// focus change triggers validation. LeaveValidation keeps the registered boxes and a closing flag:
// filter consults both on each focus loss, and done sets the flag.
QString WithoutMnemonic(const QString& caption) {
  static const QRegularExpression trailing(QStringLiteral("\\(&.\\)$"));
  QString text = caption;
  text.remove(trailing);
  // Parks each literal ampersand while the mnemonic markers go: "R&&D &Log" becomes "R\x01D &Log",
  // then "R\x01D Log", then "R&D Log".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

void SetUpFrequencyBox(QLineEdit* box) {
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setContextMenuPolicy(Qt::PreventContextMenu);
  box->setDragEnabled(false);
  box->setAcceptDrops(false);
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000.00000")) +
                       box->fontMetrics().averageCharWidth() * 3);
}

Freq BoxFrequency(const QLineEdit* box) {
  return SnapToRaster(ParseDecimal(box->text().toStdString()), 1);
}

LeaveValidation::LeaveValidation(std::function<void(QLineEdit*)> validate)
    : validate_(std::move(validate)) {}

bool LeaveValidation::filter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (IsEnterKey(static_cast<QKeyEvent*>(event))) {
        // Consuming the key keeps Enter from also reaching the dialog's default button.
        FocusNext(static_cast<QWidget*>(watched));
        return true;
      }
      return false;
    case QEvent::FocusIn:
      // Deferred to the event loop, because a click that gives the focus places the cursor
      // afterwards and would clear the selection. With box as context, the call is dropped if the
      // box is destroyed first.
      if (box != nullptr) QTimer::singleShot(0, box, [box] { box->selectAll(); });
      return false;
    case QEvent::FocusOut: {
      if (box == nullptr || !checked_.contains(box) || closing_) return false;
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A message box or a menu taking the focus is not the user leaving the box.
      if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
      validate_(box);
      return false;
    }
    default:
      return false;
  }
}

void LeaveValidation::done(int result, const std::function<void()>& store) {
  // Runs before closing_ is set, so focus losses during store are still checked.
  if (result == QDialog::Accepted) store();
  closing_ = true;
}

}  // namespace zr518
