// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO edit dialog, driven by keys and mouse, checked on the image bytes.
#include "edit_dialog_fixture.h"
#include "ui/dialogs/vfo_edit_dialog.h"

namespace zr518::testing {
namespace {

const std::string kOutOfRange = "Frequency is out of range.";
const std::string kOffsetOutOfRange = "offset is out of range";

// Fixture for the dialog tests. Each test prepares the record in the document's image, then calls
// open(), because the dialog fills its boxes from the image at that moment. Frequencies are whole
// numbers of 10 Hz, so 14600500 stands for 146.00500 MHz.
class VfoDialogTest : public EditDialogTest<VfoEditDialog> {
 protected:
  void SetUp() override { useBand(0); }  // 136-174 MHz: MaxOffset 37.99500

  // Replaces any dialog from an earlier call, so a test can open several in a row. The document
  // and the prompter's log carry over from one dialog to the next.
  void open(Language language = Language::English) {
    dialog = std::make_unique<VfoEditDialog>(document, prompter, language);
    show();
  }
  // Writes the step straight into the record, without the dialog. Call it before open() for the
  // dialog to start with that step.
  void setStep(int step) { Vfo(document.image()).setStep(step); }
  void ok() { QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton); }
  std::array<std::uint8_t, 16> vfo() const { return recordAt(0x000); }
};

// Each case is typed into a fresh dialog and checked on leaving the box. Clamping comes before
// rounding: 175 becomes 173.99500, which on the 6.25 kHz raster is 27839.2 steps and rounds to
// 27839, or 173.99375. Text that is no number counts as 0, which is below the band for a receive
// frequency but a valid offset.
TEST_F(VfoDialogTest, ReceiveAndOffsetSnapToTheStepsRasterOrClampWithTheirWarning) {
  struct Case {
    int step;
    const char* box;
    const char* typed;
    const char* shown;
    const char* warning;  // nullptr: none
  };
  // clang-format off
  const Case cases[] = {
    {3, "VfoRxFreq", "146.01", "146.01250", nullptr},  // 12.5K
    {2, "VfoRxFreq", "146.01", "146.01000", nullptr},  // 10K
    {4, "VfoRxFreq", "175",    "173.99500", "Frequency is out of range."},
    {1, "VfoRxFreq", "175",    "173.99375", "Frequency is out of range."},
    {0, "VfoRxFreq", "130",    "136.00000", "Frequency is out of range."},
    {0, "VfoRxFreq", "abc",    "136.00000", "Frequency is out of range."},
    {0, "VfoOffSet", "40",     "37.99500",  "offset is out of range"},
    {1, "VfoOffSet", "40",     "37.99375",  "offset is out of range"},
    {0, "VfoOffSet", "0.6",    "0.60000",   nullptr},
    {7, "VfoOffSet", "10",     "10.00000",  nullptr},
    {0, "VfoOffSet", "-5",     "0.00000",   nullptr},  // a sign is no number: 0
    {0, "VfoOffSet", "x",      "0.00000",   nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    setStep(c.step);
    open();
    // The prompter outlives the dialogs, so messages from the case before would otherwise be
    // counted here.
    prompter.prompts.clear();
    // The answer has to be ready before tabOut(), since leaving the box is what raises the
    // warning.
    if (c.warning) answer(1);
    typeInto(c.box, QString::fromLatin1(c.typed));
    tabOut();
    EXPECT_EQ(box(c.box)->text(), QLatin1String(c.shown)) << c.box << " " << c.typed;
    EXPECT_EQ(messages(),
              c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
        << c.box << " " << c.typed;
    EXPECT_EQ(prompter.prompts.empty() ? QString() : prompter.prompts[0].title,
              c.warning ? QStringLiteral("ZR518") : QString());
  }
}

TEST_F(VfoDialogTest, ChoosingAStepSnapsBothBoxesAtOnce) {
  setStep(0);
  Vfo(document.image()).setRxFreq(14600500);
  Vfo(document.image()).setOffsetFreq(60500);
  open();
  EXPECT_EQ(box("VfoRxFreq")->text(), "146.00500");
  choose("VfoStep", 1);  // 6.25K
  EXPECT_EQ(box("VfoRxFreq")->text(), "146.00625");
  EXPECT_EQ(box("VfoOffSet")->text(), "0.60625");
  // The 10K step rounds to 5 kHz, not 10: 146.00625 is 29201.25 steps of 5 kHz and falls to
  // 146.00500, which is no multiple of 10 kHz.
  choose("VfoStep", 2);  // 10K: back on 5 kHz
  EXPECT_EQ(box("VfoRxFreq")->text(), "146.00500");
  EXPECT_EQ(box("VfoOffSet")->text(), "0.60500");
  EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(VfoDialogTest, StepChangeWarnsAgainForAClampedReceiveFrequency) {
  setStep(0);
  open();
  answer(1);
  typeInto("VfoRxFreq", QStringLiteral("200"));
  tabOut();
  EXPECT_EQ(box("VfoRxFreq")->text(), "173.99500");
  // 173.99500 lies inside the band, so the new step only rounds it.
  choose("VfoStep", 5);  // 37.5K
  EXPECT_EQ(box("VfoRxFreq")->text(), "173.99375");
  // The single message comes from typing 200. The step change adds none.
  EXPECT_EQ(messages(), std::vector{kOutOfRange});
}

// OK writes the whole record, not just the edited fields. Bits without a control are cleared, so a
// new control needs its bits added to the expected bytes.
TEST_F(VfoDialogTest, OkRewritesAllSixteenBytes) {
  // A filler that differs from the expected bytes shows up any byte OK leaves alone, such as the
  // last two, which must become 0.
  for (std::size_t a = 0; a < 16; ++a) document.image().setByte(a, 0xAB);
  Vfo(document.image()).setRxFreq(14500000);
  Vfo(document.image()).setOffsetFreq(0);
  Vfo(document.image()).setByte(12, 0x20);  // only the bits the dialog does not edit
  Vfo(document.image()).setByte(13, 0x10);
  open();
  typeInto("VfoRxFreq", QStringLiteral("146.01"));
  typeInto("VfoOffSet", QStringLiteral("0.6"));
  choose("VfoDeCode", 1);    // 67.0
  choose("VfoEncode", 158);  // D017I
  // Chosen after the typing, so the receive frequency is rounded again by the step change. The
  // offset of 0.60000 is exactly 96 steps of 6.25 kHz and stays.
  choose("VfoStep", 3);      // 12.5K: 146.01 -> 146.01250
  choose("VfoDuplex", 2);
  choose("VfoTxPower", 1);
  choose("VfoBankWide", 1);
  choose("VfoOption", 1);
  click(find<QCheckBox>("ChkVfoVox"));
  ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Frequencies are BCD with the lowest digits first: 14601250 gives 50 12 60 14. The tones follow
  // as two bytes each. In 0x85, 0x80 is duplex 2 and the 5 holds option 1 and power 1. In 0x63,
  // the 6 is VOX with the bandwidth choice and the 3 is the step. The 0x20 and 0x10 set above are
  // gone.
  EXPECT_EQ(vfo(), (std::array<std::uint8_t, 16>{0x50, 0x12, 0x60, 0x14, 0x00, 0x00, 0x06, 0x00,
                                                 0x00, 0x00, 0x02, 0x00, 0x85, 0x63, 0x00, 0x00}));
}

TEST_F(VfoDialogTest, OkStoresNoFrequencyOutsideTheBand) {
  // The record holds a frequency no band has (an unset field reads as 0): OK brings it in.
  for (std::size_t a = 0; a < 4; ++a) document.image().setByte(a, 0xFF);
  open();
  // Opening shows the value as read, without clamping or warning. The range check waits for OK.
  EXPECT_EQ(box("VfoRxFreq")->text(), "0.00000");
  answer(1);
  ok();
  EXPECT_EQ(messages(), std::vector{kOutOfRange});
  EXPECT_EQ(Vfo(document.image()).rxFreq(), 13600000);

  // An emptied receive box keeps the frequency the dialog opened with.
  open();
  typeInto("VfoRxFreq", QString());
  // An empty string gives typeInto nothing to type, so a key press clears the box.
  QTest::keyClick(box("VfoRxFreq"), Qt::Key_Delete);
  tabOut();
  EXPECT_EQ(box("VfoRxFreq")->text(), "");
  ok();
  EXPECT_EQ(Vfo(document.image()).rxFreq(), 13600000);
  // The log still holds the message from the first dialog, so a count of 1 means the empty box
  // raised none.
  EXPECT_EQ(messages().size(), 1u);
}

TEST_F(VfoDialogTest, OpensWithTheRecordIncludingWhatTheRowDoesNotShow) {
  // The record is a view on the image, not a copy of the bytes: what is set through it is what the
  // dialog reads on opening.
  ChannelRecord record = Vfo(document.image());
  record.setRxFreq(15001250);
  record.setOffsetFreq(500000);
  record.setDecode(ToneFromIndex(12));
  record.setEncode(ToneFromIndex(60));
  // The top two bits are the duplex, here 1 for plus. The low four bits are all set, giving 3 for
  // both option and power, and the lists must still show an entry for these.
  record.setByte(12, 0x4F);  // plus, option 3 (shows Off), power 3 (shows High)
  record.setByte(13, 0xE5);  // BCL, VOX, narrow, step 37.5K
  open();
  EXPECT_EQ(box("VfoRxFreq")->text(), "150.01250");
  EXPECT_EQ(box("VfoOffSet")->text(), "5.00000");
  EXPECT_EQ(list("VfoDeCode")->currentIndex(), 12);
  EXPECT_EQ(list("VfoEncode")->currentIndex(), 60);
  EXPECT_EQ(list("VfoStep")->currentText(), "37.5K");
  EXPECT_EQ(list("VfoDuplex")->currentText(), "Plus");
  EXPECT_EQ(list("VfoTxPower")->currentText(), "High");
  EXPECT_EQ(list("VfoOption")->currentText(), "Off");
  EXPECT_EQ(list("VfoBankWide")->currentText(), "Narrow");
  EXPECT_TRUE(find<QCheckBox>("ChkVfoVox")->isChecked());
  EXPECT_TRUE(find<QCheckBox>("ChkVfoBcl")->isChecked());
  EXPECT_TRUE(box("VfoRxFreq")->hasFocus());
}

// Three ways out, each with changed lists, a clamped offset and an unchecked receive frequency
// pending. The image is compared as a whole, so a write to any other record would fail too.
TEST_F(VfoDialogTest, CancelEscapeAndCloseChangeNothing) {
  const RadioImage before = document.image();
  for (int way = 0; way < 3; ++way) {
    open();
    choose("VfoStep", 3);
    choose("VfoTxPower", 0);
    answer(1);
    typeInto("VfoOffSet", QStringLiteral("99"));
    tabOut();
    typeInto("VfoRxFreq", QStringLiteral("999"));  // still in the box: no warning on the way out
    if (way == 0) QTest::mouseClick(find<QPushButton>("cmdCancel"), Qt::LeftButton);
    if (way == 1) QTest::keyClick(box("VfoRxFreq"), Qt::Key_Escape);
    if (way == 2) dialog->close();
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << way;
    EXPECT_TRUE(document.image() == before) << way;
    // The log is never cleared in the loop. Each round may add only the warning for the offset of
    // 99, so the count is way + 1.
    EXPECT_EQ(messages().size(), static_cast<std::size_t>(way + 1)) << way;
  }
}

// Return in a dialog normally presses the default button. Here it must only move the focus,
// starting from the receive box, which has the focus after opening.
TEST_F(VfoDialogTest, EnterMovesOnInEveryControl) {
  open();
  QWidget* expected[] = {box("VfoOffSet"),
                         list("VfoDeCode"),
                         list("VfoEncode"),
                         list("VfoStep"),
                         find<QCheckBox>("ChkVfoVox"),
                         list("VfoDuplex")};
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets pending focus events run before the focus is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  EXPECT_TRUE(dialog->isVisible()) << "Enter pressed OK";
}

// Text widths differ between the languages, so the clipping check runs for both.
TEST_F(VfoDialogTest, CaptionsInBothLanguagesAndNothingClipped) {
  for (const Language language : {Language::English, Language::Chinese}) {
    open(language);
    EXPECT_EQ(dialog->windowTitle(), language == Language::English
                                         ? QStringLiteral("VFO Edit")
                                         : QStringLiteral("全频信道编辑"));
    EXPECT_EQ(list("VfoDuplex")->itemText(2),
              language == Language::English ? QStringLiteral("Minus") : QStringLiteral("减"));
    // The step names are the same in both languages.
    EXPECT_EQ(list("VfoStep")->itemText(1), "6.25K");
    EXPECT_FALSE(list("VfoBeatShift")->isVisible());
    expectNothingClipped();
  }
}

}  // namespace
}  // namespace zr518::testing
