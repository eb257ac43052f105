// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/prompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace zr518 {

QMessageBox::StandardButton QtPrompter::ask(QWidget* parent, const Prompt& prompt) {
  QMessageBox box(prompt.icon, prompt.title, prompt.text, prompt.buttons, parent);
  if (prompt.defaultButton != QMessageBox::NoButton) box.setDefaultButton(prompt.defaultButton);
  if (!prompt.detail.isEmpty()) box.setDetailedText(prompt.detail);
  const int answer = box.exec();
  return static_cast<QMessageBox::StandardButton>(answer);
}

QString QtPrompter::openFileName(QWidget* parent, const QString& filter) {
  const QString path = QFileDialog::getOpenFileName(parent, QString(), lastDirectory_, filter,
                                                    nullptr, QFileDialog::ReadOnly);
  if (!path.isEmpty()) lastDirectory_ = QFileInfo(path).absolutePath();
  return path;
}

QString QtPrompter::saveFileName(QWidget* parent, const QString& proposedName,
                                 const QString& filter) {
  QFileDialog dialog(parent, QString(), lastDirectory_, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without an extension gets ".dat" before the overwrite question is asked.
  dialog.setDefaultSuffix(QStringLiteral("dat"));
  dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const QString path = dialog.selectedFiles().constFirst();
  lastDirectory_ = QFileInfo(path).absolutePath();
  return path;
}

std::optional<QString> QtPrompter::askText(QWidget* parent, const QString& title,
                                           const QString& label, const QString& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace zr518
