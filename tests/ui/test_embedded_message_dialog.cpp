// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded message dialog: typing, pasting and the 16 bytes at 0xD10..0xD1F.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "dialog_fixture.h"
#include "ui/dialogs/embedded_message_dialog.h"

namespace zr518::testing {
namespace {

// Drives the embedded message dialog through its widgets and checks what lands in the document's
// 16 message bytes. A test may seed those bytes, then opens the dialog, types or pastes into the
// text box, and leaves by OK, Cancel or Escape. The outcome is read back from the document image,
// so the box's text and the stored bytes are checked separately.
class EmbeddedMessageTest : public DialogTest {
 protected:
  // Each call replaces the previous dialog, so a box pointer from an earlier call dangles and must
  // be taken again from the return value.
  QLineEdit* open(Language language = Language::English) {
    dialog = std::make_unique<EmbeddedMessageDialog>(document, prompter, language);
    Show(*dialog);
    return Child<QLineEdit>(*dialog, "txtMsg");
  }
  // Writes upward from 0xD10 with no upper check; more than 16 values would run past the message.
  // Bytes not given keep their value.
  void store(std::initializer_list<std::uint8_t> bytes) {
    std::size_t a = 0xD10;
    for (const std::uint8_t b : bytes) document.image().setByte(a++, b);
  }
  std::string stored() const {
    std::string bytes;
    for (std::size_t a = 0xD10; a <= 0xD1F; ++a)
      bytes.push_back(static_cast<char>(document.image().byte(a)));
    return bytes;
  }
  void ok() { Child<QPushButton>(*dialog, "cmdOK")->click(); }

  std::unique_ptr<EmbeddedMessageDialog> dialog;
};

TEST_F(EmbeddedMessageTest, UnsetBytesAreSkippedAndOkPacksTheText) {
  store({0x41, 0x42, 0xFF, 0x43});
  QLineEdit* box = open();
  EXPECT_EQ(dialog->windowTitle(), "Embedded Message");
  EXPECT_EQ(box->text(), "ABC");
  EXPECT_EQ(box->selectedText(), "ABC");
  EXPECT_EQ(QApplication::focusWidget(), box);
  ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The gap closes: 0x43 moves from the fourth byte to the third, and 3 characters plus 13 bytes
  // of 0xFF fill the 16.
  EXPECT_EQ(stored(), "ABC" + std::string(13, '\xFF'));
}

TEST_F(EmbeddedMessageTest, AnEmptyMessageStaysUnset) {
  QLineEdit* box = open();
  EXPECT_EQ(box->text(), "");
  const RadioImage before = document.image();
  ok();
  EXPECT_EQ(document.image(), before);
}

TEST_F(EmbeddedMessageTest, ASeventeenthCharacterIsRefusedUnlessItReplacesASelection) {
  QLineEdit* box = open();
  TypeText(box, QStringLiteral("0123456789ABCDEFG"));
  EXPECT_EQ(box->text(), "0123456789ABCDEF");
  // Selects "34"; replacing two characters with one takes the full 16 down to 15, and Backspace
  // then leaves 14, hence two 0xFF at the end.
  box->setSelection(3, 2);
  TypeText(box, QStringLiteral("x"));
  EXPECT_EQ(box->text(), "012x56789ABCDEF");
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "01256789ABCDEF");
  ok();
  EXPECT_EQ(stored(), "01256789ABCDEF\xFF\xFF");
}

TEST_F(EmbeddedMessageTest, CharactersWithoutASingleByteCodeAreRefused) {
  QLineEdit* box = open();
  TypeText(box, QStringLiteral("Té中€ß"));
  EXPECT_EQ(box->text(), "Téß");
  ok();
  EXPECT_EQ(stored(), "T\xE9\xDF" + std::string(13, '\xFF'));
}

TEST_F(EmbeddedMessageTest, TheCharacterCodedFFIsStoredAsAnUnsetByte) {
  QLineEdit* box = open();
  TypeText(box, QStringLiteral("AÿB"));
  ok();
  // The literal is split because a hex escape takes every hex digit that follows, so "\xFFB" would
  // be read as one character.
  EXPECT_EQ(stored().substr(0, 3),
            "A\xFF"
            "B");
  box = open();
  EXPECT_EQ(box->text(), "AB");
}

TEST_F(EmbeddedMessageTest, APasteKeepsTheCharactersThatFitUpToSixteen) {
  QLineEdit* box = open();
  TypeText(box, QStringLiteral("Hi "));
  QApplication::clipboard()->setText(QStringLiteral("Grüße\n中文 from a long line"));
  QTest::keySequence(box, QKeySequence::Paste);
  // "Hi " leaves room for 13: "Grüße" takes 5 and " from a " 8, while the line break and the
  // Chinese characters are dropped without using any room.
  EXPECT_EQ(box->text(), "Hi Grüße from a ");
  // A selection is replaced; a clipboard without usable text leaves it.
  box->setSelection(0, 2);
  QApplication::clipboard()->setText(QStringLiteral("中文"));
  QTest::keySequence(box, QKeySequence::Paste);
  EXPECT_EQ(box->text(), "Hi Grüße from a ");
  QApplication::clipboard()->setText(QStringLiteral("Yo!"));
  QTest::keySequence(box, QKeySequence::Paste);
  // Replacing "Hi" frees two places in a full box, so "Yo" goes in and "!" is cut.
  EXPECT_EQ(box->text(), "Yo Grüße from a ");
  // The mouse pastes nothing: no edit menu, no middle button.
  QTest::mouseClick(box, Qt::RightButton);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  QTest::mouseClick(box, Qt::MiddleButton);
  EXPECT_EQ(box->text(), "Yo Grüße from a ");
}

TEST_F(EmbeddedMessageTest, CancelAndEscapeLeaveTheMessageAsItWas) {
  store({'O', 'L', 'D'});
  // Taken before the first open, so the final comparison covers both the Cancel and the Escape
  // round.
  const RadioImage before = document.image();
  QLineEdit* box = open();
  TypeText(box, QStringLiteral("NEW"));
  Child<QPushButton>(*dialog, "cmdCancel")->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  box = open();
  TypeText(box, QStringLiteral("NEW"));
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(document.image(), before);
}

TEST_F(EmbeddedMessageTest, BothLanguagesShowEveryTextInFull) {
  for (const Language language : {Language::English, Language::Chinese}) {
    open(language);
    ExpectNothingClipped(*dialog);
  }
  // The loop ends on Chinese, so that dialog is the one still open here.
  EXPECT_EQ(dialog->windowTitle(), "嵌入信息");
  EXPECT_EQ(Child<QPushButton>(*dialog, "cmdOK")->text(), "确定(&O)");
}

}  // namespace
}  // namespace zr518::testing
