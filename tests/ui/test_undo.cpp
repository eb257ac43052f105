// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the main window, driven by real keys: every kind of change is one step, the
// views show each restored image, and the document is unmodified exactly at the saved state.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "model/channel_table.h"
#include "shell_fixture.h"
#include "ui/common/object_names.h"
#include "ui/common/window_texts.h"
#include "ui/grid/channel_grid.h"
#include "ui/main/edit_history.h"
#include "ui/main/radio_commands.h"

namespace zr518::testing {
namespace {

// Drives the main window through keys and menu entries and checks undo by comparing whole document
// images, not single fields. Each test makes changes through the helpers, then steps back and
// forth and looks at the image, the modified flag, the grid and the texts of the undo and redo
// entries. Window, document, prompter and simulated radio come from the base fixture and are
// shared by the helpers. Answers and file paths for prompts have to be queued before the action
// that asks for them.
class UndoTest : public ActiveShellTest {
 protected:
  // Reads through the grid's model, so it proves what the view shows rather than what the document
  // holds. Channels count from 1 and model rows from 0: cell(5, 1) reads row 4, column 1.
  QString cell(int channel, int column) const {
    return grid()->model()->index(channel - 1, column).data().toString();
  }
  // Types text into a grid cell and confirms it with Enter.
  void typeIntoCell(int channel, int column, const char* text) {
    grid()->setFocus();
    grid()->setCurrentCell(channel, column);
    auto* editor = qobject_cast<QLineEdit*>(grid()->openCellEditor());
    ASSERT_NE(editor, nullptr);
    // Selecting the old text first makes the typed keys replace it instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(text));
    QTest::keyClick(editor, Qt::Key_Return);
  }
  void undoKey() { press(Qt::Key_Z, Qt::ControlModifier); }
  void redoKey(bool shiftZ = false) {
    if (shiftZ) {
      press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      press(Qt::Key_Y, Qt::ControlModifier);
    }
  }
  // Moves the combo by one entry with a real key. On the last entry Down would change nothing, so
  // Up is used: with 3 entries, index 1 goes Down and index 2 goes Up. Given two or more entries,
  // every call is therefore a change.
  void chooseWithDown(const char* comboName) {
    auto* combo = window->findChild<QComboBox*>(QString::fromLatin1(comboName));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
  }
};

TEST_F(UndoTest, EachKindOfChangeIsOneStepBackAndForth) {
  // What the simulated radio holds for the read at the end.
  RadioImage radio = DefaultImageForBand(0);
  // The frequency is stored as an integer with five implied decimals: 14600000 appears in the grid
  // as 146.00000, which is checked after the last redo.
  Channel(radio, 30).setRxFreq(14600000);
  SetChannelInUse(radio, 30, true);
  simulatedRadio.radio().setImage(radio);
  trigger(objname::kPortSimulated);
  LinkTiming fast;
  fast.turnaroundMs = 0;
  window->radioCommands()->setTiming(fast);

  std::vector<RadioImage> states{document.image()};
  std::vector<QString> names;
  // Call this right after each change. It fails if the image did not change, and it keeps states
  // one longer than names: states[i] is the image before step i, states[i + 1] the one after it.
  auto step = [&](const char* name) {
    EXPECT_NE(document.image(), states.back()) << name;
    states.push_back(document.image());
    names.push_back(QString::fromUtf8(name));
  };
  typeIntoCell(5, 1, "146.5");
  step("Memory Channel");
  EXPECT_EQ(cell(5, 1), "146.50000");
  chooseWithDown(objname::kVfoStep);
  step("VFO");
  chooseWithDown(objname::kManualOption);
  step("Manual");
  grid()->setFocus();
  grid()->setCurrentCell(5, 1);
  QTest::keyClick(grid(), Qt::Key_I, Qt::ControlModifier);  // insert: channel 5 moves to 6
  step("Memory Channel");
  EXPECT_EQ(cell(6, 1), "146.50000");
  prompter.answers = {QMessageBox::No, QMessageBox::Ok, QMessageBox::Ok};
  trigger(objname::kProgramRead);
  step("Read data from radio");
  EXPECT_EQ(document.image(), radio);
  // A read is an undoable step, yet it leaves the document unmodified. Undoing it must therefore
  // set the modified flag again, as the end of this test checks.
  EXPECT_FALSE(document.isModified());
  ASSERT_EQ(window->history()->count(), 5);
  window->activateWindow();  // back from the transfer window
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  // The index is unsigned, so the test and decrement are joined: with five steps the body sees 4
  // down to 0 and then stops.
  for (std::size_t i = names.size(); i-- > 0;) {
    EXPECT_EQ(find(objname::kEditUndo)->text(), QStringLiteral("&Undo: ") + names[i]);
    undoKey();
    EXPECT_EQ(document.image(), states[i]) << "undo of step " << i;
  }
  EXPECT_FALSE(find(objname::kEditUndo)->isEnabled());
  EXPECT_EQ(find(objname::kEditUndo)->text(), "&Undo");
  EXPECT_EQ(cell(5, 1), "");  // the grid shows the restored image
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(find(objname::kEditRedo)->text(), QStringLiteral("Re&do: ") + names[i]);
    // Alternates the two redo shortcuts: steps 0, 2 and 4 use Ctrl+Y, steps 1 and 3 use
    // Ctrl+Shift+Z.
    redoKey(/*shiftZ=*/i % 2 == 1);
    EXPECT_EQ(document.image(), states[i + 1]) << "redo of step " << i;
  }
  EXPECT_FALSE(find(objname::kEditRedo)->isEnabled());
  EXPECT_EQ(cell(30, 1), "146.00000");
  // Undoing the read gives back the edits it replaced: unsaved again.
  undoKey();
  EXPECT_EQ(cell(6, 1), "146.50000");
  EXPECT_TRUE(document.isModified());
}

// The save falls after the first of three edits. The flag must clear whenever the history returns
// to that point, from either side, and be set one step before or after it.
TEST_F(UndoTest, UnmodifiedExactlyAtTheSavedState) {
  QTemporaryDir folder;
  // The title's mark follows the document in both languages.
  const auto expectMarked = [&](bool modified, const char* when) {
    EXPECT_EQ(document.isModified(), modified) << when;
    EXPECT_EQ(window->isWindowModified(), modified) << when;
  };
  expectMarked(false, "a new document");
  typeIntoCell(3, 1, "145");
  expectMarked(true, "an edit");
  const QString path = folder.filePath(QStringLiteral("saved.dat"));
  prompter.files.push_back(path);
  trigger(objname::kFileSave);
  expectMarked(false, "saved");
  EXPECT_EQ(window->statusBar()->currentMessage(), "Saved to " + path);
  window->switchLanguage(Language::Chinese);
  typeIntoCell(3, 1, "147");
  expectMarked(true, "an edit in Chinese");
  typeIntoCell(4, 1, "148");
  // The first undo takes back 148 and the second 147. The language switch between the edits adds
  // no step, or two undos would not reach the saved state.
  undoKey();
  expectMarked(true, "one step back");
  undoKey();
  expectMarked(false, "back at what the file holds");
  window->switchLanguage(Language::English);
  // Qt keeps the [*] placeholder in windowTitle() whether or not the window is modified, so it
  // belongs in the expected text.
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: saved.dat][*]");
  undoKey();  // before the save
  expectMarked(true, "before the save");
  EXPECT_EQ(cell(3, 1), "");
  redoKey();
  expectMarked(false, "redone to the saved state");
  redoKey();
  expectMarked(true, "redone past it");
  // The close question follows the same rule: at the saved state it asks nothing.
  undoKey();
  window->close();
  EXPECT_TRUE(prompter.prompts.empty());
}

// Return is left out for the second edit, so 150 is still only in the editor when undo is
// triggered. The image must go back to 145, not to the empty channel, and redo must be available,
// which shows that 150 was stored as its own step.
TEST_F(UndoTest, AnOpenEditIsStoredBeforeItIsUndoneAndANewEditDropsRedo) {
  typeIntoCell(2, 1, "145");
  const RadioImage afterFirst = document.image();
  grid()->setCurrentCell(2, 1);
  auto* editor = qobject_cast<QLineEdit*>(grid()->openCellEditor());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "150");
  trigger(objname::kEditUndo);  // the menu entry: the open edit is a step, and it is undone
  EXPECT_EQ(document.image(), afterFirst);
  EXPECT_TRUE(find(objname::kEditRedo)->isEnabled());
  typeIntoCell(7, 1, "146");
  EXPECT_FALSE(find(objname::kEditRedo)->isEnabled());
}

// Repeated changes of the same combo must not merge: 120 key presses give 120 steps, and as many
// undos lead back to the start image.
TEST_F(UndoTest, KeepsAtLeastAHundredStepsAndForgetsThemForAnotherDocument) {
  const RadioImage start = document.image();
  constexpr int kSteps = 120;
  for (int i = 0; i < kSteps; ++i) chooseWithDown(objname::kManualOption);
  EXPECT_EQ(window->history()->count(), kSteps);
  for (int i = 0; i < kSteps; ++i) undoKey();
  EXPECT_EQ(document.image(), start);
  EXPECT_FALSE(document.isModified());

  // Leaves one step done and 119 to redo, so the new document has history in both directions to
  // clear.
  redoKey();
  prompter.answers = {QMessageBox::Ok};  // "All data will be cleared."
  trigger(objname::kFileNew);
  EXPECT_EQ(window->history()->count(), 0);
  EXPECT_FALSE(find(objname::kEditUndo)->isEnabled());
}

TEST_F(UndoTest, ADialogsOkIsOneStep) {
  const RadioImage before = document.image();
  // The timer is set before the dialog opens because the trigger does not return while the modal
  // dialog runs; the callback fires inside the dialog's own event loop.
  QTimer::singleShot(50, window.get(), [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* text = dialog->findChild<QLineEdit*>(objname::kEmbeddedMessageText);
    ASSERT_NE(text, nullptr);
    text->selectAll();
    QTest::keyClicks(text, "HELLO");
    QTest::mouseClick(dialog->findChild<QPushButton*>(objname::kDialogOk), Qt::LeftButton);
  });
  trigger(objname::kEditEmbeddedMessage);
  ASSERT_NE(document.image(), before);
  EXPECT_EQ(find(objname::kEditUndo)->text(), "&Undo: Embedded Message");
  // Five typed letters and OK count as one step, so a single undo restores the earlier image.
  trigger(objname::kEditUndo);
  EXPECT_EQ(document.image(), before);
  EXPECT_FALSE(document.isModified());
}

// The step is made in English but its name is shown in the current language, so the entry texts
// must be rebuilt on each switch. With nothing to redo, that entry has no colon or step name.
TEST_F(UndoTest, TextsInBothLanguages) {
  typeIntoCell(2, 1, "145");
  window->switchLanguage(Language::Chinese);
  EXPECT_EQ(find(objname::kEditUndo)->text(),
            QStringLiteral("撤销(&U)：") + UiText(TextId::MemoryChannel, Language::Chinese));
  EXPECT_EQ(find(objname::kEditRedo)->text(), QStringLiteral("重做(&D)"));
  window->switchLanguage(Language::English);
  EXPECT_EQ(find(objname::kEditUndo)->text(), "&Undo: Memory Channel");
}

}  // namespace
}  // namespace zr518::testing
