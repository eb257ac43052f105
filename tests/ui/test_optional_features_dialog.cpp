// SPDX-License-Identifier: GPL-3.0-or-later
// The optional features dialog driven by real keys and clicks, checked on the settings bytes.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "dialog_fixture.h"
#include "ui/dialogs/optional_features_dialog.h"

namespace zr518::testing {
namespace {

// The tests open OptionalFeaturesDialog on the fixture's document, find its widgets by object name
// and compare the image afterwards. Choices stay in the widgets until OK writes them, so stored
// values are prepared before open() and bytes are read after ok(). The lookup helpers search the
// current dialog, so a pointer they returned must not be used after reopen() or another open(). A
// new dialog starts on page 0; the message and pin boxes are worked after page(1).
class OptionalFeaturesTest : public DialogTest {
 protected:
  // Opens the dialog on the image as it is now.
  OptionalFeaturesDialog& open(Language language = Language::English) {
    dialog = std::make_unique<OptionalFeaturesDialog>(document, prompter, language);
    Show(*dialog);
    return *dialog;
  }
  QComboBox* list(const char* name) { return Child<QComboBox>(*dialog, name); }
  QLineEdit* box(const char* name) { return Child<QLineEdit>(*dialog, name); }
  QCheckBox* check(const char* name) { return Child<QCheckBox>(*dialog, name); }
  QString shown(const char* name) { return list(name)->currentText(); }
  // A widget on the page that is not shown cannot take the focus, so this comes before typing into
  // a box there.
  void page(int index) { Child<QTabWidget>(*dialog, "SSTab1")->setCurrentIndex(index); }
  void ok() { Child<QPushButton>(*dialog, "cmdOK")->click(); }
  void cancel() { Child<QPushButton>(*dialog, "cmdCancel")->click(); }
  void reopen() {
    // Without this, open() would build the new dialog while the old one still exists, because the
    // assignment drops the old one last.
    dialog.reset();
    open();
  }
  // A click on the password box's square (its middle may lie beyond its caption).
  void clickPassword() {
    QCheckBox* password = check("chkPassword");
    QTest::mouseClick(password, Qt::LeftButton, Qt::NoModifier, QPoint(6, password->height() / 2));
  }
  // The password switched on by a click and the pin typed into its box.
  void typePin(const char* digits) {
    page(1);
    // A click toggles, so the password must be off beforehand. It also has to come before
    // setFocus: the pin box is disabled until then, and a disabled widget takes no focus.
    clickPassword();
    box("txtPasswordpin")->setFocus();
    QTest::keyClicks(box("txtPasswordpin"), digits);
  }
  std::uint8_t byte(std::size_t address) const { return document.image().byte(address); }

  std::unique_ptr<OptionalFeaturesDialog> dialog;
};

TEST_F(OptionalFeaturesTest, ANewImageShowsTheFactorySettingsAndOkStoresOnlyTheScramblerGroup) {
  const RadioImage before = document.image();
  open();
  EXPECT_EQ(Child<QTabWidget>(*dialog, "SSTab1")->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), list("cboSqLevel"));
  const std::pair<const char*, const char*> lists[] = {
      {"cboSqLevel", "5"},       {"cboTot", "3min "},        {"cboAPO", "Off"},
      {"cboScanModes", "Time"},  {"cboKeyLock", "Key&UPDN"}, {"cboVoxLevel", "4"},
      {"cboVoxDelay", "3S"},     {"CboScramblerG", "7"},     {"cboBattSave", "On"},
      {"cboBeepTone", "On"},     {"cboRogerTone", "Off"},    {"cboLamp", "Auto"},
      {"cboChDis", "Frequency"}, {"cboMsgMode", "MSG"},      {"cboModes", "VFO mode"}};
  // cboModes is checked with the rest although it is not visible, because its value is still
  // loaded.
  for (const auto& [name, text] : lists) EXPECT_EQ(shown(name), text) << name;
  EXPECT_FALSE(check("chkVoxInt")->isChecked());
  EXPECT_TRUE(check("chkRecStop")->isChecked());
  EXPECT_FALSE(check("chkPassword")->isChecked());
  EXPECT_TRUE(box("txtPoweronmsg")->isEnabled());
  EXPECT_EQ(box("txtPoweronmsg")->text(), "");
  EXPECT_FALSE(box("txtPasswordpin")->isEnabled());
  EXPECT_FALSE(list("cboModes")->isVisibleTo(dialog.get()));
  EXPECT_EQ(list("cboKeyLock")->itemText(1), "PTTLock");
  EXPECT_EQ(list("cboAPO")->itemText(15), "15H");

  ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  RadioImage expected = before;
  // The list shows 7 and the byte counts from zero, hence 6. Every other shown default must be
  // written back as the bytes it was read from, or the images differ.
  expected.setByte(0xFF2, 6);
  EXPECT_EQ(document.image(), expected);
  // Address 0xFF2 divided by 16 gives row 0xFF.
  EXPECT_FALSE(document.isModified()) << "row 0xFF takes no part in the modified test";
}

TEST_F(OptionalFeaturesTest, ListsChosenByKeysAreStoredAndShownAgain) {
  open();
  QComboBox* delay = list("cboVoxDelay");
  delay->setFocus();
  // Two steps up from the default 3S lead to 1S, which is stored as 0.
  QTest::keyClick(delay, Qt::Key_Up);
  QTest::keyClick(delay, Qt::Key_Up);
  QTest::keyClick(delay, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), check("chkVoxInt")) << "Enter moves on";
  // The key goes straight to the list, which therefore needs no focus of its own.
  QTest::keyClick(list("cboScanModes"), Qt::Key_Down);
  QTest::keyClick(list("cboScanModes"), Qt::Key_Down);
  ok();
  EXPECT_EQ(byte(0xC96), 0);
  // The scan mode is spread over two bytes: Time sets bit 1 of 0xC91, Seek sets bit 2 of 0xC9A.
  // Choosing one has to clear the other's bit, which is why both are checked in both directions.
  EXPECT_FALSE(document.image().bit(0xC91, 1));
  EXPECT_TRUE(document.image().bit(0xC9A, 2));

  // A fresh dialog reads the image again, so this proves that loading understands what storing
  // wrote.
  reopen();
  EXPECT_EQ(shown("cboVoxDelay"), "1S");
  EXPECT_EQ(shown("cboScanModes"), "Seek");
  QTest::keyClick(list("cboScanModes"), Qt::Key_Up);
  QTest::keyClick(list("cboScanModes"), Qt::Key_Up);
  ok();
  EXPECT_TRUE(document.image().bit(0xC91, 1));
  EXPECT_FALSE(document.image().bit(0xC9A, 2));
  EXPECT_TRUE(document.image().bit(0xC9A, 1)) << "Manual is not ours";
}

TEST_F(OptionalFeaturesTest, StoredValuesOutsideTheListsShowTheirFallbackAndAreWrittenSo) {
  document.image().setByte(0xC90, 12);
  document.image().setByte(0xC93, 9);
  // A two-bit field can hold 0 to 3, and 3 has no entry in the list.
  document.image().setBits(0xC92, 2, 1, 3);
  open();
  EXPECT_EQ(shown("cboSqLevel"), "5");
  EXPECT_EQ(shown("cboTot"), "Off");
  EXPECT_EQ(shown("cboLamp"), "Auto");
  ok();
  // OK stores what is shown rather than what was found: 12 becomes 5, 9 becomes 0 and the lamp's 3
  // becomes 2.
  EXPECT_EQ(byte(0xC90), 5);
  EXPECT_EQ(byte(0xC93), 0);
  EXPECT_EQ(document.image().bits(0xC92, 2, 1), 2);
}

TEST_F(OptionalFeaturesTest, ThePowerOnMessageTakesCapitalsDigitsAndAFewSigns) {
  open();
  page(1);
  QLineEdit* message = box("txtPoweronmsg");
  message->setFocus();
  // The refused signs include the direct neighbours of the accepted ranges in ASCII: / and :
  // around the digits, @ and [ around the capitals, ` before the small letters. Small letters are
  // raised to capitals, and é is dropped.
  TypeText(message, QStringLiteral("h.,/:@[`i é5"));
  EXPECT_EQ(message->text(), "HI 5");
  // The star fills the fifth place. The minus is a sign the box does take, as the paste test
  // shows, so its refusal here is due to the length.
  TypeText(message, QStringLiteral("*-"));
  EXPECT_EQ(message->text(), "HI 5*") << "a sixth character is refused";
  QTest::keyClick(message, Qt::Key_Backspace);
  QTest::keyClick(message, Qt::Key_Backspace);
  // The trailing space must survive, because it becomes an inner one as soon as the 5 is typed.
  EXPECT_EQ(message->text(), "HI ");
  TypeText(message, QStringLiteral("5"));
  ok();
  // The field is five bytes long; the unused place is filled with 0xFF.
  const std::uint8_t stored[] = {'H', 'I', ' ', '5', 0xFF};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(byte(0xCA4 + i), stored[i]) << i;
}

TEST_F(OptionalFeaturesTest, TheMessageModeDecidesWhetherTheMessageCanBeTyped) {
  const char stored[] = "AB";
  document.image().setByte(0xCA4, stored[0]);
  document.image().setByte(0xCA5, stored[1]);
  open();
  page(1);
  QComboBox* mode = list("cboMsgMode");
  QLineEdit* message = box("txtPoweronmsg");
  message->setFocus();
  message->selectAll();
  // Replaces the selected AB in the box while the image still holds AB. The two texts differ from
  // here on, which shows later where the box gets its text.
  TypeText(message, QStringLiteral("XYZ"));
  mode->setFocus();
  // A QComboBox normally jumps to an entry matching a typed letter; this one has to ignore it.
  TypeText(mode, QStringLiteral("o"));
  EXPECT_EQ(mode->currentText(), "MSG") << "a typed letter does not choose";
  QTest::keyClick(mode, Qt::Key_Up);
  EXPECT_EQ(mode->currentText(), "DC");
  EXPECT_FALSE(message->isEnabled());
  // Switching to DC disables the box but leaves the typed text; the image is read again on the way
  // back to MSG, and XYZ is lost.
  EXPECT_EQ(message->text(), "XYZ");
  QTest::keyClick(mode, Qt::Key_Down);
  EXPECT_TRUE(message->isEnabled());
  EXPECT_EQ(message->text(), "AB") << "choosing MSG shows the stored message again";
  // From MSG over DC to the entry stored as 0, so OK is pressed with the message box disabled.
  QTest::keyClick(mode, Qt::Key_Up);
  QTest::keyClick(mode, Qt::Key_Up);
  ok();
  EXPECT_EQ(document.image().bits(0xC92, 5, 4), 0);
  EXPECT_EQ(byte(0xCA4), 'A') << "the message is kept in every mode";
}

TEST_F(OptionalFeaturesTest, APinIsStoredInTypingOrderWithThePasswordOn) {
  open();
  // The x is refused, leaving four digits, so the 9 that follows is one too many.
  typePin("40x71");
  TypeText(box("txtPasswordpin"), QStringLiteral("9"));
  EXPECT_EQ(box("txtPasswordpin")->text(), "4071");
  ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Stored as ASCII characters, the first typed digit at the lowest address.
  const std::uint8_t stored[] = {'4', '0', '7', '1'};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(byte(0xCA0 + i), stored[i]);
  EXPECT_TRUE(document.image().bit(0xC92, 3));

  // Switched off again: the pin is gone from the image.
  reopen();
  page(1);
  EXPECT_EQ(box("txtPasswordpin")->text(), "4071");
  clickPassword();
  EXPECT_FALSE(box("txtPasswordpin")->isEnabled());
  ok();
  // The digits are overwritten as well as the password bit cleared, so the old pin cannot be read
  // from the image.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(byte(0xCA0 + i), 0xFF);
  EXPECT_FALSE(document.image().bit(0xC92, 3));
}

TEST_F(OptionalFeaturesTest, LeavingAShortPinWarnsAndSwitchesThePasswordOff) {
  open();
  typePin("123");
  // Queued before Tab, because losing the focus is what raises the warning.
  prompter.answers = {QMessageBox::Ok};
  QTest::keyClick(box("txtPasswordpin"), Qt::Key_Tab);
  EXPECT_EQ(asked(), std::vector<std::string>{"Password must be 4 digits"});
  EXPECT_EQ(prompter.prompts[0].title, "ZR518");
  EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Warning);
  EXPECT_EQ(box("txtPasswordpin")->text(), "");
  EXPECT_FALSE(box("txtPasswordpin")->isEnabled());
  EXPECT_FALSE(check("chkPassword")->isChecked());
}

TEST_F(OptionalFeaturesTest, OkAndCancelStayOpenOnAShortPin) {
  const RadioImage before = document.image();
  for (const char* button : {"cmdOK", "cmdCancel"}) {
    open();
    typePin("12");
    prompter.answers = {QMessageBox::Ok};
    // Pressed without the pin box losing the focus first (as a shortcut key would).
    Child<QPushButton>(*dialog, button)->click();
    EXPECT_TRUE(dialog->isVisible()) << button;
    // Prompts pile up over the rounds, so the latest one is examined.
    EXPECT_EQ(asked().back(), "Password must be 4 digits") << button;
    // Unlike leaving the box with Tab, a button keeps the dialog open and returns to the pin for
    // correction.
    EXPECT_EQ(QApplication::focusWidget(), box("txtPasswordpin")) << button;
    EXPECT_EQ(document.image(), before) << button;
    dialog.reset();
  }
  // Escape answers like Cancel.
  open();
  typePin("1");
  prompter.answers = {QMessageBox::Ok};
  QTest::keyClick(box("txtPasswordpin"), Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  // One warning each for OK, Cancel and Escape. Destroying a dialog that still holds a short pin
  // must not add another.
  EXPECT_EQ(prompter.prompts.size(), 3u);
}

TEST_F(OptionalFeaturesTest, CancelLeavesEverySettingAsItWas) {
  for (std::size_t i = 0; i < 4; ++i) document.image().setByte(0xCA0 + i, '7');
  document.image().setBit(0xC92, 3, true);
  // Copied after the pin 7777 and its password bit are set, so Cancel is measured against a stored
  // password.
  const RadioImage before = document.image();
  open();
  QTest::keyClick(list("cboSqLevel"), Qt::Key_Down);
  QTest::keyClick(list("CboScramblerG"), Qt::Key_Up);
  page(1);
  // The password is on here, so this click switches it off, a change that would wipe the pin if it
  // were stored.
  clickPassword();
  box("txtPoweronmsg")->setFocus();
  TypeText(box("txtPoweronmsg"), QStringLiteral("NEW"));
  cancel();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(document.image(), before);
}

TEST_F(OptionalFeaturesTest, PastedTextKeepsOnlyWhatTheBoxesTake) {
  open();
  page(1);
  QApplication::clipboard()->setText(QStringLiteral("ab.1中-cdef"));
  QLineEdit* message = box("txtPoweronmsg");
  message->setFocus();
  QTest::keySequence(message, QKeySequence::Paste);
  // Filtering comes before cutting to length: without the point and the Chinese character AB1-CDEF
  // remains, and its first five are kept. Cutting first would leave just AB1.
  EXPECT_EQ(message->text(), "AB1-C");
  // With no digits this just switches the password on and puts the focus in the pin box.
  typePin("");
  QApplication::clipboard()->setText(QStringLiteral("PIN 98-76-54"));
  QTest::keySequence(box("txtPasswordpin"), QKeySequence::Paste);
  // The digits 987654 remain after filtering, and the first four fit.
  EXPECT_EQ(box("txtPasswordpin")->text(), "9876");
}

TEST_F(OptionalFeaturesTest, BothLanguagesShowEveryTextInFull) {
  for (const Language language : {Language::English, Language::Chinese}) {
    open(language);
    for (int p = 0; p < 2; ++p) {
      // Each page is brought to the front before it is measured.
      page(p);
      ExpectNothingClipped(*dialog);
    }
    dialog.reset();
  }
  open(Language::Chinese);
  EXPECT_EQ(dialog->windowTitle(), "可选功能");
  EXPECT_EQ(shown("cboTot"), "3分钟");
  EXPECT_EQ(list("cboKeyLock")->itemText(1), "PTT锁定");
  EXPECT_EQ(shown("cboModes"), "全频信道模式");
}

}  // namespace
}  // namespace zr518::testing
