// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's ways into the channel and VFO dialogs, and what it shows after their OK.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "model/channel_table.h"
#include "shell_fixture.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/channel_edit_dialog.h"
#include "ui/dialogs/vfo_edit_dialog.h"
#include "ui/grid/channel_grid.h"
#include "ui/grid/channel_table_model.h"

namespace zr518::testing {
namespace {

// Drives the edit dialogs through the main window's own buttons and compares the document image,
// the grid cells and the VFO row before and after. The dialogs are modal, so a test can't act on
// one after its click; it hands withDialog a callback that runs while the dialog is open.
// Callbacks type with typeAndLeave and accept with clickOk, and one that returns without accepting
// is the Cancel case. SetUp shows and activates the window first, because keyboard focus needs an
// active window.
class ShellEditDialogsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    start();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Clicks the button and runs act on the dialog it opens, once the dialog is up.
  template <class Dialog>
  void withDialog(const char* button, std::function<void(Dialog&)> act) {
    // The click below returns only when the modal dialog has closed, so the timer must be queued
    // before it and fires inside the dialog's event loop. That also keeps the locals captured by
    // reference alive. An ASSERT in the lambda leaves just the lambda, so seen tells the outer
    // function whether a dialog of the right type came up.
    bool seen = false;
    QTimer::singleShot(0, window.get(), [&] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << "no dialog";
      seen = true;
      QApplication::setActiveWindow(dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      act(*dialog);
      // Rejecting is the Cancel path, and it also ends the modal loop so that the click can
      // return.
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    EXPECT_TRUE(seen);
  }
  static void typeAndLeave(QDialog& dialog, const char* name, const QString& text) {
    auto* box = dialog.findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(box, nullptr) << name;
    box->setFocus();
    QApplication::processEvents();
    // Home, then Shift+End, selects the old text so that the typing replaces it instead of adding
    // to it. Tab then moves the focus on, which makes a QLineEdit report that editing has
    // finished.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
  }
  static void clickOk(QDialog& dialog, const char* name) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
  }
  QString cell(int channel, int column) const {
    return window->grid()->channelModel()->cellText(channel, column);
  }
};

TEST_F(ShellEditDialogsTest, ChannelEditOpensTheCurrentRowAndOkRedrawsIt) {
  // Before any row has been current the dialog edits channel 1.
  withDialog<ChannelEditDialog>(objname::kChannelEditButton,
                                [](ChannelEditDialog& d) { EXPECT_EQ(d.channel(), 1); });

  window->grid()->setCurrentCell(5, 1);
  withDialog<ChannelEditDialog>(objname::kChannelEditButton, [](ChannelEditDialog& d) {
    EXPECT_EQ(d.channel(), 5);
    typeAndLeave(d, objname::kChannelEditReceive, QStringLiteral("146.5"));
    typeAndLeave(d, objname::kChannelEditTransmit, QStringLiteral("146.1"));
    clickOk(d, objname::kChannelEditOk);
  });
  // Frequencies are shown with five decimals whatever was typed: "146.5" becomes "146.50000".
  // Power and scan were not touched in the dialog, so the two checks after these pin what a newly
  // filled channel shows for them.
  EXPECT_EQ(cell(5, kColRx), "146.50000");
  EXPECT_EQ(cell(5, kColTx), "146.10000");
  EXPECT_EQ(cell(5, kColPower), "High");
  EXPECT_EQ(cell(5, kColScan), "no");
  EXPECT_TRUE(document.isModified());
}

TEST_F(ShellEditDialogsTest, ChannelEditStoresTheOpenGridEditFirst) {
  window->grid()->setCurrentCell(3, 1);
  auto* editor = qobject_cast<QLineEdit*>(window->grid()->openCellEditor());
  ASSERT_NE(editor, nullptr);
  // No Enter or Tab follows, so the cell editor is still open with unsaved text when the button is
  // clicked.
  QTest::keyClicks(editor, QStringLiteral("145.5"));
  withDialog<ChannelEditDialog>(objname::kChannelEditButton, [](ChannelEditDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>(QLatin1String(objname::kChannelEditReceive))->text(),
              "145.50000");
  });
  // withDialog rejected the dialog, yet the value stays: it belongs to the grid edit, not to the
  // dialog.
  EXPECT_EQ(cell(3, kColRx), "145.50000");
}

TEST_F(ShellEditDialogsTest, MoreOpensTheVfoDialogAndOkRedrawsTheRow) {
  withDialog<VfoEditDialog>(objname::kVfoMoreButton, [](VfoEditDialog& d) {
    auto* step = d.findChild<QComboBox*>(QLatin1String(objname::kVfoEditStep));
    step->setFocus();
    // Sends one Down per entry still missing to index 3, so a start at index 1 takes two presses
    // and a start at 3 none.
    for (int i = step->currentIndex(); i < 3; ++i) QTest::keyClick(step, Qt::Key_Down);  // 12.5K
    typeAndLeave(d, objname::kVfoEditReceive, QStringLiteral("146.01"));
    typeAndLeave(d, objname::kVfoEditOffset, QStringLiteral("0.6"));
    clickOk(d, objname::kDialogOk);
  });
  // 146.01 MHz is 11680.8 steps of 12.5 kHz, so it lies off the raster; the expected value is step
  // 11681, which is 146.0125.
  EXPECT_EQ(find<QLineEdit>(objname::kVfoReceiveFrequency)->text(), "146.01250");
  EXPECT_EQ(find<QLineEdit>(objname::kVfoOffset)->text(), "0.60000");
  EXPECT_EQ(find<QComboBox>(objname::kVfoStep)->currentText(), "12.5K");
  // The low four bits of this byte hold the step's list index, 3 here; the mask keeps the upper
  // bits out of the comparison.
  EXPECT_EQ(document.image().byte(0x00D) & 0x0F, 3);
}

TEST_F(ShellEditDialogsTest, CancelLeavesTheDocumentUnmodified) {
  withDialog<VfoEditDialog>(objname::kVfoMoreButton, [](VfoEditDialog& d) {
    // The field is left as well as filled, so this also shows that finishing a field writes
    // nothing to the document before OK.
    typeAndLeave(d, objname::kVfoEditReceive, QStringLiteral("150"));
  });
  withDialog<ChannelEditDialog>(objname::kChannelEditButton, [](ChannelEditDialog& d) {
    typeAndLeave(d, objname::kChannelEditReceive, QStringLiteral("150"));
  });
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(cell(1, kColRx), "");
}

// Each dialog's OK is one undo step, named after the dialog; Cancel adds none. Undo and redo show
// every state again in the grid and the VFO row.
TEST_F(ShellEditDialogsTest, EachEditDialogsOkIsOneUndoStepAndCancelNone) {
  // A copy by value, so it keeps the old state while the document changes, and whole images can be
  // compared later.
  const RadioImage before = document.image();
  QAction* undo = window->findChild<QAction*>(objname::kEditUndo);
  ASSERT_NE(undo, nullptr);
  window->grid()->setCurrentCell(5, 1);
  withDialog<ChannelEditDialog>(objname::kChannelEditButton, [](ChannelEditDialog& d) {
    typeAndLeave(d, objname::kChannelEditReceive, QStringLiteral("146.5"));
    clickOk(d, objname::kChannelEditOk);
  });
  const RadioImage afterChannel = document.image();
  // Without a real change here the undo comparisons further down would pass even if undo did
  // nothing.
  ASSERT_NE(afterChannel, before);
  EXPECT_EQ(undo->text(), "&Undo: Channel Edit");

  withDialog<VfoEditDialog>(objname::kVfoMoreButton, [](VfoEditDialog& d) {
    typeAndLeave(d, objname::kVfoEditReceive, QStringLiteral("146.01"));
    clickOk(d, objname::kDialogOk);
  });
  const RadioImage afterVfo = document.image();
  ASSERT_NE(afterVfo, afterChannel);
  EXPECT_EQ(undo->text(), "&Undo: VFO");
  // Taken from the row rather than written as a literal, because the shown frequency depends on
  // the step in force. After the redo the row must show this same text.
  const QString vfoShown = window->findChild<QLineEdit*>(objname::kVfoReceiveFrequency)->text();

  // Typed into, then cancelled: nothing changed, no step.
  withDialog<ChannelEditDialog>(objname::kChannelEditButton, [](ChannelEditDialog& d) {
    typeAndLeave(d, objname::kChannelEditReceive, QStringLiteral("147"));
  });
  EXPECT_EQ(document.image(), afterVfo);
  EXPECT_EQ(undo->text(), "&Undo: VFO");

  // Steps come back in reverse order: the VFO edit first, then the channel edit. With both undone
  // the document must also count as unmodified again.
  window->undo();
  EXPECT_EQ(document.image(), afterChannel);
  EXPECT_EQ(cell(5, kColRx), "146.50000");
  window->undo();
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(cell(5, kColRx), "");
  EXPECT_FALSE(document.isModified());
  window->redo();
  window->redo();
  EXPECT_EQ(document.image(), afterVfo);
  EXPECT_EQ(window->findChild<QLineEdit*>(objname::kVfoReceiveFrequency)->text(), vfoShown);
}

}  // namespace
}  // namespace zr518::testing
