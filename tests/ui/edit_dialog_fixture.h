// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the channel and VFO dialog tests: a shown, active dialog over a fresh document, typing
// and leaving its boxes with real key and mouse events, and the bytes it leaves in the image.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <memory>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/document.h"
#include "shell_fixture.h"

namespace zr518::testing {

template <class Dialog>
class EditDialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    dialog.reset();
    EXPECT_TRUE(prompter.answers.empty()) << "answers left unused";
  }

  // The band's default image and limits.
  void useBand(int code) {
    document.image() = DefaultImageForBand(code);
    document.setBandLimits(*BandLimitsForCode(code));
  }

  void show() {
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QApplication::processEvents();
  }

  template <class T>
  T* find(const char* name) const {
    T* found = dialog->template findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QLineEdit* box(const char* name) const { return find<QLineEdit>(name); }
  QComboBox* list(const char* name) const { return find<QComboBox>(name); }

  // Clicks into the box, selects its whole text with Home and Shift+End (a box that already has
  // the focus selects nothing on a click) and types over it.
  void typeInto(const char* name, const QString& text) {
    QLineEdit* target = box(name);
    QTest::mouseClick(target, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(target, Qt::Key_Home);
    QTest::keyClick(target, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(target, text);
  }
  // Leaves the focused control with Tab, as the user would.
  void tabOut() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
  }
  // Answers the next n message boxes.
  void answer(int n) {
    for (int i = 0; i < n; ++i) prompter.answers.push_back(QMessageBox::Ok);
  }
  // Every message asked so far, in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const Prompt& p : prompter.prompts) texts.push_back(p.text.toStdString());
    return texts;
  }
  // Chooses a list entry with the keyboard, as the user would.
  void choose(const char* name, int index) {
    QComboBox* target = list(name);
    target->setFocus();
    QApplication::processEvents();
    const int steps = index - target->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
      QTest::keyClick(target, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  }

  // Clicks a check box on its indicator (the widget may be wider than what reacts to a click).
  void click(QCheckBox* check) {
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->height() / 2, check->height() / 2));
  }

  std::array<std::uint8_t, 16> recordAt(std::size_t address) const {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) bytes[i] = document.image().byte(address + i);
    return bytes;
  }

  // Each visible text control of the dialog gets at least the room its text asks for.
  void expectNothingClipped() {
    for (QWidget* w : dialog->template findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      if (!qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w) &&
          !qobject_cast<QPushButton*>(w) && !qobject_cast<QComboBox*>(w) &&
          !qobject_cast<QLineEdit*>(w))
        continue;
      EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
      EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
      EXPECT_TRUE(dialog->rect().contains(QRect(w->mapTo(dialog.get(), QPoint(0, 0)), w->size())))
          << w->objectName().toStdString();
    }
  }

  Document document;
  ScriptedPrompter prompter;
  std::unique_ptr<Dialog> dialog;
};

}  // namespace zr518::testing
