// SPDX-License-Identifier: GPL-3.0-or-later
// A prompter for the widget tests that answers every message box at once and keeps its text:
// warnings (an OK box) in one list, Yes/No questions in another.
#pragma once

#include <QStringList>
#include <vector>

#include "ui/common/prompter.h"

namespace zr518::testing {

class RecordingPrompter : public Prompter {
 public:
  QStringList warnings;
  QStringList questions;
  std::vector<Prompt> prompts;
  bool answerYes = false;  // the answer to every Yes/No question

  QMessageBox::StandardButton ask(QWidget*, const Prompt& prompt) override {
    prompts.push_back(prompt);
    if (prompt.buttons.testFlag(QMessageBox::Yes)) {
      questions << prompt.text;
      return answerYes ? QMessageBox::Yes : QMessageBox::No;
    }
    warnings << prompt.text;
    return QMessageBox::Ok;
  }
  QString openFileName(QWidget*, const QString&) override { return QString(); }
  QString saveFileName(QWidget*, const QString&, const QString&) override { return QString(); }
  std::optional<QString> askText(QWidget*, const QString&, const QString&,
                                 const QString&) override {
    return std::nullopt;
  }
};

}  // namespace zr518::testing
