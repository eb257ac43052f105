// SPDX-License-Identifier: GPL-3.0-or-later
// Read from Radio and Write to Radio through the transfer window against the in-process
// simulated radio, with its faults; the document changes only after a completed read.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "link/link_engine.h"
#include "model/channel_table.h"
#include "model/settings_record.h"
#include "shell_fixture.h"
#include "storage/data_file.h"
#include "ui/common/object_names.h"
#include "ui/common/window_texts.h"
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
  RadioSimulator& sim() { return simulatedRadio.radio(); }
  QString cell(int channel, int column) const {
    return window->grid()->model()->index(channel - 1, column).data().toString();
  }
  // Answers the confirmation of the transfer with OK, then the given answers.
  void answer(std::initializer_list<QMessageBox::StandardButton> later) {
    prompter.answers = {QMessageBox::Ok};
    prompter.answers.insert(prompter.answers.end(), later.begin(), later.end());
  }
  // A read first asks about the unsaved changes: No drops them, then as answer().
  void answerRead(std::initializer_list<QMessageBox::StandardButton> later) {
    answer(later);
    prompter.answers.push_front(QMessageBox::No);
  }
  static TransferDialog* transferWindow() {
    return qobject_cast<TransferDialog*>(QApplication::activeModalWidget());
  }

  RadioImage radioImage;
};

TEST_F(TransferTest, ACompletedReadReplacesTheDocument) {
  answerRead({QMessageBox::Ok});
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
  ASSERT_EQ(prompter.prompts.size(), 3u);
  EXPECT_EQ(prompter.prompts[0].text, "File hasn't been saved, save it now?");
  EXPECT_EQ(prompter.prompts[1].text, "Read data from radio\nDo you wish to continue?");
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Question);
  EXPECT_EQ(prompter.prompts[1].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(prompter.prompts[1].title, "ZR518");
  EXPECT_EQ(prompter.prompts[2].icon, QMessageBox::Information);
  EXPECT_EQ(label, "Completion percentage:  100%");
  EXPECT_EQ(bar, 256);
  EXPECT_EQ(title, "Read data from radio");
  EXPECT_TRUE(gridShowedRadio);

  EXPECT_EQ(document.image(), radioImage);
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(cell(7, 1), "");
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled][*]");
}

// A read of a document kept in a file: with the classic keys it keeps the file's name and says
// that saving replaces the file; with the standard ones it is a new, unsaved document. Undoing it
// gives back the file's document, unmodified, in both.
TEST_F(TransferTest, AReadIsOneStepThatUndoesIntoTheFileAsItWas) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("club.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), document.image()));
  document.setCurrentFileName(file.toStdString());
  document.takeSnapshot();
  window->refreshFromImage();
  const RadioImage kept = document.image();
  for (const InputScheme scheme : {InputScheme::Classic, InputScheme::Standard}) {
    const bool standard = scheme == InputScheme::Standard;
    SCOPED_TRACE(standard ? "standard" : "classic");
    window->setInputScheme(scheme);
    answer({QMessageBox::Ok});
    trigger(objname::kProgramRead);
    EXPECT_EQ(document.image(), radioImage);
    EXPECT_EQ(document.isModified(), standard);
    EXPECT_EQ(document.isUntitled(), standard);
    EXPECT_EQ(window->windowTitle(), standard ? "ZR518 [136-174 MHz] [File Name: Untitled][*]"
                                              : "ZR518 [136-174 MHz] [File Name: club.dat][*]");
    EXPECT_EQ(window->isWindowModified(), standard);
    EXPECT_EQ(
        find<QLabel>(objname::kStatusRadioState)->text(),
        standard ? QString() : QStringLiteral("Read from the radio: saving replaces ") + file);
    trigger(objname::kEditUndo);
    EXPECT_EQ(document.image(), kept);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.currentFileName(), file.toStdString());
    trigger(objname::kEditRedo);
    EXPECT_EQ(document.image(), radioImage);
    EXPECT_EQ(document.isModified(), standard);
    trigger(objname::kEditUndo);
    prompter.prompts.clear();
  }
}

TEST_F(TransferTest, TheGridHasTheFocusAfterEveryTransferAndDialog) {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* channelEdit = find<QPushButton>(objname::kChannelEditButton);
  const auto focusElsewhere = [&] {
    channelEdit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), channelEdit);
  };
  const auto expectBackInTheGrid = [&](const char* after) {
    QApplication::processEvents();
    EXPECT_TRUE(window->isActiveWindow()) << after;
    EXPECT_EQ(QApplication::focusWidget(), window->grid()) << after;
  };
  // The status bar says what happened, and where.
  EXPECT_EQ(find<QLabel>(objname::kStatusPort)->text(), "Port: Simulated radio");
  focusElsewhere();
  answerRead({QMessageBox::Ok});
  trigger(objname::kProgramRead);
  expectBackInTheGrid("a read");
  EXPECT_EQ(window->statusBar()->currentMessage(), "Read 3 channels from the radio");

  focusElsewhere();
  answer({QMessageBox::Ok});
  trigger(objname::kProgramWrite);
  expectBackInTheGrid("a write");
  EXPECT_EQ(window->statusBar()->currentMessage(), "Written to the radio");
  window->switchLanguage(Language::Chinese);
  EXPECT_EQ(find<QLabel>(objname::kStatusPort)->text(), "端口：模拟对讲机");

  // A dialog opened by its button and closed with Escape.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::mouseClick(channelEdit, Qt::LeftButton);
  expectBackInTheGrid("the channel dialog");
}

TEST_F(TransferTest, AReadWithUnsavedChangesAsksToSaveThemFirst) {
  QTemporaryDir folder;
  const QString saved = folder.filePath(QStringLiteral("edits.dat"));
  const RadioImage edited = document.image();
  using B = QMessageBox::StandardButton;
  struct Case {
    const char* name;
    std::vector<B> answers;      // the save question first
    std::vector<QString> files;  // answers of the save dialog
    bool reads;
  };
  // clang-format off
  const Case cases[] = {
      {"Cancel stops before the port opens", {B::Cancel},                 {},      false},
      {"a cancelled save dialog stops too",  {B::Yes},                    {""},    false},
      {"No drops the edits and reads",       {B::No, B::Ok, B::Ok},       {},      true},
      {"Yes saves, then reads",              {B::Yes, B::Ok, B::Ok},      {saved}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document.image() = edited;
    document.setCurrentFileName(std::string(kUntitled));
    window->refreshFromImage();
    ASSERT_TRUE(document.isModified());
    const std::size_t bytesBefore = sim().received().size();
    prompter.prompts.clear();
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    prompter.files.assign(c.files.begin(), c.files.end());
    trigger(objname::kProgramRead);
    ASSERT_FALSE(prompter.prompts.empty());
    EXPECT_EQ(prompter.prompts[0].text, "File hasn't been saved, save it now?");
    EXPECT_EQ(prompter.prompts[0].buttons,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Warning);
    EXPECT_EQ(document.image() == radioImage, c.reads);
    if (!c.reads) {
      EXPECT_EQ(document.image(), edited);
      EXPECT_EQ(prompter.prompts.size(), 1u);  // not even the read's own question
      EXPECT_EQ(sim().received().size(), bytesBefore);
    }
    EXPECT_EQ(QFile::exists(saved), !c.files.empty() && !c.files[0].isEmpty());
    if (QFile::exists(saved)) {
      const LoadOutcome file = LoadDataFile(saved.toStdString());
      ASSERT_TRUE(file.loaded());
      EXPECT_EQ(*file.image, edited);
    }
  }
  // Nothing unsaved: no question before the read's own.
  prompter.prompts.clear();
  prompter.answers = {QMessageBox::Ok, QMessageBox::Ok};
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[0].text, "Read data from radio\nDo you wish to continue?");
}

TEST_F(TransferTest, ARadioWithAnOffRasterVfoIsReadUnmodified) {
  Vfo(radioImage).setRxFreq(14500300);  // shown and stored on the 5 kHz step: 145.00500
  sim().setImage(radioImage);
  answerRead({QMessageBox::Ok});
  trigger(objname::kProgramRead);
  EXPECT_EQ(Vfo(std::as_const(document.image())).rxFreq(), 14500500);
  EXPECT_FALSE(document.isModified());
}

TEST_F(TransferTest, ACancelledOrRefusedReadLeavesTheDocumentAsItWas) {
  const RadioImage before = document.image();
  // Cancel at the confirmation: no transfer at all.
  prompter.answers = {QMessageBox::No, QMessageBox::Cancel};
  trigger(objname::kToolRead);
  EXPECT_EQ(prompter.prompts.size(), 2u);

  // The radio falls silent at row 100; the user cancels the retry question, which says why.
  sim().addFault(SimFault{SimFault::Kind::Silence, 100, 1});
  prompter.prompts.clear();
  answerRead({QMessageBox::Cancel});
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 3u);
  EXPECT_EQ(prompter.prompts[2].text, "Check Connection. Retry or Cancel?");
  EXPECT_EQ(prompter.prompts[2].title, "Error");
  EXPECT_EQ(prompter.prompts[2].icon, QMessageBox::Critical);
  EXPECT_EQ(prompter.prompts[2].buttons, QMessageBox::Retry | QMessageBox::Cancel);
  EXPECT_EQ(prompter.prompts[2].detail, "no reply to the read request of row 0x64");
  EXPECT_EQ(document.image(), before);
  EXPECT_TRUE(document.isModified());  // no snapshot was taken
  EXPECT_EQ(cell(7, 1), "147.00000");
  EXPECT_EQ(cell(2, 1), "");
}

// The cause under the retry question speaks the window's language: a time-out and a row that
// stays damaged, in Chinese, with the rows and bytes it quotes.
TEST_F(TransferTest, TheCauseIsGivenInTheWindowsLanguage) {
  window->switchLanguage(Language::Chinese);
  sim().addFault(SimFault{SimFault::Kind::Silence, 100, 1});
  answerRead({QMessageBox::Cancel});
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 3u);
  EXPECT_EQ(prompter.prompts[2].text, UiText(TextId::CheckConnectionRetry, Language::Chinese));
  EXPECT_EQ(prompter.prompts[2].detail, "第 0x64 行的读取请求没有应答");

  sim().addFault(*ParseSimFault("flip@0x30*3"));
  prompter.prompts.clear();
  answerRead({QMessageBox::Cancel});
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 3u);
  EXPECT_TRUE(
      prompter.prompts[2].detail.startsWith("第 0x30 行校验失败 3 次，最后一次：校验和为 0x"))
      << prompter.prompts[2].detail.toStdString();
}

TEST_F(TransferTest, RetryStartsAgainAndCompletes) {
  sim().addFault(SimFault{SimFault::Kind::Garbage, 40, 1});
  QString labelAtQuestion;
  prompter.onAsk = [&](QWidget* parent, const Prompt& prompt) {
    if (prompt.text.startsWith("Check")) {
      labelAtQuestion = parent->findChild<QLabel*>(objname::kTransferPercent)->text();
    }
  };
  answerRead({QMessageBox::Retry, QMessageBox::Ok});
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
  answerRead({QMessageBox::Cancel});
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 3u);
  EXPECT_EQ(prompter.prompts[2].text, "Check Connection. Retry or Cancel?");
  EXPECT_EQ(document.image(), before);
  EXPECT_TRUE(document.isModified());

  RadioSimulator& radio = sim();
  radio.addFault(*ParseSimFault("wrong-address@0x00*2"));
  radio.addFault(*ParseSimFault("flip@0x80"));
  radio.addFault(*ParseSimFault("bad-checksum@0xFF*2"));
  prompter.prompts.clear();
  answerRead({QMessageBox::Ok});
  trigger(objname::kProgramRead);
  EXPECT_EQ(prompter.prompts.back().text, "Reading completed!");
  EXPECT_EQ(document.image(), radioImage);
}

// The Cancel button, Escape and the close box all end a transfer half way; the document and its
// file stay as they were, and nothing more is asked.
TEST_F(TransferTest, CancelInTheMiddleLeavesDocumentAndFileUntouched) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("kept.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), DefaultImageForBand(0)));
  document.setCurrentFileName(file.toStdString());
  const RadioImage before = document.image();
  enum class Way { Button, Escape, CloseBox };
  struct Case {
    const char* name;
    Way way;
    const char* command;
  };
  const Case cases[] = {
      {"Cancel button during a read", Way::Button, objname::kProgramRead},
      {"Escape during a read", Way::Escape, objname::kProgramRead},
      {"close box during a read", Way::CloseBox, objname::kProgramRead},
      {"Cancel button during a write", Way::Button, objname::kProgramWrite},
      {"Escape during a write", Way::Escape, objname::kProgramWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool reading = std::string_view(c.command) == objname::kProgramRead;
    LinkTiming slow;
    slow.turnaroundMs = 0;
    // The silence below lasts until the read is cancelled; a write waits for the block in
    // flight (its reply or its time-out) before it ends, so that its count of rows is exact.
    slow.replyTimeoutMs = reading ? 5000 : 300;
    window->radioCommands()->setTiming(slow);
    // Rows about the cancelled block hold what the document does not.
    const std::vector<int> rows = LinkEngine::Rows(Conversation::CloneWrite);
    RadioImage held = radioImage;
    for (const int row : {rows[59], rows[61]}) {
      for (std::size_t a = 0; a < kRowSize; ++a)
        held.setByte(static_cast<std::size_t>(row) * kRowSize + a, 0x11);
    }
    sim().setImage(held);
    sim().addFault(SimFault{SimFault::Kind::Silence, 60, 1});
    bool cancelled = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
      TransferDialog* dialog = transferWindow();
      if (dialog == nullptr ||
          dialog->findChild<QProgressBar*>(objname::kTransferProgress)->value() < 60)
        return;
      poll.stop();
      switch (c.way) {
        case Way::Button:
          QTest::mouseClick(dialog->findChild<QPushButton*>(objname::kTransferCancel),
                            Qt::LeftButton);
          break;
        case Way::Escape:
          QTest::keyClick(dialog, Qt::Key_Escape);
          break;
        case Way::CloseBox:
          dialog->close();
          break;
      }
      cancelled = !reading || !dialog->isVisible();
    });
    poll.start();
    prompter.prompts.clear();
    if (reading) {
      answerRead({});
    } else {
      answer({QMessageBox::Ok});  // what the radio holds
    }
    trigger(c.command);
    EXPECT_TRUE(cancelled);
    // The questions before the transfer only: no retry question, no completion message; a write
    // then says what the radio holds.
    ASSERT_EQ(prompter.prompts.size(), 2u);
    if (!reading) {
      EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Warning);
      EXPECT_EQ(prompter.prompts[1].text,
                "The write did not complete: the radio is half-written: 60 of 238 rows.\n"
                "Write it again before unplugging it.");
      EXPECT_EQ(find<QLabel>(objname::kStatusRadioState)->text(),
                "Radio: the radio is half-written: 60 of 238 rows");
      // The radio holds the 60 rows acknowledged before the silence, and nothing after them.
      EXPECT_EQ(sim().image().row(rows[59]), document.image().row(rows[59]));
      EXPECT_EQ(sim().image().row(rows[61]), held.row(rows[61]));
    }
    EXPECT_EQ(document.image(), before);
    EXPECT_TRUE(document.isModified());
    const LoadOutcome kept = LoadDataFile(file.toStdString());
    ASSERT_TRUE(kept.loaded());
    EXPECT_EQ(*kept.image, DefaultImageForBand(0));
  }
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
  document.image().setByte(settings::kModelCode, '2');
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
    trigger(objname::kProgramWrite);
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
  prompter.answers = {QMessageBox::No, QMessageBox::Ok};
  trigger(objname::kProgramRead);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_TRUE(prompter.prompts[1].text.startsWith("Cannot Open Communication Port."));
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Critical);
  EXPECT_EQ(prompter.prompts[1].title, "ZR518");
}

// Back-up before and verify after a write, switched on in the Program menu.
class BackUpVerifyTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    window->radioCommands()->setBackUpFolder(backUps.path());
  }
  std::vector<std::uint8_t> blockWrites() {
    std::vector<std::uint8_t> out;
    for (std::uint8_t b : sim().received()) {
      if (b == 'W') out.push_back(b);
    }
    return out;
  }
  QTemporaryDir backUps;
};

TEST_F(BackUpVerifyTest, TheRadioIsKeptBeforeAndCheckedAfterTheWrite) {
  // Back-ups of earlier writes: the oldest go once there are more than 20.
  for (int day = 1; day <= 21; ++day) {
    QFile old(backUps.filePath(QStringLiteral("ZR518-backup-2020-01-%1_120000-ZR5301.dat")
                                   .arg(day, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  }
  trigger(objname::kProgramBackUp);
  trigger(objname::kProgramVerify);
  EXPECT_TRUE(find(objname::kProgramBackUp)->isChecked());
  answer({QMessageBox::Ok});
  QStringList captions;
  prompter.onAsk = [&](QWidget*, const Prompt& prompt) { captions << prompt.text; };
  trigger(objname::kProgramWrite);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[1].text, "Writing completed and verified!");
  EXPECT_EQ(window->statusBar()->currentMessage(), "Written to the radio and verified");
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Information);

  const QString backUp = window->radioCommands()->lastBackUp();
  EXPECT_TRUE(backUp.startsWith(backUps.path() + QStringLiteral("/ZR518-backup-")));
  EXPECT_TRUE(backUp.endsWith(QStringLiteral(".dat")));
  const LoadOutcome kept = LoadDataFile(backUp.toStdString());
  ASSERT_TRUE(kept.loaded());
  EXPECT_EQ(*kept.image, radioImage);  // what the radio held before the write
  const QStringList files = QDir(backUps.path()).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(files.size(), 20);
  EXPECT_FALSE(files.contains(QStringLiteral("ZR518-backup-2020-01-01_120000-ZR5301.dat")));
  EXPECT_FALSE(files.contains(QStringLiteral("ZR518-backup-2020-01-02_120000-ZR5301.dat")));
  EXPECT_EQ(sim().image().row(7), document.image().row(7));
}

TEST_F(BackUpVerifyTest, TheBackUpOpenAsTheDocumentIsNeverPruned) {
  QStringList old;
  for (int day = 1; day <= 21; ++day) {
    old << backUps.filePath(QStringLiteral("ZR518-backup-2020-01-%1_120000-ZR5301.dat")
                                .arg(day, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(SaveDataFile(QFile::encodeName(old.back()).toStdString(), document.image()));
  }
  // The oldest, opened under another name of it: through a link to the folder (on Windows, where
  // QFile::link makes a shortcut, through a detour of the path).
#ifdef Q_OS_WIN
  ASSERT_TRUE(QDir(backUps.path()).mkdir(QStringLiteral("sub")));
  const QString folder = backUps.filePath(QStringLiteral("sub/.."));
#else
  const QString folder = backUps.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(backUps.path(), folder));
#endif
  document.setCurrentFileName(
      QFile::encodeName(folder + QStringLiteral("/") + QFileInfo(old[0]).fileName()).toStdString());
  trigger(objname::kProgramBackUp);
  answer({QMessageBox::Ok});
  trigger(objname::kProgramWrite);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[1].text, "Writing completed!");
  EXPECT_TRUE(QFile::exists(old[0]));   // open: kept
  EXPECT_FALSE(QFile::exists(old[1]));  // the oldest of the others went
  EXPECT_TRUE(QFile::exists(old[2]));
}

TEST_F(BackUpVerifyTest, AFailedBackUpReadWritesNothing) {
  trigger(objname::kProgramBackUp);
  sim().addFault(SimFault{SimFault::Kind::Silence, std::nullopt, 1});
  answer({QMessageBox::Cancel, QMessageBox::Ok});  // the retry question, then the message
  trigger(objname::kProgramWrite);
  ASSERT_EQ(prompter.prompts.size(), 3u);
  EXPECT_EQ(prompter.prompts[1].detail, "no reply to the handshake");
  EXPECT_EQ(prompter.prompts[2].text,
            "The radio could not be read for the back-up; nothing was written.");
  EXPECT_EQ(prompter.prompts[2].icon, QMessageBox::Critical);
  EXPECT_TRUE(blockWrites().empty());
  EXPECT_EQ(sim().image(), radioImage);
  EXPECT_TRUE(QDir(backUps.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(BackUpVerifyTest, VerifyCatchesABlockTheRadioDidNotStore) {
  trigger(objname::kProgramVerify);
  sim().addFault(SimFault{SimFault::Kind::Forget, 0x07, 1});  // channel 7: the radio differs
  answer({QMessageBox::Ok});
  trigger(objname::kProgramWrite);
  ASSERT_EQ(prompter.prompts.size(), 2u);  // no "Writing completed!" before the check
  EXPECT_EQ(prompter.prompts[1].text,
            "Verification failed: the radio holds other data than was written in rows 0x07.");
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Critical);
}

TEST_F(BackUpVerifyTest, TheChoicesAreRememberedAndShownInBothLanguages) {
  EXPECT_FALSE(find(objname::kProgramBackUp)->isChecked());
  EXPECT_FALSE(find(objname::kProgramVerify)->isChecked());
  trigger(objname::kProgramVerify);
  prompter.answers = {QMessageBox::No};  // the close question about the unsaved changes
  window->close();
  EXPECT_EQ(StoredSetting("BackUpBeforeWrite").toInt(), 0);
  EXPECT_EQ(StoredSetting("VerifyAfterWrite").toInt(), 1);
  window.reset();
  start();
  EXPECT_FALSE(find(objname::kProgramBackUp)->isChecked());
  EXPECT_TRUE(find(objname::kProgramVerify)->isChecked());
  EXPECT_TRUE(window->linkSettings().verifyAfterWrite());
  EXPECT_EQ(find(objname::kProgramBackUp)->text(), "&Back up the Radio before Writing");
  window->switchLanguage(Language::Chinese);
  EXPECT_EQ(find(objname::kProgramVerify)->text(), QStringLiteral("写入后校验(&V)"));
}

TEST(TransferTimeLeft, ThePaceSoFarGivesTheRest) {
  const struct {
    int value, range;
    qint64 elapsedMs;
    const char* text;
  } cases[] = {{0, 256, 500, ""},
               {64, 256, 5000, "Time left: 0:15"},
               {128, 256, 60000, "Time left: 1:00"},
               {255, 256, 25500, "Time left: 0:01"},
               {256, 256, 25600, "Time left: 0:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TransferDialog::timeLeftText(c.value, c.range, c.elapsedMs, Language::English),
              QLatin1String(c.text));
  }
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
