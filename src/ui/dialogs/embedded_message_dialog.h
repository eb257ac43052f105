// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded message dialog frmEmbMsg: the radio's 16-character message in one text box,
// stored on OK.
#pragma once

#include <QDialog>

#include "model/document.h"
#include "model/text_table.h"

class QLineEdit;

namespace zr518 {

class Prompter;

class EmbeddedMessageDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the message of the image; only OK writes it back.
  EmbeddedMessageDialog(Document& document, Prompter& prompter, Language language,
                        QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void store();
  void pasteClipboard();

  Document& document_;
  QLineEdit* messageBox_ = nullptr;
};

}  // namespace zr518
