// SPDX-License-Identifier: GPL-3.0-or-later
// A channel grid in a shown, active window over a fresh document (band 136-174 MHz), with the
// message boxes answered by the test, and helpers that drive it with real mouse and key events.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <memory>

#include "model/channel_table.h"
#include "model/document.h"
#include "recording_prompter.h"
#include "ui/grid/channel_grid.h"
#include "ui/grid/channel_table_model.h"

namespace zr518::testing {

using Record = std::array<std::uint8_t, 16>;

inline QString TextOf(TextId id, Language language) {
  const std::string_view text = Text(id, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class GridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    grid = new ChannelGrid(doc, prompter, Language::English, window_.get());
    grid->setGeometry(0, 0, 620, 330);
    window_->resize(640, 350);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    grid->setFocus();
  }

  void TearDown() override { window_.reset(); }

  RadioImage& image() { return doc.image(); }

  Record record(int channel) const {
    Record out{};
    for (int i = 0; i < 16; ++i) out[i] = doc.image().byte(ChannelAddress(channel) + i);
    return out;
  }

  // A channel in use written straight into the image (not through the grid).
  void putChannel(int channel, Freq rx, Freq tx, bool raster625 = false, bool scanned = true) {
    ChannelRecord rec = Channel(image(), channel);
    for (int i = 0; i < 16; ++i) rec.setByte(i, i >= 14 ? 0xFF : 0x00);
    rec.setRxFreq(rx);
    rec.setOffsetFreq(tx >= rx ? tx - rx : rx - tx);
    rec.setDuplex(tx == rx ? Duplex::Simplex : (tx > rx ? Duplex::Plus : Duplex::Minus));
    rec.setDecode({ToneType::None, 0xFF});
    rec.setEncode({ToneType::None, 0xFF});
    rec.setTxPower(TxPower::High);
    rec.setRaster(raster625 ? kRaster6k25 : kRaster5k);
    SetChannelInUse(image(), channel, true);
    SetChannelScanned(image(), channel, scanned);
    grid->channelModel()->refreshAll();
  }

  QString cell(int channel, int column) const {
    return grid->channelModel()->cellText(channel, column);
  }

  QPoint cellCenter(int channel, int column) {
    const QModelIndex index = grid->channelModel()->cell(channel, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
  }

  void click(int channel, int column) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cellCenter(channel, column));
  }

  QLineEdit* textEditor() const { return qobject_cast<QLineEdit*>(grid->activeEditor()); }
  QComboBox* listEditor() const { return qobject_cast<QComboBox*>(grid->activeEditor()); }

  // Click the cell, replace the editor's text by typing, and press the key (Enter by default).
  void typeInto(int channel, int column, const QString& text, Qt::Key finish = Qt::Key_Return) {
    click(channel, column);
    QLineEdit* editor = textEditor();
    ASSERT_NE(editor, nullptr) << "no text editor on " << channel << "," << column;
    editor->selectAll();
    if (text.isEmpty())
      QTest::keyClick(editor, Qt::Key_Backspace);
    else
      QTest::keyClicks(editor, text);
    QTest::keyClick(editor, finish);
  }

  // Choose an item of an open list editor with the keyboard, as a user does.
  void pick(QComboBox* list, int item) {
    while (list->currentIndex() < item) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > item) QTest::keyClick(list, Qt::Key_Up);
  }

  // Open the list editor of the cell, choose an item and press Enter.
  void choose(int channel, int column, int item) {
    click(channel, column);
    QComboBox* list = listEditor();
    ASSERT_NE(list, nullptr);
    pick(list, item);
    QTest::keyClick(list, Qt::Key_Return);
  }

  Document doc;
  RecordingPrompter prompter;
  QStringList& warnings = prompter.warnings;
  QStringList& questions = prompter.questions;
  bool& answerYes = prompter.answerYes;
  ChannelGrid* grid = nullptr;

 private:
  std::unique_ptr<QWidget> window_;
};

}  // namespace zr518::testing
