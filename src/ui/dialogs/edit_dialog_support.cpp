// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/edit_dialog_support.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace zr518 {

QString WithoutMnemonic(const QString& caption) {
  static const QRegularExpression trailing(QStringLiteral("\\(&.\\)$"));
  QString text = caption;
  text.remove(trailing);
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

}  // namespace zr518
