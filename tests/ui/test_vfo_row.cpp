// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO row: its boxes and lists driven by real key events, each value checked in the VFO
// record at 0x000..0x00F.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "model/channel_table.h"
#include "model/document.h"
#include "recording_prompter.h"
#include "ui/common/object_names.h"
#include "ui/main/vfo_row.h"

namespace zr518 {
namespace {

// Passes the length along, because a string_view need not end in a null character.
QString TextOf(TextId id, Language language) {
  const std::string_view text = Text(id, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Fixture with a live VfoRow in a shown window. The row works on the document directly: there is
// no OK button, so tests read the record right after an input. The child pointers are looked up
// anew for each test and are owned by Qt's object tree.
class VfoRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    row = new VfoRow(doc, prompter, Language::English, window_.get());
    row->setGeometry(0, 0, 620, 80);
    window_->resize(640, 100);
    window_->show();
    window_->activateWindow();
    // Focus changes drive the row's checks, and Qt delivers them only in an active window. A
    // failed assertion in SetUp also keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    rx = row->findChild<QLineEdit*>(objname::kVfoReceiveFrequency);
    offset = row->findChild<QLineEdit*>(objname::kVfoOffset);
    step = row->findChild<QComboBox*>(objname::kVfoStep);
    duplex = row->findChild<QComboBox*>(objname::kVfoDuplex);
    decode = row->findChild<QComboBox*>(objname::kVfoDecode);
    encode = row->findChild<QComboBox*>(objname::kVfoEncode);
    // Stops here if a name is not found, since the tests use these pointers without checking them.
    ASSERT_TRUE(rx && offset && step && duplex && decode && encode);
  }

  Freq rxFreq() const { return Vfo(doc.image()).rxFreq(); }
  Freq offsetFreq() const { return Vfo(doc.image()).offsetFreq(); }
  std::uint8_t byte(int offset) const { return doc.image().byte(offset); }

  // Types over the old text and confirms with Enter. Without selectAll() the eight-character limit
  // would cut off the new digits, as the old text already fills most of the box.
  void typeOffset(const char* text) {
    offset->setFocus();
    offset->selectAll();
    QTest::keyClicks(offset, text);
    QTest::keyClick(offset, Qt::Key_Return);
  }

  Document doc;
  testing::RecordingPrompter prompter;
  // A reference into prompter, so it must stay declared after it.
  QStringList& warnings = prompter.warnings;
  VfoRow* row = nullptr;
  QLineEdit* rx = nullptr;
  QLineEdit* offset = nullptr;
  QComboBox* step = nullptr;
  QComboBox* duplex = nullptr;
  QComboBox* decode = nullptr;
  QComboBox* encode = nullptr;

 private:
  // Declared last and so destroyed first: the row goes while the document and the prompter it was
  // given still exist.
  std::unique_ptr<QWidget> window_;
};

TEST_F(VfoRowTest, ShowsTheDefaultVfo) {
  EXPECT_EQ(row->objectName(), objname::kVfoRow);
  EXPECT_EQ(rx->text(), "136.00000");
  EXPECT_EQ(offset->text(), "5.00000");
  EXPECT_EQ(step->count(), 8);
  EXPECT_EQ(step->currentText(), "5K");
  // One entry for None and 264 tones.
  EXPECT_EQ(decode->count(), 265);
  EXPECT_EQ(decode->itemText(0), "None");
  EXPECT_TRUE(rx->isReadOnly());
  auto* more = row->findChild<QPushButton*>(objname::kVfoMoreButton);
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->isEnabled());
  EXPECT_TRUE(warnings.isEmpty());
}

// One typed offset and its result. The stored value is in units of 10 Hz, so 500000 is 5 MHz.
struct OffsetCase {
  const char* name;
  int step;
  const char* typed;
  const char* shown;
  Freq stored;
  bool warned;
};

// GoogleTest finds this by its name and signature and prints the case name in place of the raw
// bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class VfoOffsetTest : public VfoRowTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(VfoOffsetTest, OffsetIsSnappedAndLimited) {
  const OffsetCase& c = GetParam();
  // The step is set before typing because it decides the raster. The default offset of 5 MHz lies
  // on both rasters used here, so this alone causes no warning.
  step->setCurrentIndex(c.step);
  typeOffset(c.typed);
  EXPECT_EQ(offset->text(), c.shown);
  EXPECT_EQ(offsetFreq(), c.stored);
  EXPECT_EQ(warnings.size(), c.warned ? 1 : 0);
}

// Rounding goes to the nearest raster point: 0.003 is 0.48 steps of 6.25 kHz and becomes 0, but
// 0.6 steps of 5 kHz and becomes 0.00500. On 12.5K the raster is 6.25 kHz as well: 37.991 is
// 6078.56 steps and goes up to 6079, or 37.99375. Only a value above the 37.99500 limit warns.
// Case names become part of the test names, so they must be unique and use letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Vfo, VfoOffsetTest,
    ::testing::Values(OffsetCase{"tinyOn6k25", 1, "0.003", "0.00000", 0, false},
                      OffsetCase{"tinyOn5k", 0, "0.003", "0.00500", 500, false},
                      OffsetCase{"aboveMax", 0, "40", "37.99500", 3799500, true},
                      OffsetCase{"nearMaxOn12k5", 3, "37.991", "37.99375", 3799375, false},
                      OffsetCase{"nearMaxOn6k25", 1, "37.9949", "37.99375", 3799375, false},
                      OffsetCase{"fiveMHz", 0, "5", "5.00000", 500000, false}),
    [](const ::testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

// 5 MHz is 00500000 in eight digits. Stored two digits to a byte, lowest pair first, this puts
// 0x50 in the third byte.
TEST_F(VfoRowTest, OffsetIsCodedInBcd) {
  typeOffset("5");
  EXPECT_EQ(byte(4), 0x00);
  EXPECT_EQ(byte(5), 0x00);
  EXPECT_EQ(byte(6), 0x50);
  EXPECT_EQ(byte(7), 0x00);
  EXPECT_EQ(QApplication::focusWidget(), duplex);  // Enter moves on
}

// The eighth character is the 7, so x and 9 are dropped. Selected text makes room in a full box: 3
// replaces the 12.
TEST_F(VfoRowTest, OffsetBoxTakesEightCharactersUnlessSelected) {
  offset->setFocus();
  offset->setText("");
  QTest::keyClicks(offset, "12.34567x9");
  EXPECT_EQ(offset->text(), "12.34567");
  offset->setSelection(0, 2);
  QTest::keyClick(offset, Qt::Key_3);
  EXPECT_EQ(offset->text(), "3.34567");
}

// The refresh is not read-only: it rounds the offset of 0.60300, which is 120.6 steps of 5 kHz, to
// 0.60500 and writes it back.
TEST_F(VfoRowTest, StepChangeResnapsAndStoresBothFrequencies) {
  Vfo(doc.image()).setRxFreq(14601000);
  Vfo(doc.image()).setOffsetFreq(60300);
  Vfo(doc.image()).setByte(13, 0x50);  // step 5K, upper flags set
  row->refreshFromImage();
  EXPECT_EQ(rx->text(), "146.01000");
  EXPECT_EQ(offset->text(), "0.60500");  // the refresh re-validated with the 5 kHz raster
  EXPECT_EQ(offsetFreq(), 60500);

  step->setFocus();
  // The keys pass through 6.25K and 10K on the way, and the end values hold despite the rounding
  // in between. 146.01250 lies midway between two points of the 5 kHz raster, 146.01000 and
  // 146.01500, but both round to 146.01250 on the last step.
  QTest::keyClick(step, Qt::Key_Down);  // 6.25K
  QTest::keyClick(step, Qt::Key_Down);  // 10K
  QTest::keyClick(step, Qt::Key_Down);  // 12.5K
  EXPECT_EQ(step->currentText(), "12.5K");
  // Only the low four bits hold the step. The 5 above them must survive.
  EXPECT_EQ(byte(13), 0x53);
  EXPECT_EQ(rxFreq(), 14601250);
  EXPECT_EQ(rx->text(), "146.01250");
  EXPECT_EQ(offsetFreq(), 60625);
  EXPECT_EQ(offset->text(), "0.60625");
  EXPECT_TRUE(warnings.isEmpty());
}

// A refresh corrects the record as well as the box. 17400000 in BCD, lowest pair first, gives the
// bytes 00 00 40 17.
TEST_F(VfoRowTest, RefreshClampsAReceiveFrequencyOutsideTheBand) {
  Vfo(doc.image()).setRxFreq(180 * 100000);
  row->refreshFromImage();
  EXPECT_EQ(rx->text(), "174.00000");  // the band edge itself, unlike a channel
  EXPECT_EQ(rxFreq(), 174 * 100000);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(warnings.front(), "Frequency is out of range.");
  EXPECT_EQ(byte(0), 0x00);
  EXPECT_EQ(byte(1), 0x00);
  EXPECT_EQ(byte(2), 0x40);
  EXPECT_EQ(byte(3), 0x17);
}

// Typed digits are ignored, yet Enter must still be handled and pass the focus on to the step
// list.
TEST_F(VfoRowTest, ReceiveBoxIsReadOnlyAndEnterConfirmsIt) {
  rx->setFocus();
  QTest::keyClicks(rx, "150");
  EXPECT_EQ(rx->text(), "136.00000");
  QTest::keyClick(rx, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), step);
  EXPECT_EQ(rxFreq(), 136 * 100000);
}

// Each choice changes its own field and nothing else. Duplex 2 sets the top two bits of byte 12 to
// binary 10, so 0x3E becomes 0xBE.
TEST_F(VfoRowTest, ListsStoreTheirFieldsAtOnce) {
  Vfo(doc.image()).setByte(12, 0x3E);  // other bits of byte 12 must survive
  duplex->setCurrentIndex(2);
  EXPECT_EQ(byte(12), 0xBE);
  // A tone takes two bytes, a group and a position counted from 0. Entry 51 is the first of group
  // 1. Entry 264 is position 106 of group 2, which therefore starts at 158. None is stored as 0xFF
  // in both bytes.
  decode->setCurrentIndex(51);
  EXPECT_EQ(byte(8), 1);
  EXPECT_EQ(byte(9), 0);
  encode->setCurrentIndex(264);
  EXPECT_EQ(byte(10), 2);
  EXPECT_EQ(byte(11), 106);
  decode->setCurrentIndex(0);
  EXPECT_EQ(byte(8), 0xFF);
  EXPECT_EQ(byte(9), 0xFF);
}

TEST_F(VfoRowTest, ToneListsOpenAsShortScrollingLists) {
  for (QComboBox* list : {decode, encode}) {
    list->showPopup();
    ASSERT_TRUE(list->view()->isVisible());
    // The popup may be at most 20 rows high, although the list has 265 entries.
    EXPECT_LE(list->view()->window()->height(), 20 * list->view()->sizeHintForRow(0));
    // Closed before the next round, so that the two popups are not open together.
    list->hidePopup();
  }
}

// Moving the focus away stores the offset just as Enter does. The right click would open Qt's
// standard edit menu if the box did not suppress it.
TEST_F(VfoRowTest, FocusLossValidatesAndRightClickShowsNoMenu) {
  offset->setFocus();
  offset->selectAll();
  QTest::keyClicks(offset, "1.2");
  decode->setFocus();
  EXPECT_EQ(offsetFreq(), 120000);
  QTest::mouseClick(offset, Qt::RightButton);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(VfoRowTest, LanguageRelabelsKeepingSelections) {
  decode->setCurrentIndex(12);
  duplex->setCurrentIndex(1);
  // Taken after the two choices, so it already holds them. Refilling a list can change its current
  // index for a moment, and the comparison below catches any such change that reaches the record.
  const RadioImage before = doc.image();
  row->setLanguage(Language::Chinese);
  EXPECT_EQ(decode->currentIndex(), 12);
  EXPECT_EQ(duplex->currentIndex(), 1);
  EXPECT_EQ(decode->itemText(0), TextOf(TextId::None, Language::Chinese));
  EXPECT_TRUE(doc.image() == before);
}

}  // namespace
}  // namespace zr518
