// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialogs opened from the main window's menus: each one modal over the window, and
// the band change with what the window does around it (views, caption, unsaved work).
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "model/channel_table.h"
#include "shell_fixture.h"
#include "storage/data_file.h"
#include "ui/main/vfo_row.h"

namespace zr518::testing {
namespace {

// Opens the settings dialogs through their menu entries, works them with keys and clicks, then
// checks the document, the caption, the VFO row and the saved file. SetUp() starts the window, so
// each test begins with it running on the fixture's document. runDialog() queues the work on the
// dialog before it triggers the entry, because the trigger does not return until the modal dialog
// has closed. Message boxes and file dialogs are answered by the prompter, so its answers must be
// in place before runDialog() is called.
class SettingsShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    start();
  }
  // Triggers the menu entry and, once its dialog is up, lets act() work on it; returns the
  // dialog's object name.
  std::string runDialog(const char* entry, const std::function<void(QDialog&)>& act) {
    std::string seen;
    // The zero timer fires in the next event loop to run, which is the dialog's own inside
    // trigger(). Queued after trigger() it would come too late: the dialog would still be waiting
    // for input.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // With no modal dialog up, seen stays empty and a caller that compares the name fails.
      if (dialog == nullptr) return;
      seen = dialog->objectName().toStdString();
      EXPECT_EQ(dialog->parentWidget(), window.get());
      act(*dialog);
      // Ends the dialog's loop when act() left it open, so that trigger() can return. A dialog
      // already closed by its own button is left alone.
      if (dialog->isVisible()) dialog->reject();
    });
    trigger(entry);
    return seen;
  }
  static void press(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }
};

TEST_F(SettingsShellTest, EveryEditMenuEntryOpensItsDialog) {
  const std::pair<const char*, const char*> entries[] = {{"mnuEdit_OptFeatures", "frmOptFeatures"},
                                                         {"mnuEdit_ANI", "frmRadio"},
                                                         {"mnuEdit_EmbMsg", "frmEmbMsg"},
                                                         {"mnuModel_Info", "frmModelInfo"}};
  for (const auto& [entry, dialog] : entries) {
    EXPECT_TRUE(find(entry)->isEnabled()) << entry;
    EXPECT_EQ(runDialog(entry, [](QDialog&) {}), dialog) << entry;
  }
  EXPECT_EQ(find("mnuModel_Info")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
}

TEST_F(SettingsShellTest, TheEmbeddedMessageIsStoredThroughTheMenu) {
  runDialog("mnuEdit_EmbMsg", [](QDialog& dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtMsg"), "Club 7");
    press(dialog, "cmdOK");
  });
  // The six characters of "Club 7" fill 0xD10 to 0xD15; the byte after the text must read 0xFF.
  EXPECT_EQ(document.image().byte(0xD10), 'C');
  EXPECT_EQ(document.image().byte(0xD15), '7');
  EXPECT_EQ(document.image().byte(0xD16), 0xFF);
  EXPECT_TRUE(document.isModified());
}

TEST_F(SettingsShellTest, CancelInTheModelDialogStillMakesTheDocumentUntitled) {
  QTemporaryDir dir;
  const QString path = dir.filePath("club.dat");
  ASSERT_TRUE(SaveDataFile(path.toStdString(), DefaultImageForBand(0)).ok());
  ASSERT_TRUE(window->openFile(path));
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: club.dat][*]");
  // A copy taken before the dialog: Cancel may drop the file name from the caption but must not
  // alter a byte.
  const RadioImage before = document.image();
  runDialog("mnuModel_Info", [](QDialog& dialog) { press(dialog, "cmdCancel"); });
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled][*]");
}

TEST_F(SettingsShellTest, ABandChangeRedrawsTheWindowForTheNewBand) {
  prompter.answers = {QMessageBox::Ok};
  runDialog("mnuModel_Info", [](QDialog& dialog) {
    auto* list = dialog.findChild<QComboBox*>("cboModelType");
    list->setFocus();
    // Two steps down from 136-174 MHz select 400-470 MHz, the band the caption must name
    // afterwards.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    press(dialog, "cmdOK");
  });
  EXPECT_EQ(window->windowTitle(), "ZR518 [400-470 MHz] [File Name: Untitled][*]");
  EXPECT_EQ(window->vfoRow()->findChild<QLineEdit*>("txtVfoFreq_0")->text(), "400.00000");
  EXPECT_EQ(document.image().byte(0x810), 130);
  EXPECT_FALSE(document.isModified());
}

TEST_F(SettingsShellTest, UnsavedWorkIsOfferedForSavingBeforeABandChange) {
  QTemporaryDir dir;
  const QString path = dir.filePath("before.dat");
  // Frequencies count in steps of 10 Hz, so 14500000 is 145.00000 MHz.
  Channel(document.image(), 1).setRxFreq(14500000);
  SetChannelInUse(document.image(), 1, true);
  ASSERT_TRUE(document.isModified());
  // The change confirmed, then Yes to saving first: the work lands in a file of its own.
  prompter.answers = {QMessageBox::Ok, QMessageBox::Yes};
  prompter.files = {path};
  runDialog("mnuModel_Info", [](QDialog& dialog) {
    auto* list = dialog.findChild<QComboBox*>("cboModelType");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    press(dialog, "cmdOK");
  });
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"ask:The Data will be changed!",
                                                      "ask:File hasn't been saved, save it now?",
                                                      "save:Untitled.dat"}));
  // The file must hold the work as it was before the change, while the document below has already
  // lost channel 1.
  const LoadOutcome saved = LoadDataFile(path.toStdString());
  ASSERT_EQ(saved.kind, LoadOutcome::Kind::Loaded);
  EXPECT_TRUE(IsChannelInUse(*saved.image, 1));
  EXPECT_EQ(document.image().byte(0xD07), 1);
  EXPECT_FALSE(IsChannelInUse(document.image(), 1));
  EXPECT_FALSE(document.isModified());

  // No to saving: the change is made and the document stays modified, so Exit still asks.
  Channel(document.image(), 2).setRxFreq(36000000);
  SetChannelInUse(document.image(), 2, true);
  prompter.calls.clear();
  prompter.answers = {QMessageBox::Ok, QMessageBox::No};
  // OK with the list untouched still asks both questions, and channel 2 survives because the band
  // stays the same.
  runDialog("mnuModel_Info", [](QDialog& dialog) { press(dialog, "cmdOK"); });
  EXPECT_EQ(prompter.calls.size(), 2u);
  EXPECT_TRUE(IsChannelInUse(document.image(), 2));
  EXPECT_TRUE(document.isModified());
  // Cancel answers the question about unsaved work, so close() is refused.
  prompter.answers = {QMessageBox::Cancel};
  EXPECT_FALSE(window->close());
}

}  // namespace
}  // namespace zr518::testing
