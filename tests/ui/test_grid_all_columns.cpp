// SPDX-License-Identifier: GPL-3.0-or-later
// View > All Columns: the grid's extra columns edited in place give the bytes the channel dialog
// gives for the same change, and the grid a new owner sees keeps its seven columns.
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <functional>

#include "channel_grid_fixture.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/channel_edit_dialog.h"

namespace zr518::testing {
namespace {

constexpr Freq kMHz = 100000;
constexpr Freq k145 = 145 * kMHz;
constexpr int kChannel = 9;

// One change: how the grid makes it and how the dialog makes it.
struct FieldEdit {
  const char* name;
  Freq tx;           // the channel's transmit frequency before (receive 145 MHz)
  int column;        // the grid's column
  const char* text;  // typed into the cell, or nullptr for a choice
  int choice;        // the list's item
  std::function<void(QDialog&)> inDialog;
  // What the change must have done (so that "the same" never means "nothing on both sides").
  std::function<bool(const RadioImage&)> done;
  bool warned = false;
};

template <class T>
T* Child(QDialog& dialog, const char* name) {
  T* found = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

void TypeIn(QDialog& dialog, const char* name, const char* text) {
  auto* box = Child<QLineEdit>(dialog, name);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, QString::fromLatin1(text));
}

void ChooseIn(QDialog& dialog, const char* name, int item) {
  auto* list = Child<QComboBox>(dialog, name);
  list->setFocus();
  while (list->currentIndex() < item) QTest::keyClick(list, Qt::Key_Down);
  while (list->currentIndex() > item) QTest::keyClick(list, Qt::Key_Up);
}

void Tick(QDialog& dialog, const char* name) {
  auto* check = Child<QCheckBox>(dialog, name);
  check->setFocus();
  QTest::keyClick(check, Qt::Key_Space);
}

ConstChannelRecord Ch(const RadioImage& image) { return Channel(image, kChannel); }

// clang-format off
const FieldEdit kEdits[] = {
  {"nameTypedSmall", k145, kColName, "rp-1", 0,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditName, "rp-1"); },
   [](const RadioImage& i) { return ChannelName(i, kChannel) == "RP-1"; }},
  {"nameRefusesOddCharacters", k145, kColName, "a!b#c", 0,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditName, "a!b#c"); },
   [](const RadioImage& i) { return ChannelName(i, kChannel) == "ABC"; }},
  {"narrow", k145, kColBandwidth, nullptr, 1,
   [](QDialog& d) { ChooseIn(d, objname::kChannelEditWideNarrow, 1); },
   [](const RadioImage& i) { return Ch(i).narrow(); }},
  {"scramble", k145, kColOption, nullptr, 2,
   [](QDialog& d) { ChooseIn(d, objname::kChannelEditOption, 2); },
   [](const RadioImage& i) { return Ch(i).option() == ChannelOption::Scramble; }},
  {"bcl", k145, kColBcl, nullptr, 1,
   [](QDialog& d) { Tick(d, objname::kChannelEditBcl); },
   [](const RadioImage& i) { return Ch(i).bcl(); }},
  {"vox", k145, kColVox, nullptr, 1,
   [](QDialog& d) { Tick(d, objname::kChannelEditVox); },
   [](const RadioImage& i) { return Ch(i).vox(); }},
  {"txStop", k145, kColTxStop, nullptr, 1,
   [](QDialog& d) { Tick(d, objname::kChannelEditTxStop); },
   [](const RadioImage& i) { return Ch(i).txStop(); }},
  {"plusBecomesMinus", k145 + 60000, kColDuplex, nullptr, 2,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditTransmit, "144.4"); },
   [](const RadioImage& i) { return Ch(i).txFreq() == k145 - 60000; }},
  {"minusBecomesSimplex", k145 - 60000, kColDuplex, nullptr, 0,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditTransmit, "145"); },
   [](const RadioImage& i) { return Ch(i).duplex() == Duplex::Simplex; }},
  {"offsetGivesASimplexChannelPlus", k145, kColOffset, "0.6", 0,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditTransmit, "145.6"); },
   [](const RadioImage& i) { return Ch(i).txFreq() == k145 + 60000; }},
  {"offsetKeepsMinus", k145 - 60000, kColOffset, "5", 0,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditTransmit, "140"); },
   [](const RadioImage& i) { return Ch(i).txFreq() == 140 * kMHz; }},
  {"offsetSnapsToTheRaster", k145, kColOffset, "1.0031", 0,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditTransmit, "146.0031"); },
   [](const RadioImage& i) { return Ch(i).txFreq() == k145 + 100500; }},
  {"offsetPastTheBandWarns", k145 + 60000, kColOffset, "40", 0,
   [](QDialog& d) { TypeIn(d, objname::kChannelEditTransmit, "185"); },
   [](const RadioImage& i) { return Ch(i).txFreq() == 174 * kMHz; }, true},
};
// clang-format on

class AllColumnsTest : public GridFixture {
 protected:
  // A channel with what the dialog rewrites on OK: spare bytes 0xFF, a 25 kHz multiple on the
  // 6.25 kHz raster, beat shift bits 5-4 = 2, option 3, a power of 3.
  void putOddChannel(RadioImage& target, Freq tx) {
    RadioImage saved = image();
    image() = target;
    putChannel(kChannel, k145, tx, /*raster625=*/true);
    ChannelRecord record = Channel(image(), kChannel);
    record.setBits(rec::kBeatShift, 2);
    record.setBits(rec::kOption, 3);
    record.setBits(rec::kTxPower, 3);
    SetChannelName(image(), kChannel, "OLD");
    target = image();
    image() = saved;
    grid->channelModel()->refreshAll();
  }
};

TEST_F(AllColumnsTest, AnEditInTheGridGivesTheBytesOfTheSameEditInTheDialog) {
  grid->setAllColumns(true);
  for (const FieldEdit& e : kEdits) {
    SCOPED_TRACE(e.name);
    RadioImage start;
    putOddChannel(start, e.tx);

    // The grid.
    image() = start;
    grid->channelModel()->refreshAll();
    warnings.clear();
    if (e.text != nullptr)
      typeInto(kChannel, e.column, QString::fromLatin1(e.text));
    else
      choose(kChannel, e.column, e.choice);
    const RadioImage byGrid = image();
    EXPECT_EQ(warnings.size(), e.warned ? 1 : 0);
    EXPECT_TRUE(e.done(byGrid));

    // The dialog, on the same start.
    image() = start;
    warnings.clear();
    {
      ChannelEditDialog dialog(doc, prompter, kChannel, Language::English);
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      e.inDialog(dialog);
      QTest::mouseClick(Child<QPushButton>(dialog, objname::kChannelEditOk), Qt::LeftButton);
    }
    EXPECT_EQ(warnings.size(), e.warned ? 1 : 0);
    EXPECT_TRUE(byGrid == image()) << "the grid and the dialog differ";
    QApplication::setActiveWindow(grid->window());
  }
}

TEST_F(AllColumnsTest, TheExtraCellsShowTheChannelAndStayShutOnAnEmptyOne) {
  grid->setAllColumns(true);
  putChannel(kChannel, k145, k145 - 60000);
  ChannelRecord record = Channel(image(), kChannel);
  record.setNarrow(true);
  record.setOption(ChannelOption::Compand);
  record.setVox(true);
  SetChannelName(image(), kChannel, "CQ");
  grid->channelModel()->refreshAll();
  const QStringList shown = {"CQ", "Minus", "0.60000", "Narrow", "Compand", "no", "yes", "no"};
  for (int c = kColName; c < kGridColumns; ++c)
    EXPECT_EQ(cell(kChannel, c), shown[c - kColName]) << "column " << c;

  // An empty channel: no text, and a click goes to its RX cell, as on the other columns.
  for (int c = kColName; c < kGridColumns; ++c) EXPECT_EQ(cell(kChannel + 1, c), "");
  const RadioImage before = image();
  click(kChannel + 1, kColName);
  EXPECT_EQ(grid->currentColumn(), kColRx);
  QTest::keyClick(grid->activeEditor(), Qt::Key_Escape);
  EXPECT_TRUE(before == image());
}

TEST_F(AllColumnsTest, EnterWalksOnThroughTheExtraColumnsAndOffTheLastToTheNextRow) {
  putChannel(kChannel, k145, k145);
  click(kChannel, kColScan);
  QTest::keyClick(grid->activeEditor(), Qt::Key_Return);
  EXPECT_EQ(grid->currentRow(), kChannel + 1) << "seven columns: Scan ends the row";

  grid->setAllColumns(true);
  click(kChannel, kColScan);
  QTest::keyClick(grid->activeEditor(), Qt::Key_Return);
  EXPECT_EQ(grid->currentColumn(), kColName);
  click(kChannel, kColTxStop);
  QTest::keyClick(grid->activeEditor(), Qt::Key_Return);
  EXPECT_EQ(grid->currentRow(), kChannel + 1);
  EXPECT_EQ(grid->currentColumn(), kColRx);

  // Hiding them again takes the current cell out of a column that is gone.
  grid->setCurrentCell(kChannel, kColOption);
  grid->setAllColumns(false);
  EXPECT_EQ(grid->currentColumn(), kColRx);
}

TEST_F(AllColumnsTest, TheGridANewOwnerSeesHasItsSevenColumns) {
  EXPECT_FALSE(grid->allColumns());
  for (int c = 0; c < kGridColumns; ++c)
    EXPECT_EQ(grid->isColumnHidden(c), c >= kBasicGridColumns) << "column " << c;
  const QStringList headers = {"CH", "RX Freq", "TX Freq", "Decode", "Encode", "TX Power", "Scan"};
  for (int c = 0; c < kBasicGridColumns; ++c) {
    EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
  }
  // Right of Scan there is nothing to go to.
  grid->setCurrentCell(3, kColScan);
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(grid->currentColumn(), kColScan);
}

}  // namespace
}  // namespace zr518::testing
