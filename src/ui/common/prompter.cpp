// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/prompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace zr518 {

// Runs each question as a modal Qt dialog and turns its outcome into a plain return value, a
// cancel in the file, text and print dialogs becoming an empty path, nullopt or false. The open
// and save dialogs share lastDirectory_: both start there, and it moves only once a path was
// chosen, so a cancelled dialog leaves the next starting folder alone. The folder dialog neither
// reads nor updates it, but starts where its caller says.
QMessageBox::StandardButton QtPrompter::ask(QWidget* parent, const Prompt& prompt) {
  QMessageBox box(prompt.icon, prompt.title, prompt.text, prompt.buttons, parent);
  // NoButton leaves the choice of default to QMessageBox.
  if (prompt.defaultButton != QMessageBox::NoButton) box.setDefaultButton(prompt.defaultButton);
  if (!prompt.detail.isEmpty()) box.setDetailedText(prompt.detail);
  const int answer = box.exec();
  return static_cast<QMessageBox::StandardButton>(answer);
}

QString QtPrompter::openFileName(QWidget* parent, const QString& filter) {
  QString path = QFileDialog::getOpenFileName(parent, QString(), lastDirectory_, filter, nullptr,
                                              QFileDialog::ReadOnly);
  if (!path.isEmpty()) lastDirectory_ = QFileInfo(path).absolutePath();
  return path;
}

QString QtPrompter::saveFileName(QWidget* parent, const QString& proposedName,
                                 const QString& filter) {
  QFileDialog dialog(parent, QString(), lastDirectory_, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without an extension gets the filter's (".dat", ".csv", ".pdf") before the
  // overwrite question is asked.
  static const QRegularExpression kSuffix(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)"));
  // The first extension in the filter wins: "Data (*.dat *.csv)" captures "dat". A filter such as
  // "All files (*)" has no match and falls back to "dat".
  const QRegularExpressionMatch suffix = kSuffix.match(filter);
  dialog.setDefaultSuffix(suffix.hasMatch() ? suffix.captured(1) : QStringLiteral("dat"));
  dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  QString path = dialog.selectedFiles().constFirst();
  lastDirectory_ = QFileInfo(path).absolutePath();
  return path;
}

std::optional<QString> QtPrompter::askText(QWidget* parent, const QString& title,
                                           const QString& label, const QString& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
  // The flag, not the text, tells a cancel: an empty text that was accepted comes back as an empty
  // string.
  if (!ok) return std::nullopt;
  return text;
}

bool QtPrompter::choosePrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

QString QtPrompter::folderName(QWidget* parent, const QString& title, const QString& current) {
  return QFileDialog::getExistingDirectory(parent, title, current);
}

}  // namespace zr518
