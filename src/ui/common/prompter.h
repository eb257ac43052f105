// SPDX-License-Identifier: GPL-3.0-or-later
// Every question, message and file dialog of the main window goes through this small interface,
// so the tests can answer them headless; QtPrompter shows the real Qt dialogs.
#pragma once

#include <QMessageBox>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace zr518 {

struct Prompt {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // The technical cause behind the text ("no reply to the read request of row 0x64"), shown on
  // request under the message; empty for none.
  QString detail = {};
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal message box; returns the button that closed it.
  virtual QMessageBox::StandardButton ask(QWidget* parent, const Prompt& prompt) = 0;
  // Open dialog for an existing file; an empty result means cancelled.
  virtual QString openFileName(QWidget* parent, const QString& filter) = 0;
  // Save dialog proposing proposedName, asking before it overwrites; empty means cancelled.
  virtual QString saveFileName(QWidget* parent, const QString& proposedName,
                               const QString& filter) = 0;
  // A one-line text question; nothing when cancelled.
  virtual std::optional<QString> askText(QWidget* parent, const QString& title,
                                         const QString& label, const QString& initial) = 0;
  // The print dialog: sets up printer; false when cancelled. Without a dialog nothing prints.
  virtual bool choosePrinter(QWidget* /*parent*/, QPrinter& /*printer*/) { return false; }
  // A folder dialog starting at current; an empty result means cancelled (as it is without a
  // dialog).
  virtual QString folderName(QWidget* /*parent*/, const QString& /*title*/,
                             const QString& /*current*/) {
    return {};
  }
};

class QtPrompter : public Prompter {
 public:
  QMessageBox::StandardButton ask(QWidget* parent, const Prompt& prompt) override;
  QString openFileName(QWidget* parent, const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& proposedName,
                       const QString& filter) override;
  std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                 const QString& initial) override;
  bool choosePrinter(QWidget* parent, QPrinter& printer) override;
  QString folderName(QWidget* parent, const QString& title, const QString& current) override;

 private:
  QString lastDirectory_;  // the file dialog keeps the folder of its last use
};

}  // namespace zr518
