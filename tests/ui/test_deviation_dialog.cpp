// SPDX-License-Identifier: GPL-3.0-or-later
// The deviation tuning window with real keys and clicks: the grids of each model, the cell
// editor and the DQT box, Apply into the image bytes, and Read and Write against the simulated
// radio.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "dialog_fixture.h"
#include "model/band_setup.h"
#include "model/settings_record.h"
#include "sim/simulated_port_names.h"
#include "sim/simulated_transport.h"
#include "ui/common/object_names.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/deviation_dialog.h"

namespace zr518::testing {
namespace {

// Drives the deviation window with key and mouse events and checks its cells, its prompts, the
// document's bytes and the simulated radio's memory. A test prepares the document and the radio
// first and then calls open(), which builds the window on both. Answers are queued in
// prompter.answers before the click that raises the question. Grid k is stored from 0x820 + 16 * k
// with tone column c at offset c - 1, so grid 8, column 10 is 0x8A9; the DQT value is at 0x810. A
// transfer runs on in the event loop until waitForTransfer() sees it end.
class DeviationTest : public DialogTest {
 protected:
  void open(Language language = Language::English) {
    dialog = std::make_unique<DeviationDialog>(document, prompter, SimulatedPortName(),
                                               radio.transports(), language);
    LinkTiming fast;
    fast.turnaroundMs = 0;
    dialog->setTiming(fast);
    // Attached before the window is shown, so the counts in the tests cover everything from
    // opening onwards.
    spy = std::make_unique<QSignalSpy>(dialog.get(), &DeviationDialog::imageChanged);
    Show(*dialog);
  }
  // Replaces the whole image, so it belongs before open(), which builds the window from the
  // document.
  void useBand(int band) { document.image() = DefaultImageForBand(band); }
  QTableWidget* grid(int k) const {
    return Child<QTableWidget>(*dialog, ("QTDEVGrid_" + std::to_string(k)).c_str());
  }
  QLineEdit* editor() const { return Child<QLineEdit>(*dialog, "TxtQTDev"); }
  QLineEdit* dqt() const { return Child<QLineEdit>(*dialog, "TxtDCSDev"); }
  QPushButton* button(int index) const {
    return Child<QPushButton>(*dialog, ("Command1_" + std::to_string(index)).c_str());
  }
  // Each grid has a single row: column 0 holds the frequency segment and columns 1 to 16 the tone
  // values.
  QString cell(int k, int column) const { return grid(k)->item(0, column)->text(); }
  QColor colour(int k, int column) const { return grid(k)->item(0, column)->background().color(); }
  // The palette's Base colour marks an ordinary editable cell; the tests tell refused and zero
  // cells by their differing from it.
  QColor windowColour() const { return dialog->palette().color(QPalette::Base); }
  // A left click on a value cell, as the user makes it.
  void click(int k, int column) {
    QTableWidget* g = grid(k);
    // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport and
    // not to the table itself.
    const QPoint at = g->visualItemRect(g->item(0, column)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  void waitForTransfer() {
    // The spy sees only what is emitted after this point, so call this directly after the click
    // that starts the transfer. The ASSERT leaves just this helper: after a time-out of ten
    // seconds the calling test still runs on.
    QSignalSpy ended(dialog.get(), &DeviationDialog::transferEnded);
    ASSERT_TRUE(ended.wait(10000));
  }

  SimulatedRadio radio{DefaultImageForBand(0), SimulatedLine{.paced = false}};
  // Declared after the radio whose transports it uses, and before the spy that watches it, so
  // destruction runs spy, window, radio.
  std::unique_ptr<DeviationDialog> dialog;
  std::unique_ptr<QSignalSpy> spy;
};

// Ten tones leave columns 11 to 16 blank and coloured. The mouse, Enter and a digit are separate
// ways into the editor, and each has to be refused there.
TEST_F(DeviationTest, VhfGridEightHasTenTonesAndRefusesAClickBeyondThem) {
  open();
  EXPECT_EQ(dialog->windowTitle(), "QT/DQT Deviation");
  QTableWidget* g = grid(8);
  EXPECT_EQ(cell(8, 0), "172-174");
  EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "67.0");
  EXPECT_EQ(g->horizontalHeaderItem(10)->text(), "250.3");
  EXPECT_EQ(g->horizontalHeaderItem(11)->text(), "");
  EXPECT_EQ(cell(8, 10), "56");  // the factory value at 0x8A9
  for (int column = 11; column <= 16; ++column) {
    EXPECT_EQ(cell(8, column), "") << column;
    EXPECT_NE(colour(8, column), windowColour()) << column;
  }
  click(8, 12);
  EXPECT_FALSE(editor()->isVisible());
  QTest::keyClick(g, Qt::Key_Return);
  QTest::keyClick(g, Qt::Key_5);
  EXPECT_FALSE(editor()->isVisible());
  click(8, 10);
  ASSERT_TRUE(editor()->isVisible());
  EXPECT_EQ(editor()->text(), "56");
  // The old value is selected on opening, so the first digit typed replaces it instead of being
  // appended to it.
  EXPECT_EQ(editor()->selectedText(), "56");
  EXPECT_EQ(QApplication::focusWidget(), editor());
}

// An edit in segment 0 has to show in segments 1 and 2 at once and reach all three rows of the
// image on Apply, while segment 3 keeps its own value.
TEST_F(DeviationTest, UhfSegmentZeroIsCopiedIntoSegmentsOneAndTwoWhichRefuseTheEditor) {
  useBand(2);
  open();
  EXPECT_EQ(cell(1, 0), "410-419");
  for (int column = 1; column <= 16; ++column) EXPECT_NE(colour(1, column), windowColour());
  click(0, 3);
  TypeText(editor(), QStringLiteral("40"));
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_EQ(cell(0, 3), "40");
  EXPECT_EQ(cell(1, 3), "40");
  EXPECT_EQ(cell(2, 3), "40");
  EXPECT_EQ(cell(3, 3), "95");  // 430-439 is a segment of its own
  click(1, 3);
  EXPECT_FALSE(editor()->isVisible());
  QTest::keyClick(grid(2), Qt::Key_4);
  EXPECT_FALSE(editor()->isVisible());

  prompter.answers = {QMessageBox::Yes};
  button(DeviationDialog::Apply)->click();
  EXPECT_EQ(asked(), std::vector<std::string>{"Apply changes?"});
  // Column 3 is offset 2 in each row, which gives 0x822, 0x832 and 0x842 for segments 0, 1 and 2.
  for (const std::size_t a : {0x822u, 0x832u, 0x842u}) EXPECT_EQ(document.image().byte(a), 40) << a;
  // Three rows were written, but the change is announced once for the whole Apply.
  EXPECT_EQ(spy->count(), 1);
}

TEST_F(DeviationTest, TypingIntoAZeroCellTurnsItToTheWindowColourAndEnterMovesOn) {
  // Set before open(), because the cell takes its text and its red colour from the image as it is
  // loaded.
  document.image().setByte(0x820, 0);
  open();
  EXPECT_EQ(cell(0, 1), "0");
  EXPECT_EQ(colour(0, 1), QColor(Qt::red));
  // A digit typed on the grid opens the editor with that digit in place of the old text, so it
  // reads 7 and not 07.
  QTest::keyClick(grid(0), Qt::Key_7);
  ASSERT_TRUE(editor()->isVisible());
  EXPECT_EQ(editor()->text(), "7");
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_FALSE(editor()->isVisible());
  EXPECT_EQ(cell(0, 1), "7");
  EXPECT_EQ(colour(0, 1), windowColour());
  EXPECT_EQ(grid(0)->currentColumn(), 2);
  EXPECT_EQ(QApplication::focusWidget(), grid(0));
  EXPECT_TRUE(dialog->deviationChanged());
  EXPECT_EQ(document.image().byte(0x820), 0);  // nothing stored before Apply
}

// Elsewhere Enter moves one column to the right; in column 16 there is none left, so the value is
// taken and the current cell stays put.
TEST_F(DeviationTest, EnterInTheSixteenthColumnStaysThere) {
  useBand(2);
  open();
  QTableWidget* g = grid(4);  // 440-449: sixteen tones
  g->setCurrentCell(0, 16);
  QTest::keyClick(g, Qt::Key_Return);
  ASSERT_TRUE(editor()->isVisible());
  TypeText(editor(), QStringLiteral("9"));
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_EQ(cell(4, 16), "9");
  EXPECT_EQ(g->currentColumn(), 16);
}

// Values are stored in one byte, so 255 is the cap. The editor itself lets three digits through,
// and the cap is applied only when Enter takes the value: 999 is shown while typing and 255
// afterwards.
TEST_F(DeviationTest, ValuesAboveTheCapAndEscape) {
  open();
  click(0, 2);
  TypeText(editor(), QStringLiteral("9999x."));  // a fourth digit and the rest are refused
  EXPECT_EQ(editor()->text(), "999");
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_EQ(cell(0, 2), "255");

  const QString before = cell(0, 4);
  click(0, 4);
  TypeText(editor(), QStringLiteral("12"));
  QTest::keyClick(editor(), Qt::Key_Escape);
  EXPECT_FALSE(editor()->isVisible());
  EXPECT_EQ(cell(0, 4), before);
  EXPECT_TRUE(dialog->isVisible());  // Escape in the editor does not close the window

  dqt()->setFocus();
  dqt()->selectAll();
  TypeText(dqt(), QStringLiteral("300"));
  QTest::keyClick(dqt(), Qt::Key_Return);
  EXPECT_EQ(dqt()->text(), "255");
  dqt()->setFocus();
  dqt()->selectAll();
  TypeText(dqt(), QStringLiteral("7"));
  QTest::keyClick(dqt(), Qt::Key_Escape);
  // Escape goes back to the image's value and not to the 255 that Enter took just before, since
  // that was never applied.
  EXPECT_EQ(dqt()->text(), "160");  // as last loaded from the image
}

// The 16-byte rows are filled with marker values wherever no tone or DQT value lives. Twelve tones
// from 0x820 end at 0x82B and ten from 0x8A0 end at 0x8A9, so the filler starts at 0x82C and
// 0x8AA.
TEST_F(DeviationTest, ApplyWrites0xFFBeyondEveryToneCountAndAfterTheDqtValue) {
  RadioImage& image = document.image();
  for (std::size_t a = 0x811; a <= 0x81F; ++a) image.setByte(a, 0x00);
  for (std::size_t a = 0x82C; a <= 0x82F; ++a) image.setByte(a, 0x33);  // beyond 136-139's 12
  for (std::size_t a = 0x8AA; a <= 0x8AF; ++a) image.setByte(a, 0x44);  // beyond 172-174's 10
  // A copy taken after the markers are in place, while image is a reference and follows what Apply
  // writes.
  const RadioImage before = image;
  open();
  // One real edit is needed, because Apply does nothing while no value has changed.
  click(3, 1);
  TypeText(editor(), QStringLiteral("88"));
  QTest::keyClick(editor(), Qt::Key_Return);
  prompter.answers = {QMessageBox::Yes};
  button(DeviationDialog::Apply)->click();
  for (std::size_t a = 0x811; a <= 0x81F; ++a) EXPECT_EQ(image.byte(a), 0xFF) << a;
  for (std::size_t a = 0x82C; a <= 0x82F; ++a) EXPECT_EQ(image.byte(a), 0xFF) << a;
  for (std::size_t a = 0x8AA; a <= 0x8AF; ++a) EXPECT_EQ(image.byte(a), 0xFF) << a;
  EXPECT_EQ(image.byte(0x850), 88);
  EXPECT_EQ(image.byte(0x810), before.byte(0x810));
  // Apply may touch only 0x810 to 0x8AF; the rest of the image has to stay the same byte for byte.
  for (std::size_t a = 0; a < kImageSize; ++a) {
    if (a < 0x810 || a > 0x8AF) {
      ASSERT_EQ(image.byte(a), before.byte(a)) << a;
    }
  }
  // Once changed, every later Apply asks again; No shows the image's values again.
  click(3, 2);
  TypeText(editor(), QStringLiteral("1"));
  QTest::keyClick(editor(), Qt::Key_Return);
  prompter.answers = {QMessageBox::No};
  button(DeviationDialog::Apply)->click();
  EXPECT_EQ(cell(3, 2), QString::number(image.byte(0x851)));
  // Still the one signal from the first Apply: answering No announces nothing.
  EXPECT_EQ(spy->count(), 1);
}

TEST_F(DeviationTest, ApplyWithoutAChangeAsksNothingAndChangesNothing) {
  // A marker that shows up a needless write: any Apply that did run would turn it into 0xFF.
  document.image().setByte(0x811, 0x12);  // would become 0xFF by an Apply
  const RadioImage before = document.image();
  open();
  click(0, 1);
  QTest::keyClick(editor(), Qt::Key_Return);  // the same text again: no change
  button(DeviationDialog::Apply)->click();
  EXPECT_TRUE(prompter.prompts.empty());
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(spy->count(), 0);
}

// The edit to 5 is dropped before anything is sent, so both the grid and the radio end up with the
// image's 77.
TEST_F(DeviationTest, WriteWithUnappliedChangesAnsweredNoSendsTheImagesValues) {
  document.image().setByte(0x820, 77);
  open();
  click(0, 1);
  TypeText(editor(), QStringLiteral("5"));
  QTest::keyClick(editor(), Qt::Key_Return);
  // Used in order: No for the question about unapplied changes, Ok for the message at the end of
  // the transfer.
  prompter.answers = {QMessageBox::No, QMessageBox::Ok};
  button(DeviationDialog::Write)->click();
  EXPECT_EQ(cell(0, 1), "77");  // the image's value again
  EXPECT_TRUE(Child<QLabel>(*dialog, "Label2")->isVisible());
  EXPECT_EQ(Child<QLabel>(*dialog, "Label2")->text(), "Now Writting !");
  // Checked before the event loop runs again, so this is the state while the transfer is under
  // way, with all four buttons locked.
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(button(b)->isEnabled()) << b;
  waitForTransfer();
  EXPECT_EQ(asked(), (std::vector<std::string>{"Apply changes?", "Writing completed!"}));
  EXPECT_EQ(radio.radio().image().byte(0x820), 77);
  // Rows are 16 bytes, so 0x81 to 0x8A are the addresses 0x810 to 0x8AF: the DQT row and the nine
  // grids.
  for (int r = 0x81; r <= 0x8A; ++r) {
    EXPECT_EQ(radio.radio().image().row(r), document.image().row(r)) << r;
  }
  EXPECT_FALSE(Child<QLabel>(*dialog, "Label2")->isVisible());
  for (int b = 0; b < 4; ++b) EXPECT_TRUE(button(b)->isEnabled()) << b;
}

// Unlike No, Cancel keeps the typed value in the grid as an unapplied change and starts no
// transfer.
TEST_F(DeviationTest, WriteAnsweredCancelWritesNothing) {
  open();
  click(0, 1);
  TypeText(editor(), QStringLiteral("5"));
  QTest::keyClick(editor(), Qt::Key_Return);
  const RadioImage before = document.image();
  prompter.answers = {QMessageBox::Cancel};
  button(DeviationDialog::Write)->click();
  EXPECT_FALSE(dialog->transferRunning());
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(cell(0, 1), "5");
}

TEST_F(DeviationTest, ReadTakesTheRadiosRowsAndModelDigitAndShowsItsTables) {
  RadioImage uhf = DefaultImageForBand(2);
  // A value to recognise the radio's data by: 0x8A0 is column 1 of grid 8, checked again in the
  // grid at the end.
  uhf.setByte(0x8A0, 9);
  radio.radio().setImage(uhf);
  const RadioImage before = document.image();
  open();
  prompter.answers = {QMessageBox::Yes, QMessageBox::Ok};
  button(DeviationDialog::Read)->click();
  EXPECT_EQ(Child<QLabel>(*dialog, "Label2")->text(), "Now Reading !");
  waitForTransfer();
  EXPECT_EQ(asked(), (std::vector<std::string>{
                         "The radio is model 2 (UHF), the data is for model 1 (VHF).\n"
                         "Take the radio's model and its deviation tuning into the data?",
                         "Reading completed!"}));
  // The safe choice is the default, so a stray Enter does not change the document's model.
  EXPECT_EQ(prompter.prompts.front().defaultButton, QMessageBox::No);
  EXPECT_EQ(document.image().byte(settings::kModelCode), '2');
  for (int r = 0x81; r <= 0x8A; ++r) EXPECT_EQ(document.image().row(r), uhf.row(r)) << r;
  // Only the model digit and the tuning rows are taken over; the band code and the other settings
  // in the document stay.
  EXPECT_EQ(document.image().byte(settings::kBandCode), before.byte(settings::kBandCode));
  EXPECT_EQ(document.image().row(0x01), before.row(0x01));
  EXPECT_EQ(cell(0, 0), "400-409");
  EXPECT_EQ(cell(8, 1), "9");
  EXPECT_EQ(spy->count(), 1);
}

// A radio of another model never changes the document behind the user's back: No keeps the
// document as it was, rows and model digit alike; the question comes in the window's language.
TEST_F(DeviationTest, ARadioOfAnotherModelChangesNothingUnlessTheUserSaysSo) {
  RadioImage uhf = DefaultImageForBand(2);
  uhf.setByte(0x8A0, 9);
  radio.radio().setImage(uhf);
  const RadioImage before = document.image();
  open(Language::Chinese);
  prompter.answers = {QMessageBox::No};
  button(DeviationDialog::Read)->click();
  waitForTransfer();
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].text.toStdString(),
            "对讲机的机型为 2 (UHF)，数据适用于机型 1 (VHF)。\n"
            "是否将对讲机的机型及其偏差调整值写入数据？");
  // The whole image is compared, since the rows have already been read when the question is asked
  // and must not have been stored.
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(spy->count(), 0);
  EXPECT_EQ(cell(0, 0), "136-139");
  for (int b = 0; b < 4; ++b) EXPECT_TRUE(button(b)->isEnabled()) << b;
}

TEST_F(DeviationTest, AReadThatFailsHalfWayLeavesTheImageAsItWas) {
  RadioImage uhf = DefaultImageForBand(2);
  radio.radio().setImage(uhf);
  // Row 0x85 lies in the middle of 0x81 to 0x8A, so the read breaks off among the tuning rows and
  // not at the first contact.
  radio.radio().addFault(SimFault{SimFault::Kind::Silence, 0x85, 1});
  const RadioImage before = document.image();
  open();
  prompter.answers = {QMessageBox::Cancel};
  button(DeviationDialog::Read)->click();
  waitForTransfer();
  // The question about the other model is absent: it comes only once every row has arrived, and
  // the document is not written before that.
  EXPECT_EQ(asked(), std::vector<std::string>{"Check Connection. Retry or Cancel?"});
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(cell(0, 0), "136-139");
  EXPECT_EQ(spy->count(), 0);
  EXPECT_FALSE(Child<QLabel>(*dialog, "Label2")->isVisible());
  for (int b = 0; b < 4; ++b) EXPECT_TRUE(button(b)->isEnabled()) << b;
}

// The cause under the retry question is given in the window's language, as in the transfer
// window.
TEST_F(DeviationTest, TheCauseOfAFailureIsInTheWindowsLanguage) {
  RadioImage uhf = DefaultImageForBand(2);
  radio.radio().setImage(uhf);
  radio.radio().addFault(SimFault{SimFault::Kind::Silence, 0x85, 1});
  open(Language::Chinese);
  prompter.answers = {QMessageBox::Cancel};
  button(DeviationDialog::Read)->click();
  waitForTransfer();
  ASSERT_FALSE(prompter.prompts.empty());
  EXPECT_EQ(prompter.prompts.back().text, UiText(TextId::CheckConnectionRetry, Language::Chinese));
  EXPECT_EQ(prompter.prompts.back().detail, "第 0x85 行的读取请求没有应答");
}

// Nothing was edited, so there is no question about applying. The models differ, and the write has
// to stop before the radio's rows change.
TEST_F(DeviationTest, WriteToAnotherModelSaysSoAndEnablesTheButtons) {
  RadioImage uhf = DefaultImageForBand(2);
  radio.radio().setImage(uhf);
  open();
  prompter.answers = {QMessageBox::Ok};
  button(DeviationDialog::Write)->click();
  waitForTransfer();
  EXPECT_EQ(asked(), std::vector<std::string>{"Model type is wrong!"});
  EXPECT_EQ(prompter.prompts.back().title, "Warning");
  EXPECT_EQ(radio.radio().image().row(0x82), uhf.row(0x82));
  EXPECT_FALSE(Child<QLabel>(*dialog, "Label2")->isVisible());
  for (int b = 0; b < 4; ++b) EXPECT_TRUE(button(b)->isEnabled()) << b;
}

// Without tables there is no segment, tone count or cell to edit, so Write and Apply are off. Read
// stays on because it can bring in a model digit that has tables.
TEST_F(DeviationTest, AModelDigitWithoutTablesOffersOnlyRead) {
  document.image().setByte(settings::kModelCode, '7');
  open();
  EXPECT_EQ(cell(0, 0), "");
  EXPECT_EQ(cell(0, 1), "");
  click(0, 1);
  EXPECT_FALSE(editor()->isVisible());
  EXPECT_TRUE(button(DeviationDialog::Read)->isEnabled());
  EXPECT_FALSE(button(DeviationDialog::Write)->isEnabled());
  EXPECT_FALSE(button(DeviationDialog::Apply)->isEnabled());
  EXPECT_FALSE(dqt()->isEnabled());
}

TEST_F(DeviationTest, ChineseTexts) {
  open(Language::Chinese);
  EXPECT_EQ(dialog->windowTitle(), UiText(TextId::QtDqtDeviation, Language::Chinese));
  EXPECT_EQ(Child<QGroupBox>(*dialog, "Frame1")->title(), "QT频偏");
  EXPECT_EQ(Child<QLabel>(*dialog, "Label1")->text(), "DQT 频偏");
  EXPECT_EQ(button(DeviationDialog::Read)->text(), "读取");
  EXPECT_EQ(button(DeviationDialog::Apply)->text(), "应用");
  // The translated texts differ in width from the English ones, so the layout is checked in this
  // language too.
  ExpectNothingClipped(*dialog);
}

}  // namespace
}  // namespace zr518::testing
