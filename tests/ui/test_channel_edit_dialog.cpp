// SPDX-License-Identifier: GPL-3.0-or-later
// The channel edit dialog, driven by keys and mouse, checked on the image bytes.
#include <QClipboard>
#include <QTextBrowser>

#include "edit_dialog_fixture.h"
#include "ui/common/help_window.h"
#include "ui/dialogs/channel_edit_dialog.h"

namespace zr518::testing {
namespace {

// Exercises frequency checking, name filtering, storing and cancelling in the channel edit dialog.
// A test prepares channels in the document's image, opens a dialog on one of them and types into
// its boxes. Leaving a frequency box triggers the snap or clamp and, outside the band, a warning
// that the scripted prompter answers. OK writes the result to the image, where it is read back as
// raw bytes or through the channel functions. Document and prompter outlive the dialogs of a test,
// so stored channels and recorded messages carry over from one dialog to the next, and an answer
// must be queued before the step that raises its message.
const std::string kOutOfRange = "Frequency is out of range.";

class ChannelDialogTest : public EditDialogTest<ChannelEditDialog> {
 protected:
  void SetUp() override { useBand(0); }  // 136-174 MHz, every channel empty

  // A channel in use as the grid would leave it.
  void makeChannel(int n, Freq rx, Freq tx, bool raster625 = false) {
    // The setters write through to the image, so nothing is stored back at the end. The bytes are
    // zeroed first because an empty channel's record is all 0xFF, and any bit the setters below
    // don't touch would stay set.
    ChannelRecord record = Channel(document.image(), n);
    for (int i = 0; i < 16; ++i) record.setByte(i, 0x00);
    record.setRxFreq(rx);
    // The offset is stored without a sign and the duplex carries the direction: receive 14500000
    // and transmit 14560000 give Plus and 60000, which is 0.6 MHz in units of 10 Hz.
    record.setDuplex(tx == rx ? Duplex::Simplex : (tx > rx ? Duplex::Plus : Duplex::Minus));
    record.setOffsetFreq(tx > rx ? tx - rx : rx - tx);
    record.setTxPower(TxPower::High);
    record.setRaster(raster625 ? kRaster6k25 : kRaster5k);
    record.setDecode(ToneFromIndex(0));
    record.setEncode(ToneFromIndex(0));
    // Use is marked outside the 16-byte record; without this the dialog would open the channel as
    // an empty one.
    SetChannelInUse(document.image(), n, true);
  }
  // Replaces any dialog still held, dropping what was typed there without OK. A failed activation
  // ends only show(), so the test fails but carries on.
  void open(int n, Language language = Language::English) {
    dialog = std::make_unique<ChannelEditDialog>(document, prompter, n, language);
    show();
  }
  void ok() { QTest::mouseClick(find<QPushButton>("Command2"), Qt::LeftButton); }
  // Bytes 0-3 hold the receive frequency and 4-7 the offset, as decimal digits two to a byte with
  // the lowest pair first: 146.5 MHz is 14650000, stored as 00 00 65 14. Bytes 8-9 are decode,
  // 10-11 encode, the top two bits of byte 12 the duplex and the low half of byte 13 the raster.
  std::array<std::uint8_t, 16> record(int n) const { return recordAt(ChannelAddress(n)); }
};

// An entry goes to the nearest step of either raster: 146.0062 lies 1.2 kHz from 146.005 but only
// 0.05 kHz from 146.00625. Outside the band it goes to the nearer limit, with a warning.
TEST_F(ChannelDialogTest, ReceiveEntriesSnapOrClampAndTheTransmitFollowsAnEmptyChannel) {
  struct Case {
    int band;
    const char* typed;
    const char* shown;
    bool warned;
  };
  // clang-format off
  const Case cases[] = {
    {0, "146.01",    "146.01000", false},
    {0, "146.0062",  "146.00625", false},
    {2, "446.01125", "446.01250", false},  // the tie goes to 6.25 kHz
    {0, "180",       "174.00000", true},
    {0, "100",       "136.00000", true},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Loads a fresh image too, so channel 5 is empty again, which is the condition for the
    // transmit box to follow the receive box.
    useBand(c.band);
    open(5);
    if (c.warned) answer(1);
    typeInto("txtRxFreq", QString::fromLatin1(c.typed));
    tabOut();
    EXPECT_EQ(box("txtRxFreq")->text(), QLatin1String(c.shown)) << c.typed;
    EXPECT_EQ(box("TxtTxFreq")->text(), QLatin1String(c.shown)) << c.typed;
    EXPECT_EQ(messages(), c.warned ? std::vector{kOutOfRange} : std::vector<std::string>{})
        << c.typed;
    // The prompter keeps its prompts across dialogs; without clearing them, the case of 100 would
    // also find the warning of 180.
    prompter.prompts.clear();
    prompter.calls.clear();
  }
}

TEST_F(ChannelDialogTest, EmptyChannelOpensDisabledAndItsFirstFrequencyMakesANewChannel) {
  open(5);
  for (const char* name : {"TxtTxFreq", "TxtChName"}) EXPECT_FALSE(box(name)->isEnabled()) << name;
  for (const char* name : {"cboDecode", "cboEncode", "cboTxPower", "cboBankWide", "cboChOption"}) {
    EXPECT_FALSE(list(name)->isEnabled()) << name;
    // Index -1 means that no entry is selected, so an empty channel shows blank lists rather than
    // defaults.
    EXPECT_EQ(list(name)->currentIndex(), -1) << name;
  }
  for (const char* name : {"chkChVox", "chkChBCL", "chkChScan", "chkChTxStop"})
    EXPECT_FALSE(find<QCheckBox>(name)->isEnabled()) << name;
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_TRUE(find<QPushButton>("Command1")->isEnabled());
  EXPECT_TRUE(box("txtRxFreq")->hasFocus());

  // Typed without a click, since the box must already have the focus when the dialog opens.
  QTest::keyClicks(box("txtRxFreq"), QStringLiteral("146.5"));
  QTest::keyClick(box("txtRxFreq"), Qt::Key_Return);  // Enter moves on like Tab
  QApplication::processEvents();
  EXPECT_EQ(box("TxtTxFreq")->text(), "146.50000");
  EXPECT_TRUE(box("TxtTxFreq")->hasFocus());
  EXPECT_EQ(list("cboTxPower")->currentText(), "High");
  EXPECT_EQ(list("cboDecode")->currentText(), "None");
  EXPECT_EQ(list("cboBankWide")->currentText(), "Wide");
  EXPECT_EQ(list("cboChOption")->currentText(), "Off");
  for (const char* name : {"cboDecode", "cboEncode", "cboTxPower", "cboBankWide", "cboChOption"})
    EXPECT_TRUE(list(name)->isEnabled()) << name;
  EXPECT_TRUE(box("TxtChName")->isEnabled());

  // The boxes already show a complete new channel, yet the document must still equal the untouched
  // default image until OK.
  const RadioImage before = document.image();
  EXPECT_TRUE(before == DefaultImageForBand(0)) << "written before OK";
  ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Both tones at None are stored as FF FF, and the zero offset with the top bits of byte 12 clear
  // means simplex.
  EXPECT_EQ(record(5), (std::array<std::uint8_t, 16>{0x00, 0x00, 0x65, 0x14, 0, 0, 0, 0, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}));
  EXPECT_TRUE(IsChannelInUse(document.image(), 5));
  EXPECT_FALSE(IsChannelScanned(document.image(), 5));
  EXPECT_EQ(ChannelRow(document.image(), 5, Language::English),
            (ChannelRowTexts{"146.50000", "146.50000", "None", "None", "High", "no"}));
}

// The transmit entry snaps to the raster of the receive frequency, not to the nearest of both.
// With a 5 kHz receive raster 146.00625 becomes 146.00500, although the same entry would be kept
// in the receive box.
TEST_F(ChannelDialogTest, OkStoresShiftOffsetAndTheReceiveRaster) {
  struct Case {
    const char* what;
    Freq rx;
    bool raster625;
    const char* typedTx;
    const char* shownTx;
    // For the 6.25 kHz case the offset is 14660000 - 14600625 = 59375, padded to 00059375 and
    // stored as 75 93 05 00.
    std::array<std::uint8_t, 4> offset;
    // 0 is simplex, 1 transmits above the receive frequency and 2 below it.
    int duplex;
    int rasterNibble;
  };
  // clang-format off
  const Case cases[] = {
    {"plus 0.6",            14500000, false, "145.6",    "145.60000", {0x00, 0x00, 0x06, 0x00}, 1, 0},
    {"equal is simplex",    14500000, false, "145",      "145.00000", {0x00, 0x00, 0x00, 0x00}, 0, 0},
    {"minus",               14500000, false, "144.4",    "144.40000", {0x00, 0x00, 0x06, 0x00}, 2, 0},
    {"tx on the rx raster", 14600625, true,  "146.602",  "146.60000", {0x75, 0x93, 0x05, 0x00}, 1, 1},
    {"5 kHz rx, 6.25 typed",14600000, false, "146.00625","146.00500", {0x00, 0x05, 0x00, 0x00}, 1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Rewrites the whole record, so shift and offset stored by the previous case are gone.
    makeChannel(3, c.rx, c.rx, c.raster625);
    open(3);
    typeInto("TxtTxFreq", QString::fromLatin1(c.typedTx));
    tabOut();
    EXPECT_EQ(box("TxtTxFreq")->text(), QLatin1String(c.shownTx)) << c.what;
    ok();
    const auto bytes = record(3);
    EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[4], bytes[5], bytes[6], bytes[7]}), c.offset)
        << c.what;
    EXPECT_EQ(bytes[12] >> 6, c.duplex) << c.what;
    EXPECT_EQ(bytes[13] & 0x0F, c.rasterNibble) << c.what;
    EXPECT_EQ(ChannelRow(document.image(), 3, Language::English)[1], c.shownTx) << c.what;
  }
}

TEST_F(ChannelDialogTest, EveryControlLandsInItsBits) {
  useBand(2);
  makeChannel(128, 44601250, 44601250, true);
  open(128);
  EXPECT_EQ(find<QLabel>("lblChNum1")->text(), "Channel 128");
  choose("cboDecode", 51);   // D017N
  choose("cboEncode", 264);  // D754I
  choose("cboTxPower", 1);
  choose("cboBankWide", 1);
  choose("cboChOption", 2);
  // A click toggles, so the expected bits rely on all four boxes starting unticked.
  for (const char* name : {"chkChVox", "chkChBCL", "chkChScan", "chkChTxStop"})
    click(find<QCheckBox>(name));
  typeInto("TxtChName", QStringLiteral("rpt 9"));
  ok();
  // Decode D017N is stored as 01 00 and encode D754I as 02 6A: the first byte tells normal from
  // inverted, the second selects the code.
  EXPECT_EQ(record(128), (std::array<std::uint8_t, 16>{0x50, 0x12, 0x60, 0x44, 0, 0, 0, 0, 0x01,
                                                       0x00, 0x02, 0x6A, 0x09, 0xF1, 0x00, 0x00}));
  EXPECT_TRUE(IsChannelScanned(document.image(), 128));
  EXPECT_EQ(ChannelName(document.image(), 128), "RPT 9");
  // Names take five bytes per channel from 0xA10, so that of channel 128 starts at 0xA10 + 127 * 5
  // = 0xC8B.
  EXPECT_EQ(document.image().byte(0xC8B), 'R');
  EXPECT_EQ(document.image().byte(0xC8F), '9');
  EXPECT_EQ(ChannelRow(document.image(), 128, Language::English),
            (ChannelRowTexts{"446.01250", "446.01250", "D017N", "D754I", "Mid", "yes"}));
}

TEST_F(ChannelDialogTest, NameTakesFiveFilteredCapitals) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // clang-format off
  const Case cases[] = {
    {"ab-1",      "AB-1"},
    {"ab.,/:;-1", "AB-1"},   // refused characters are dropped without a word
    {"abcdefg",   "ABCDE"},  // a sixth character cannot be typed
    {"[x]^_`*+",  "[X]^_"},
  };
  // clang-format on
  makeChannel(1, 14500000, 14500000);
  for (const Case& c : cases) {
    // Reopening without OK brings back the stored empty name. Typing over the previous case's text
    // would fail once that text filled all five places.
    open(1);
    typeInto("TxtChName", QString::fromLatin1(c.typed));
    EXPECT_EQ(box("TxtChName")->text(), QLatin1String(c.shown)) << c.typed;
  }
  // Backspace works; the sixth place is free again.
  QTest::keyClick(box("TxtChName"), Qt::Key_Backspace);
  QTest::keyClicks(box("TxtChName"), QStringLiteral("z"));
  EXPECT_EQ(box("TxtChName")->text(), "[X]^Z");
  ok();
  EXPECT_EQ(ChannelName(document.image(), 1), "[X]^Z");

  // A full name takes no more keys, not even over a selection: it is deleted first. "ab-1" then
  // fills four places and one 0xFF.
  open(1);
  typeInto("TxtChName", QStringLiteral("ab-1"));
  EXPECT_EQ(box("TxtChName")->text(), "[X]^Z");
  // The selection made by typeInto is still there, so one Delete empties the box.
  QTest::keyClick(box("TxtChName"), Qt::Key_Delete);
  QTest::keyClicks(box("TxtChName"), QStringLiteral("ab-1"));
  ok();
  const std::size_t name = 0xA10;
  EXPECT_EQ(
      (std::array<std::uint8_t, 5>{document.image().byte(name), document.image().byte(name + 1),
                                   document.image().byte(name + 2), document.image().byte(name + 3),
                                   document.image().byte(name + 4)}),
      (std::array<std::uint8_t, 5>{'A', 'B', '-', '1', 0xFF}));
}

// Filtering comes before cutting: "club.repeater" loses its point and then keeps five characters.
// Cut first, it would end up as CLUB.
TEST_F(ChannelDialogTest, PastedNameIsFilteredAndCut) {
  makeChannel(2, 14500000, 14500000);
  open(2);
  QApplication::clipboard()->setText(QStringLiteral("club.repeater"));
  QTest::mouseClick(box("TxtChName"), Qt::LeftButton);
  QApplication::processEvents();
  QTest::keyClick(box("TxtChName"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box("TxtChName")->text(), "CLUBR");
  ok();
  EXPECT_EQ(ChannelName(document.image(), 2), "CLUBR");
}

TEST_F(ChannelDialogTest, FrequencyBoxesTakeDigitsAndPointOnly) {
  makeChannel(4, 14500000, 14500000);
  open(4);
  typeInto("txtRxFreq", QStringLiteral("1a4-6,.5 x"));
  EXPECT_EQ(box("txtRxFreq")->text(), "146.5");
  // Backspace is refused in a frequency box while Delete works, so the tests that empty one select
  // the text and press Delete.
  QTest::keyClick(box("txtRxFreq"), Qt::Key_Backspace);
  EXPECT_EQ(box("txtRxFreq")->text(), "146.5");
  QTest::keyClick(box("txtRxFreq"), Qt::Key_Left);
  QTest::keyClick(box("txtRxFreq"), Qt::Key_Delete);
  EXPECT_EQ(box("txtRxFreq")->text(), "146.");
}

TEST_F(ChannelDialogTest, EmptyingAUsedChannel) {
  makeChannel(9, 14500000, 14560000);
  SetChannelScanned(document.image(), 9, true);
  SetChannelName(document.image(), 9, "CLUB");
  open(9);
  EXPECT_EQ(box("TxtChName")->text(), "CLUB");
  EXPECT_TRUE(find<QCheckBox>("chkChScan")->isChecked());
  // Typing an empty text only selects the old one; the Delete that follows removes it.
  typeInto("txtRxFreq", QString());
  QTest::keyClick(box("txtRxFreq"), Qt::Key_Delete);
  EXPECT_EQ(box("txtRxFreq")->text(), "");
  tabOut();
  EXPECT_EQ(box("TxtTxFreq")->text(), "145.60000") << "an empty box is left as it is";
  ok();
  std::array<std::uint8_t, 16> erased;
  erased.fill(0xFF);
  EXPECT_EQ(record(9), erased);
  // Channel 9 is bit 0 of the second byte in two tables of one bit per channel, at 0xCB0 and
  // 0xCC0. A set bit means not in use in one and not scanned in the other, so emptying sets both.
  EXPECT_EQ(document.image().byte(0xCB1) & 0x01, 0x01);
  EXPECT_EQ(document.image().byte(0xCC1) & 0x01, 0x01);
  EXPECT_EQ(ChannelRow(document.image(), 9, Language::English), ChannelRowTexts{});
  // The name box still showed CLUB: OK writes the name from the box, whatever the channel's state.
  EXPECT_EQ(ChannelName(document.image(), 9), "CLUB");

  // Emptied from the name box as well, the name is gone too.
  makeChannel(10, 14500000, 14500000);
  SetChannelName(document.image(), 10, "RPT");
  open(10);
  typeInto("TxtChName", QString());
  QTest::keyClick(box("TxtChName"), Qt::Key_Delete);
  typeInto("txtRxFreq", QString());
  QTest::keyClick(box("txtRxFreq"), Qt::Key_Delete);
  tabOut();
  ok();
  EXPECT_FALSE(IsChannelInUse(document.image(), 10));
  EXPECT_EQ(ChannelName(document.image(), 10), "");
}

// The channel starts with a shift of plus 0.6 MHz, so the zeros below show that OK clears the old
// duplex and offset.
TEST_F(ChannelDialogTest, EmptyTransmitBoxAtOkMeansSimplex) {
  makeChannel(6, 14500000, 14560000);
  open(6);
  typeInto("TxtTxFreq", QString());
  QTest::keyClick(box("TxtTxFreq"), Qt::Key_Delete);
  tabOut();
  ok();
  const auto bytes = record(6);
  EXPECT_EQ(bytes[12] >> 6, 0);
  EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[4], bytes[5], bytes[6], bytes[7]}),
            (std::array<std::uint8_t, 4>{}));
}

// The shortcut is pressed while the receive box still has the focus, so OK itself must run the
// check: 190 is warned about and stored as the upper limit, 174 MHz.
TEST_F(ChannelDialogTest, OkByShortcutChecksTheBoxStillBeingTyped) {
  open(7);
  answer(1);
  QTest::keyClicks(box("txtRxFreq"), QStringLiteral("190"));
  QTest::keyClick(box("txtRxFreq"), Qt::Key_O, Qt::AltModifier);
  // A mnemonic presses its button after a short animation.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog->isVisible(); }));
  EXPECT_EQ(messages(), std::vector{kOutOfRange});
  EXPECT_EQ(Channel(document.image(), 7).rxFreq(), 17400000);
  EXPECT_TRUE(IsChannelInUse(document.image(), 7));
}

TEST_F(ChannelDialogTest, CancelEscapeAndCloseChangeNothing) {
  makeChannel(8, 14500000, 14500000);
  const RadioImage before = document.image();
  for (int way = 0; way < 3; ++way) {
    open(8);
    // Pays for the warning that 180 raises when the transmit box is left.
    answer(1);
    typeInto("TxtTxFreq", QStringLiteral("180"));
    tabOut();
    typeInto("TxtChName", QStringLiteral("gone"));
    choose("cboTxPower", 0);
    typeInto("txtRxFreq", QStringLiteral("999"));  // still in the box: no warning on the way out
    if (way == 0) QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    if (way == 1) QTest::keyClick(box("txtRxFreq"), Qt::Key_Escape);
    if (way == 2) dialog->close();
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << way;
    EXPECT_TRUE(document.image() == before) << way;
    // Prompts are not cleared between the ways, so one warning each gives 1, 2 and 3. A check of
    // the 999 on leaving would add another.
    EXPECT_EQ(messages().size(), static_cast<std::size_t>(way + 1)) << way;
  }
}

TEST_F(ChannelDialogTest, CaptionsInBothLanguagesAndNothingClipped) {
  makeChannel(7, 14500000, 14500000);
  for (const Language language : {Language::English, Language::Chinese}) {
    open(7, language);
    EXPECT_EQ(dialog->windowTitle(), language == Language::English ? QStringLiteral("Channel Edit")
                                                                   : QStringLiteral("信道编辑"));
    EXPECT_EQ(find<QLabel>("lblChNum1")->text(), language == Language::English
                                                     ? QStringLiteral("Channel 7")
                                                     : QStringLiteral("信道 7"));
    EXPECT_EQ(find<QCheckBox>("chkChScan")->text(), language == Language::English
                                                        ? QStringLiteral("Scan Add")
                                                        : QStringLiteral("扫描添加"));
    // None at index 0 and 264 tones after it, which makes D754I at index 264 the last entry.
    EXPECT_EQ(list("cboDecode")->count(), 265);
    EXPECT_EQ(list("cboDecode")->itemText(0),
              language == Language::English ? QStringLiteral("None") : QStringLiteral("无"));
    EXPECT_FALSE(list("cboChBeat")->isVisible());
    expectNothingClipped();
  }
}

TEST_F(ChannelDialogTest, F1OpensTheHelpWindowAtTheDialogsTopic) {
  open(1, Language::Chinese);
  QTest::keyClick(box("txtRxFreq"), Qt::Key_F1);
  HelpWindow* help = FindHelpWindow(dialog.get());
  ASSERT_NE(help, nullptr);
  // Being a child of the dialog, the help window is destroyed along with it.
  EXPECT_EQ(help->parentWidget(), dialog.get());
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->currentTopic(), "manual_zh.html#channel-edit");
  EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("信道编辑")));
}

}  // namespace
}  // namespace zr518::testing
