// SPDX-License-Identifier: GPL-3.0-or-later
// Read from Radio and Write to Radio through the transfer window against the in-process
// simulated radio, with its faults; the document changes only after a completed read.
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "model/channel_table.h"
#include "shell_fixture.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/transfer_dialog.h"
#include "ui/grid/channel_grid.h"
#include "ui/main/radio_commands.h"

namespace zr518::testing {
namespace {

class TransferTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    start();
    trigger(objname::kPortSimulated);
    LinkTiming fast;
    fast.turnaroundMs = 0;
    fast.replyTimeoutMs = 300;
    fast.paceSimulatedRadio = false;
    window->radioCommands()->setTiming(fast);
    // What the simulated radio holds: three channels and marks in the rows a write never sends.
    RadioImage radio = DefaultImageForBand(0);
    for (int n = 1; n <= 3; ++n) {
      Channel(radio, n).setRxFreq(14500000 + n * 2500);
      SetChannelInUse(radio, n, true);
    }
    for (std::size_t a = 0x810; a < 0x910; ++a) radio.setByte(a, 0x5A);
    for (std::size_t a = 0xFE0; a < 0x1000; ++a) radio.setByte(a, 0x77);
    sim().setImage(radio);
    radioImage = radio;
    // The document differs from the radio and has unsaved changes.
    Channel(document.image(), 7).setRxFreq(14700000);
    SetChannelInUse(document.image(), 7, true);
    window->refreshFromImage();
    ASSERT_TRUE(document.isModified());
  }
  RadioSimulator& sim() { return simulatedRadio.radio(document.image()); }
  QString cell(int channel, int column) const {
    return window->grid()->model()->index(channel - 1, column).data().toString();
  }
  // Answers the confirmation of the transfer with OK, then the given answers.
  void answer(std::initializer_list<QMessageBox::StandardButton> later) {
    prompter.answers = {QMessageBox::Ok};
    prompter.answers.insert(prompter.answers.end(), later.begin(), later.end());
  }
  static TransferDialog* transferWindow() {
    return qobject_cast<TransferDialog*>(QApplication::activeModalWidget());
  }

  RadioImage radioImage;
};

TEST_F(TransferTest, ACompletedReadReplacesTheDocument) {
  answer({QMessageBox::Ok});
  QString label;
  int bar = -1;
  QString title;
  bool gridShowedRadio = false;
  prompter.onAsk = [&](QWidget* parent, const Prompt& prompt) {
    if (prompt.text != "Reading completed!") return;
    label = parent->findChild<QLabel*>(objname::kTransferPercent)->text();
    bar = parent->findChild<QProgressBar*>(objname::kTransferProgress)->value();
    title = parent->windowTitle();
    gridShowedRadio = cell(2, 1) == "145.05000";
  };
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[0].text, "Read data from radio\nDo you wish to continue?");
  EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Question);
  EXPECT_EQ(prompter.prompts[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(prompter.prompts[0].title, "ZR518");
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Information);
  EXPECT_EQ(label, "Completion percentage:  100%");
  EXPECT_EQ(bar, 256);
  EXPECT_EQ(title, "Read data from radio");
  EXPECT_TRUE(gridShowedRadio);

  EXPECT_EQ(document.image(), radioImage);
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(cell(7, 1), "");
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled]");
}

TEST_F(TransferTest, ARadioWithAnOffRasterVfoIsReadUnmodified) {
  Vfo(radioImage).setRxFreq(14500300);  // shown and stored on the 5 kHz step: 145.00500
  sim().setImage(radioImage);
  answer({QMessageBox::Ok});
  trigger(objname::kProgramRead);
  EXPECT_EQ(Vfo(std::as_const(document.image())).rxFreq(), 14500500);
  EXPECT_FALSE(document.isModified());
}

TEST_F(TransferTest, ACancelledOrRefusedReadLeavesTheDocumentAsItWas) {
  const RadioImage before = document.image();
  // Cancel at the confirmation: no transfer at all.
  prompter.answers = {QMessageBox::Cancel};
  trigger(objname::kToolRead);
  EXPECT_EQ(prompter.prompts.size(), 1u);

  // The radio falls silent at row 100; the user cancels the retry question.
  sim().addFault(SimFault{SimFault::Kind::Silence, 100, 1});
  prompter.prompts.clear();
  answer({QMessageBox::Cancel});
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[1].text, "Check Connection. Retry or Cancel?");
  EXPECT_EQ(prompter.prompts[1].title, "Error");
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Critical);
  EXPECT_EQ(prompter.prompts[1].buttons, QMessageBox::Retry | QMessageBox::Cancel);
  EXPECT_EQ(document.image(), before);
  EXPECT_TRUE(document.isModified());  // no snapshot was taken
  EXPECT_EQ(cell(7, 1), "147.00000");
  EXPECT_EQ(cell(2, 1), "");
}

TEST_F(TransferTest, RetryStartsAgainAndCompletes) {
  sim().addFault(SimFault{SimFault::Kind::Garbage, 40, 1});
  QString labelAtQuestion;
  prompter.onAsk = [&](QWidget* parent, const Prompt& prompt) {
    if (prompt.text.startsWith("Check")) {
      labelAtQuestion = parent->findChild<QLabel*>(objname::kTransferPercent)->text();
    }
  };
  answer({QMessageBox::Retry, QMessageBox::Ok});
  trigger(objname::kProgramRead);
  EXPECT_EQ(labelAtQuestion, "Completion percentage:  16%");  // 40 of 256 rows
  EXPECT_EQ(prompter.prompts.back().text, "Reading completed!");
  EXPECT_EQ(document.image(), radioImage);
}

// A damaged row never reaches the document: a passing damage is read again on the spot, and a row
// that stays damaged ends in the retry question with the document as it was.
TEST_F(TransferTest, DamagedRowsAreReadAgainAndNeverReachTheDocument) {
  const RadioImage before = document.image();
  sim().addFault(*ParseSimFault("flip@0x30*3"));  // every attempt the read makes at the row
  answer({QMessageBox::Cancel});
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[1].text, "Check Connection. Retry or Cancel?");
  EXPECT_EQ(document.image(), before);
  EXPECT_TRUE(document.isModified());

  RadioSimulator& radio = sim();
  radio.addFault(*ParseSimFault("wrong-address@0x00*2"));
  radio.addFault(*ParseSimFault("flip@0x80"));
  radio.addFault(*ParseSimFault("bad-checksum@0xFF*0"));
  prompter.prompts.clear();
  answer({QMessageBox::Ok});
  trigger(objname::kProgramRead);
  EXPECT_EQ(prompter.prompts.back().text, "Reading completed!");
  EXPECT_EQ(document.image(), radioImage);
}

TEST_F(TransferTest, ClosingTheTransferWindowCancelsAndEscapeDoesNot) {
  const RadioImage before = document.image();
  LinkTiming slow;
  slow.turnaroundMs = 0;
  slow.replyTimeoutMs = 5000;  // the silence below lasts until the window is closed
  slow.paceSimulatedRadio = false;
  window->radioCommands()->setTiming(slow);
  sim().addFault(SimFault{SimFault::Kind::Silence, 60, 1});
  bool stillOpenAfterEscape = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
    TransferDialog* dialog = transferWindow();
    if (dialog == nullptr ||
        dialog->findChild<QProgressBar*>(objname::kTransferProgress)->value() < 60)
      return;
    poll.stop();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &escape);
    stillOpenAfterEscape = dialog->isVisible();
    dialog->close();
  });
  poll.start();
  answer({});
  trigger(objname::kProgramRead);
  EXPECT_TRUE(stillOpenAfterEscape);
  EXPECT_EQ(prompter.prompts.size(), 1u);  // no retry question, no completion message
  EXPECT_EQ(document.image(), before);
  EXPECT_TRUE(document.isModified());
  // The radio's next conversation is a fresh one.
  sim().setImage(radioImage);
}

TEST_F(TransferTest, AWriteSendsTheImageButNotTheRowsTheRadioKeeps) {
  answer({QMessageBox::Ok});
  QString label;
  prompter.onAsk = [&](QWidget* parent, const Prompt& prompt) {
    if (prompt.text == "Writing completed!") {
      label = parent->findChild<QLabel*>(objname::kTransferPercent)->text();
    }
  };
  trigger(objname::kProgramWrite);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[0].text, "Write data to radio.\nDo you wish to continue?");
  EXPECT_EQ(prompter.prompts[1].text, "Writing completed!");
  EXPECT_EQ(label, "Completion percentage:  100%");
  const RadioImage& radio = sim().image();
  for (std::size_t row = 0; row < kRowCount; ++row) {
    const bool kept = (row >= 0x81 && row <= 0x90) || row >= 0xFE;
    EXPECT_EQ(radio.row(row), kept ? radioImage.row(row) : document.image().row(row))
        << "row " << row;
  }
  // A write changes nothing in the program: the changes are still unsaved.
  EXPECT_TRUE(document.isModified());
}

TEST_F(TransferTest, AWriteToAnotherModelIsRefusedBeforeAnyBlock) {
  document.image().setByte(addr::kModelCode, '2');
  answer({QMessageBox::Ok});
  trigger(objname::kProgramWrite);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[1].text, "Model type is wrong!");
  EXPECT_EQ(prompter.prompts[1].title, "Warning");
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Critical);
  EXPECT_EQ(sim().image(), radioImage);
}

TEST_F(TransferTest, AnIncorrectVfoSettingStopsTheWriteBeforeTheQuestion) {
  struct Case {
    std::size_t address;
    std::uint8_t value;
    const char* name;
  };
  const Case cases[] = {{0x00D, 0x09, "VFO Step"},
                        {0x002, 0xFF, "VFO RX Frequency"},
                        {0x006, 0xFF, "VFO Offset Frequency"},
                        {0x00C, 0xC0, "VFO Duplex"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RadioImage good = document.image();
    document.image().setByte(c.address, c.value);
    prompter.prompts.clear();
    prompter.answers = {QMessageBox::Ok};
    window->writeToRadio();
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].text,
              QStringLiteral("The following setting is incorrect.\n\n\"%1\"").arg(c.name));
    EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Critical);
    EXPECT_EQ(prompter.prompts[0].buttons, QMessageBox::Ok);
    document.image() = good;
  }
  EXPECT_EQ(sim().image(), radioImage);
}

TEST_F(TransferTest, APortThatCannotBeOpenedIsReportedBeforeTheQuestion) {
  prompter.texts.push_back(QStringLiteral("/dev/zr518-no-such-port"));
  trigger(objname::kPortOther);
  prompter.answers = {QMessageBox::Ok};
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_TRUE(prompter.prompts[0].text.startsWith("Cannot Open Communication Port."));
  EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Critical);
  EXPECT_EQ(prompter.prompts[0].title, "ZR518");
}

TEST(TransferPercentage, WholePercentHalvesUp) {
  const struct {
    int value, range;
    const char* text;
  } cases[] = {{0, 256, "0%"},    {1, 256, "0%"},     {32, 256, "13%"},  {128, 256, "50%"},
               {119, 238, "50%"}, {237, 238, "100%"}, {238, 238, "100%"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TransferDialog::percentageText(c.value, c.range, Language::English),
              QStringLiteral("Completion percentage:  ") + QLatin1String(c.text));
  }
}

}  // namespace
}  // namespace zr518::testing
