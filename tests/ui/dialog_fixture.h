// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the tests of the editing dialogs: a document and a scripted prompter, a dialog shown
// and active so focus and keys behave as for a user, typing of any character, and the check that
// no caption or entry of a dialog is cut off.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "model/document.h"
#include "shell_fixture.h"

namespace zr518::testing {

// Sends one key press and release per character, each carrying the character as its text, as
// a keyboard of any layout would (QTest::keyClicks covers ASCII only).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 0x80
                            ? static_cast<Qt::Key>(c.toUpper().unicode())
                            : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// Every label, button, check box, list and tab of the dialog shows its whole text.
inline void ExpectNothingClipped(QDialog& dialog) {
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&dialog)) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    // A text that wraps needs the height of its lines at the width it has.
    const int height =
        label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    EXPECT_GE(label->height(), height) << label->text().toStdString();
  }
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&dialog) || button->text().isEmpty()) continue;
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  }
  for (const QComboBox* list : dialog.findChildren<QComboBox*>()) {
    if (!list->isVisibleTo(&dialog)) continue;
    EXPECT_GE(list->width(), list->sizeHint().width()) << list->objectName().toStdString();
  }
  for (const QTabBar* tabs : dialog.findChildren<QTabBar*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
          << tabs->tabText(i).toStdString();
      EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << tabs->tabText(i).toStdString();
    }
  }
}

class DialogTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(prompter.answers.empty()) << "answers left unused"; }

  // Shows the dialog modelessly and waits until it has the focus, so focus changes happen.
  static void Show(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  template <class T>
  static T* Child(const QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  std::vector<std::string> asked() const {
    std::vector<std::string> texts;
    for (const Prompt& p : prompter.prompts) texts.push_back(p.text.toStdString());
    return texts;
  }

  Document document;
  ScriptedPrompter prompter;
};

}  // namespace zr518::testing
