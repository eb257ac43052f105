// SPDX-License-Identifier: GPL-3.0-or-later
// The Fleet Write window against in-process simulated radios: a job with one failing radio, its
// rows and report, the document left as it was; a message template refused before anything is
// sent; Cancel and closing in the middle of a job; the port list following the system's ports
// while the window is open, a ticked port gone marked; the table's columns wide enough; the
// entry of the Program menu.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "dialog_fixture.h"
#include "edit/embedded_message.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "sim/simulated_port_names.h"
#include "sim/simulated_radios.h"
#include "ui/common/object_names.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/fleet_dialog.h"
#include "ui/main/radio_commands.h"

namespace zr518::testing {
namespace {

LinkTiming FastTiming() {
  LinkTiming timing;
  timing.turnaroundMs = 0;
  timing.replyTimeoutMs = 300;
  return timing;
}

class FleetDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    // The document has an unsaved edit: the job must leave both its bytes and its mark alone.
    Channel(document.image(), 3).setRxFreq(14612500);
    SetChannelInUse(document.image(), 3, true);
    ASSERT_TRUE(document.isModified());
    RadioImage held = DefaultImageForBand(0);
    WriteEmbeddedMessage(held, "OLD");
    for (int n = 1; n <= 3; ++n) radio(n).setImage(held);
  }

  RadioSimulator& radio(int n) { return sims.radio(SimulatedPortName(n)); }

  std::unique_ptr<FleetDialog> open(Language language = Language::English) {
    auto dialog = std::make_unique<FleetDialog>(document, prompter, sims.transports(), language);
    dialog->setTiming(FastTiming());
    // Its jobs are waited for with their own deadline (runJob), not the two seconds a forgotten
    // dialog is given.
    dialog->setProperty("testDriven", true);
    return dialog;
  }
  static void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
  }
  // Clicks the button; a check box on its box, as its text may end well before the widget does.
  static void click(const QDialog& dialog, const char* name) {
    auto* button = Child<QAbstractButton>(dialog, name);
    const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
    QTest::mouseClick(button, Qt::LeftButton, {},
                      box ? QPoint(5, button->height() / 2) : button->rect().center());
  }
  // Clicks Start and waits for the job to end.
  static bool runJob(FleetDialog& dialog) {
    QSignalSpy finished(&dialog, &FleetDialog::jobFinished);
    click(dialog, objname::kFleetStart);
    return !finished.isEmpty() || finished.wait(20000);
  }
  static QString cell(const FleetDialog& dialog, int row, int column) {
    return Child<QTableWidget>(dialog, objname::kFleetTable)->item(row, column)->text();
  }

  SimulatedRadios sims{SimulatedLine{.paced = false, .bandFrom = &document.image()}};
};

// The system's ports as the test plugs and unplugs cables; the window asks every 10 ms.
class FleetPortsTest : public FleetDialogTest {
 protected:
  std::unique_ptr<FleetDialog> openFollowing(Language language = Language::English) {
    auto dialog = open(language);
    dialog->setPortSource(
        [this] {
          ++asked;
          return system;
        },
        10);
    return dialog;
  }
  static void plug(QList<SystemPort>& into, std::initializer_list<const char*> names) {
    into.clear();
    for (const char* name : names) {
      const QString location = QStringLiteral("/dev/") + QLatin1String(name);
      into.append({location, QLatin1String(name) + QStringLiteral("  (USB UART)")});
    }
  }
  // The list as port names, a checked one marked "*".
  static QStringList listed(const FleetDialog& dialog) {
    QStringList names;
    const auto* list = Child<QListWidget>(dialog, objname::kFleetPorts);
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      names << item->data(Qt::UserRole).toString() +
                   (item->checkState() == Qt::Checked ? QStringLiteral("*") : QString());
    }
    return names;
  }
  static bool becomes(const FleetDialog& dialog, const QStringList& expected) {
    return QTest::qWaitFor([&] { return listed(dialog) == expected; }, 2000);
  }

  QList<SystemPort> system;
  int asked = 0;
};

TEST_F(FleetPortsTest, CablesPluggedAndPulledWhileOpenComeAndGoAndTheDealersChoicesStay) {
  plug(system, {"ttyUSB0", "ttyUSB3"});
  const auto dialog = openFollowing();
  Show(*dialog);
  auto* list = Child<QListWidget>(*dialog, objname::kFleetPorts);
  ASSERT_EQ(listed(*dialog),
            QStringList({"COM1", "COM2", "COM3", "COM4", "/dev/ttyUSB0", "/dev/ttyUSB3"}));
  EXPECT_EQ(list->item(4)->text(), "ttyUSB0  (USB UART)");
  list->item(1)->setCheckState(Qt::Checked);
  list->item(4)->setCheckState(Qt::Checked);
  list->setFocus();
  list->setCurrentRow(2);

  // clang-format off
  const struct {
    std::initializer_list<const char*> system;
    QStringList expected;
  } steps[] = {
    // A cable between two listed comes in at its place, unchecked.
    {{"ttyUSB0", "ttyUSB1", "ttyUSB3"}, {"COM1", "COM2*", "COM3", "COM4", "/dev/ttyUSB0*", "/dev/ttyUSB1", "/dev/ttyUSB3"}},
    // Pulled: an unchecked one leaves, the checked one stays for the job to report.
    {{"ttyUSB1"}, {"COM1", "COM2*", "COM3", "COM4", "/dev/ttyUSB0*", "/dev/ttyUSB1"}},
    // Plugged back: listed once, still checked.
    {{"ttyUSB0", "ttyUSB1", "ttyUSB2"}, {"COM1", "COM2*", "COM3", "COM4", "/dev/ttyUSB0*", "/dev/ttyUSB1", "/dev/ttyUSB2"}},
    {{}, {"COM1", "COM2*", "COM3", "COM4", "/dev/ttyUSB0*"}},
  };
  // clang-format on
  for (const auto& step : steps) {
    plug(system, step.system);
    EXPECT_TRUE(becomes(*dialog, step.expected)) << listed(*dialog).join(' ').toStdString();
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(list->hasFocus());
  }

  // Hidden, the window does not ask; shown again, it catches up at once.
  dialog->hide();
  const int hiddenAt = asked;
  plug(system, {"ttyACM0"});
  QTest::qWait(60);
  EXPECT_EQ(asked, hiddenAt);
  Show(*dialog);
  // A new port comes in after the last one still there, before a checked one gone.
  EXPECT_EQ(listed(*dialog),
            QStringList({"COM1", "COM2*", "COM3", "COM4", "/dev/ttyACM0", "/dev/ttyUSB0*"}));
}

TEST_F(FleetPortsTest, ACheckedPortPulledOutIsGreyedAndMarkedUntilItComesBack) {
  for (const Language language : {Language::English, Language::Chinese}) {
    plug(system, {"ttyUSB0", "ttyUSB1"});
    const auto dialog = openFollowing(language);
    Show(*dialog);
    auto* list = Child<QListWidget>(*dialog, objname::kFleetPorts);
    ASSERT_EQ(list->count(), 6);
    QListWidgetItem* chosen = list->item(4);
    const QListWidgetItem* other = list->item(5);
    chosen->setCheckState(Qt::Checked);
    const QBrush normal = chosen->foreground();
    const QString absent = UiText(TextId::FleetPortAbsent, language);
    const auto marked = [&] { return chosen->text() != "ttyUSB0  (USB UART)"; };

    // clang-format off
    const struct {
      std::initializer_list<const char*> system;
      QString text;
      bool grey;
    } steps[] = {
      {{"ttyUSB1"}, absent.arg("ttyUSB0  (USB UART)"), true},
      // Polls with nothing new leave the mark as it is (not marked twice).
      {{"ttyUSB1"}, absent.arg("ttyUSB0  (USB UART)"), true},
      {{"ttyUSB0", "ttyUSB1"}, "ttyUSB0  (USB UART)", false},
    };
    // clang-format on
    for (const auto& step : steps) {
      plug(system, step.system);
      const bool expectMarked = step.grey;
      EXPECT_TRUE(QTest::qWaitFor([&] { return marked() == expectMarked; }, 2000));
      QTest::qWait(30);
      EXPECT_EQ(chosen->text(), step.text);
      EXPECT_EQ(chosen->foreground() != normal, step.grey) << step.text.toStdString();
      EXPECT_EQ(chosen->checkState(), Qt::Checked);
      EXPECT_EQ(chosen->data(Qt::UserRole).toString(), "/dev/ttyUSB0");
    }
    EXPECT_EQ(other->foreground(), normal);
    // Back with another cable on it: its new description, marked with it when out again.
    system = {{"/dev/ttyUSB0", "ttyUSB0  (CP2102)"}};
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen->text() == "ttyUSB0  (CP2102)"; }, 2000));
    system.clear();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return chosen->text() == absent.arg("ttyUSB0  (CP2102)"); }, 2000));
    // Unchecked while it is out, it leaves the list.
    chosen->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->count() == 4; }, 2000));
  }
}

TEST_F(FleetPortsTest, TheUnitAndPortColumnsShowTheirHeadersAndPortNamesWhole) {
  const QString longName = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI");
  for (const Language language : {Language::English, Language::Chinese}) {
    system = {{longName, QStringLiteral("FT232R")}};
    const auto dialog = openFollowing(language);
    Show(*dialog);
    auto* table = Child<QTableWidget>(*dialog, objname::kFleetTable);
    const QHeaderView* header = table->horizontalHeader();
    const QFontMetrics metrics(table->font());
    const QFontMetrics headerMetrics(header->font());
    // A section shows its text whole with a margin on each side.
    const auto roomy = [&](int column, const QFontMetrics& fm, const QString& text) {
      return header->sectionSize(column) >= fm.horizontalAdvance(text) + fm.averageCharWidth();
    };
    for (int column : {0, 1, 4}) {
      const QString title = table->horizontalHeaderItem(column)->text();
      EXPECT_TRUE(roomy(column, headerMetrics, title)) << title.toStdString();
    }
    EXPECT_TRUE(roomy(0, metrics, QStringLiteral("99999")));
    for (const char* port : {"/dev/ttyUSB0", "COM12", "sim:3"}) {
      EXPECT_TRUE(roomy(1, metrics, QLatin1String(port))) << port;
    }
    // A port under a longer name widens its column when its row comes; it cannot be opened here.
    Child<QListWidget>(*dialog, objname::kFleetPorts)->item(4)->setCheckState(Qt::Checked);
    ASSERT_TRUE(runJob(*dialog));
    ASSERT_EQ(cell(*dialog, 0, 1), longName);
    EXPECT_TRUE(roomy(1, metrics, longName));
  }
}

TEST_F(FleetPortsTest, TheListStaysAsItIsWhileAJobRunsAndCatchesUpAfter) {
  // The radio goes silent in the middle of its write: the job waits out the reply time, many
  // poll intervals.
  radio(1).addFault({SimFault::Kind::Silence, 0x40, 1});
  plug(system, {"ttyUSB0"});
  const auto dialog = openFollowing();
  Show(*dialog);
  typeInto(Child<QSpinBox>(*dialog, objname::kFleetSimulated), QStringLiteral("1"));
  const QStringList before = listed(*dialog);
  int askedAtEnd = -1;
  QStringList atEnd;
  QObject::connect(dialog.get(), &FleetDialog::jobFinished, dialog.get(), [&] {
    askedAtEnd = asked;
    atEnd = listed(*dialog);
  });
  QSignalSpy finished(dialog.get(), &FleetDialog::jobFinished);
  click(*dialog, objname::kFleetStart);
  ASSERT_TRUE(dialog->running());
  const int askedAtStart = asked;
  plug(system, {"ttyUSB1"});
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_EQ(askedAtEnd, askedAtStart);
  EXPECT_EQ(atEnd, before);
  EXPECT_TRUE(becomes(*dialog, {"COM1", "COM2", "COM3", "COM4", "/dev/ttyUSB1"}))
      << listed(*dialog).join(' ').toStdString();
}

TEST_F(FleetDialogTest, ThreeRadiosOneFailingEachEndInTheirRowAndReportAndTheDocumentStays) {
  const RadioImage before = document.image();
  radio(2).addFault({SimFault::Kind::RefuseWrite, 0x40, 0});
  QTemporaryDir dir;
  const auto dialog = open();
  Show(*dialog);
  typeInto(Child<QSpinBox>(*dialog, objname::kFleetSimulated), QStringLiteral("3"));
  typeInto(Child<QLineEdit>(*dialog, objname::kFleetMessage), QStringLiteral("UNIT {n:02}"));
  click(*dialog, objname::kFleetBackUp);
  ASSERT_TRUE(Child<QCheckBox>(*dialog, objname::kFleetBackUp)->isChecked());
  ASSERT_TRUE(Child<QPushButton>(*dialog, objname::kFleetBrowse)->isEnabled());
  prompter.files = {dir.filePath(QStringLiteral("kept"))};
  click(*dialog, objname::kFleetBrowse);
  EXPECT_TRUE(prompter.files.empty());
  EXPECT_EQ(Child<QLineEdit>(*dialog, objname::kFleetBackUpFolder)->text(),
            dir.filePath(QStringLiteral("kept")));
  ASSERT_TRUE(runJob(*dialog));

  auto* table = Child<QTableWidget>(*dialog, objname::kFleetTable);
  ASSERT_EQ(table->rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    const int n = row + 1;
    EXPECT_EQ(cell(*dialog, row, 0), QString::number(n));
    EXPECT_EQ(cell(*dialog, row, 1), SimulatedPortName(n));
    const QString state = cell(*dialog, row, 2);
    if (n == 2) {
      EXPECT_TRUE(state.startsWith(QStringLiteral("failed: ")) &&
                  state.endsWith(QStringLiteral("(the radio is half-written: 64 of 238 rows)")))
          << state.toStdString();
    } else {
      EXPECT_EQ(state, "done");
    }
    EXPECT_EQ(cell(*dialog, row, 4), "") << "no time left once a radio has its result";
    const auto* bar = qobject_cast<QProgressBar*>(table->cellWidget(row, 3));
    EXPECT_EQ(bar->value() == bar->maximum(), n != 2) << n;
    const FleetRadio& r = dialog->job()->radios()[static_cast<std::size_t>(row)];
    // Radio 2's back-up was read before its write was refused.
    EXPECT_TRUE(QFile::exists(r.backUp)) << r.backUp.toStdString();
    EXPECT_TRUE(r.backUp.startsWith(dir.filePath(QStringLiteral("kept/")))) << n;
  }
  EXPECT_EQ(ReadEmbeddedMessage(radio(1).image()), "UNIT 01");
  EXPECT_EQ(ReadEmbeddedMessage(radio(3).image()), "UNIT 03");
  EXPECT_EQ(Child<QLabel>(*dialog, objname::kFleetSummary)->text(), "2 radios done, 1 failed.");
  EXPECT_EQ(document.image(), before);
  EXPECT_TRUE(document.isModified());

  // The report by the suffix of the name chosen.
  const struct {
    const char* name;
    const char* starts;
    const char* holds;
  } reports[] = {
      {"fleet.csv", "unit,port,ident,backup,rows_written,verify,seconds,result,cause\n1,sim:1,",
       "\n2,sim:2,ZR 5301,"},
      {"fleet.json", "[\n  {\"unit\": 1, \"port\": \"sim:1\"", "\"rows_written\": 64"},
  };
  for (const auto& report : reports) {
    prompter.files = {dir.filePath(QLatin1String(report.name))};
    click(*dialog, objname::kFleetSaveReport);
    QFile file(dir.filePath(QLatin1String(report.name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << report.name;
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QLatin1String(report.starts))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(report.holds))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("half-written"))) << report.name;
  }
}

TEST_F(FleetDialogTest, AMessageThatDoesNotFitIsRefusedBeforeAnythingIsSent) {
  const struct {
    const char* pattern;
    int firstUnit;
    const char* reason;
  } cases[] = {
      {"UNIT {x}", 1, "The message template \"UNIT {x}\" is not understood"},
      {"0123456789ABCDE{n}", 9, "The message \"0123456789ABCDE10\" is longer than"},
  };
  for (const auto& c : cases) {
    prompter.prompts.clear();
    const auto dialog = open();
    Show(*dialog);
    typeInto(Child<QSpinBox>(*dialog, objname::kFleetSimulated), QStringLiteral("2"));
    typeInto(Child<QLineEdit>(*dialog, objname::kFleetMessage), QLatin1String(c.pattern));
    typeInto(Child<QSpinBox>(*dialog, objname::kFleetFirstUnit), QString::number(c.firstUnit));
    prompter.answers = {QMessageBox::Ok};
    ASSERT_TRUE(runJob(*dialog)) << c.pattern;
    ASSERT_EQ(prompter.prompts.size(), 1u) << c.pattern;
    EXPECT_TRUE(prompter.prompts[0].text.startsWith(QLatin1String(c.reason)))
        << prompter.prompts[0].text.toStdString();
    EXPECT_EQ(Child<QTableWidget>(*dialog, objname::kFleetTable)->rowCount(), 0) << c.pattern;
    for (int n = 1; n <= 2; ++n) EXPECT_TRUE(radio(n).received().empty()) << c.pattern;
    EXPECT_TRUE(Child<QPushButton>(*dialog, objname::kFleetStart)->isEnabled()) << c.pattern;
  }
}

TEST_F(FleetDialogTest, CancelAndClosingInTheMiddleStopEveryRadioAndSayWhichIsHalfWritten) {
  const auto dialog = open();
  Show(*dialog);
  typeInto(Child<QSpinBox>(*dialog, objname::kFleetSimulated), QStringLiteral("3"));
  QSignalSpy finished(dialog.get(), &FleetDialog::jobFinished);
  click(*dialog, objname::kFleetStart);
  ASSERT_NE(dialog->job(), nullptr);
  ASSERT_FALSE(Child<QPushButton>(*dialog, objname::kFleetStart)->isEnabled());
  // In the middle of radio 1's write: Escape asks, No goes on, then Cancel stops every radio.
  QObject::connect(dialog->job(), &FleetJob::radioProgress, dialog.get(),
                   [&](int index, int done, int) {
                     if (index != 0 || done != 100) return;
                     prompter.answers = {QMessageBox::No};
                     QTest::keyClick(dialog.get(), Qt::Key_Escape);
                     EXPECT_TRUE(dialog->isVisible());
                     EXPECT_TRUE(dialog->running());
                     click(*dialog, objname::kFleetCancel);
                   });
  ASSERT_TRUE(finished.wait(20000));
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].text,
            "Radios are being written. Stop every radio and close the window?");
  EXPECT_EQ(cell(*dialog, 0, 2),
            "failed: Transfer cancelled. (the radio is half-written: 100 of 238 rows)");
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(cell(*dialog, row, 2).startsWith(QStringLiteral("failed: Transfer cancelled.")))
        << cell(*dialog, row, 2).toStdString();
  }
  EXPECT_TRUE(Child<QPushButton>(*dialog, objname::kFleetStart)->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(*dialog, objname::kFleetCancel)->isEnabled());
  // Nothing more reaches a radio once the job has ended; now the window closes without asking.
  const std::size_t heard = radio(2).received().size();
  QTest::qWait(100);
  EXPECT_EQ(radio(2).received().size(), heard);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());

  // Closing in the middle of a job and answering Yes stops it as Cancel does.
  const auto second = open();
  Show(*second);
  typeInto(Child<QSpinBox>(*second, objname::kFleetSimulated), QStringLiteral("1"));
  click(*second, objname::kFleetStart);
  QObject::connect(second->job(), &FleetJob::radioProgress, second.get(), [&](int, int done, int) {
    if (done != 50) return;
    prompter.answers = {QMessageBox::Yes};
    click(*second, objname::kFleetClose);
  });
  QSignalSpy closed(second.get(), &QDialog::rejected);
  QSignalSpy stopped(second.get(), &FleetDialog::jobFinished);
  ASSERT_TRUE(closed.wait(20000));
  // The block in flight is let finish, so that the count is exact; then the job ends.
  ASSERT_TRUE(!stopped.isEmpty() || stopped.wait(5000));
  EXPECT_FALSE(second->running());
  EXPECT_EQ(second->job()->radios()[0].rowsWritten, 50);
}

TEST_F(FleetDialogTest, ShowsEveryTextWholeInBothLanguages) {
  for (const Language language : {Language::English, Language::Chinese}) {
    const auto dialog = open(language);
    Show(*dialog);
    EXPECT_EQ(dialog->windowTitle(), UiText(TextId::FleetWrite, language));
    ExpectNothingClipped(*dialog);
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
      EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
    }
  }
}

// The Program menu's entry opens the window on the document, with the link's timing and lines.
class FleetMenuTest : public ShellTest {
 protected:
  SimulatedRadios sims{SimulatedLine{.paced = false, .bandFrom = &document.image()}};
};

TEST_F(FleetMenuTest, ProgramFleetWriteWritesTheDocumentIntoSimulatedRadios) {
  window = StartMainWindow(document, prompter, sims.transports());
  window->radioCommands()->setTiming(FastTiming());
  Channel(document.image(), 5).setRxFreq(14512500);
  SetChannelInUse(document.image(), 5, true);
  const RadioImage before = document.image();
  bool ran = false;
  QTimer::singleShot(0, window.get(), [&] {
    auto* dialog = qobject_cast<FleetDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* count = dialog->findChild<QSpinBox*>(QLatin1String(objname::kFleetSimulated));
    count->setValue(2);
    QSignalSpy finished(dialog, &FleetDialog::jobFinished);
    dialog->findChild<QPushButton*>(QLatin1String(objname::kFleetStart))->click();
    ran = finished.wait(20000) && dialog->job()->succeeded();
    dialog->reject();
  });
  trigger(objname::kProgramFleetWrite);
  EXPECT_TRUE(ran);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(sims.radio(SimulatedPortName(n)).image().row(5), before.row(5)) << n;
  }
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(find<QAction>(objname::kProgramFleetWrite)->text(), "&Fleet Write...");
}

}  // namespace
}  // namespace zr518::testing
