// SPDX-License-Identifier: GPL-3.0-or-later
// Program > Back-ups...: the back-ups of the write and of the fleet listed newest first, one
// opened as an untitled document after the unsaved-work question, one compared with the document
// in the words of zr518-cli diff; the folder last chosen in the fleet window listed too.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "edit/channel_rules.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/text_ids.h"
#include "shell_fixture.h"
#include "storage/data_file.h"
#include "storage/image_diff.h"
#include "ui/common/object_names.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/backups_dialog.h"
#include "ui/dialogs/fleet_dialog.h"
#include "ui/grid/channel_grid.h"
#include "ui/grid/channel_table_model.h"
#include "ui/main/radio_commands.h"

namespace zr518::testing {
namespace {

constexpr Freq k145 = 14500000;

class BackUpsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fleet")));
    // The write's back-up: three channels on the VHF band.
    written = DefaultImageForBand(0);
    for (int n : {1, 2, 7}) NewChannel(written, n, k145 + n * 2500, kRaster5k);
    save("ZR518-backup-2026-12-15_143005-ZR5301.dat", written);
    // The fleet's, a day later: a UHF radio with one channel.
    RadioImage fleet = DefaultImageForBand(2);
    NewChannel(fleet, 5, 44600000, kRaster6k25);
    save("fleet/ZR518-backup-2026-12-16_041530-ttyUSB0-unit07.dat", fleet);
    // Not a data file, and a data file that is no back-up.
    QFile junk(dir.filePath(QStringLiteral("ZR518-backup-2026-12-14_090000-ZR5301.dat")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a data file");
    junk.close();
    save("other.dat", written);
    start();
    window->radioCommands()->setBackUpFolder(dir.path());
  }

  void save(const char* name, const RadioImage& image) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(SaveDataFile(QFile::encodeName(path).toStdString(), image));
  }
  QString backUp() const {
    return dir.filePath(QStringLiteral("ZR518-backup-2026-12-15_143005-ZR5301.dat"));
  }
  QStringList folders() const { return {dir.path(), dir.filePath(QStringLiteral("fleet"))}; }

  // Program > Back-ups..., with act() run on the window once it is up.
  void runBackUps(const std::function<void(QDialog&, QTableWidget&)>& act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), objname::kBackUpsDialog);
      seen = true;
      act(*dialog, *dialog->findChild<QTableWidget*>(objname::kBackUpsTable));
      if (dialog->isVisible()) dialog->reject();
    });
    trigger(objname::kProgramBackUps);
    EXPECT_TRUE(seen);
  }
  // Program > Fleet Write, with act() run on the window once it is up; then it is closed.
  void runFleet(const std::function<void(FleetDialog&)>& act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<FleetDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      act(*dialog);
      dialog->reject();
    });
    trigger(objname::kProgramFleetWrite);
    EXPECT_TRUE(seen);
  }
  static void press(QDialog& dialog, const char* name) {
    dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
  }

  QTemporaryDir dir;
  RadioImage written;
};

TEST_F(BackUpsTest, TheWritesAndTheFleetsBackUpsAreListedNewestFirst) {
  BackUpsDialog dialog(document, prompter, folders(), Language::English);
  auto* table = dialog.findChild<QTableWidget*>(objname::kBackUpsTable);
  ASSERT_EQ(table->rowCount(), 3);
  const auto row = [&](int r) {
    QStringList texts;
    for (int c = 1; c < table->columnCount(); ++c) texts << table->item(r, c)->text();
    return texts;
  };
  EXPECT_EQ(row(0), (QStringList{"04:15:30", "ZR 5302 400-470 MHz", "1",
                                 "ZR518-backup-2026-12-16_041530-ttyUSB0-unit07.dat"}));
  EXPECT_EQ(row(1), (QStringList{"14:30:05", "ZR 5301 136-174 MHz", "3",
                                 "ZR518-backup-2026-12-15_143005-ZR5301.dat"}));
  EXPECT_EQ(row(2), (QStringList{"09:00:00", "unreadable", "",
                                 "ZR518-backup-2026-12-14_090000-ZR5301.dat"}));
  EXPECT_EQ(table->item(1, 0)->text(),
            QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat));

  // Nothing yet: a word instead of an empty table, and nothing to open.
  QTemporaryDir none;
  BackUpsDialog empty(document, prompter, {none.path()}, Language::Chinese);
  EXPECT_FALSE(empty.findChild<QPushButton*>(objname::kBackUpsOpen)->isEnabled());
  EXPECT_EQ(empty.findChild<QLabel*>(objname::kBackUpsEmpty)->text(),
            UiText(TextId::BackUpsNone, Language::Chinese));
}

TEST_F(BackUpsTest, TheFolderLastChosenInTheFleetWindowIsListedAndOfferedAgain) {
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
  save("elsewhere/ZR518-backup-2026-12-17_080000-ttyUSB1-unit01.dat", written);
  const struct {
    const char* chosen;
    QStringList files;
  } cases[] = {
      {"elsewhere",
       {"ZR518-backup-2026-12-17_080000-ttyUSB1-unit01.dat",
        "ZR518-backup-2026-12-16_041530-ttyUSB0-unit07.dat",
        "ZR518-backup-2026-12-15_143005-ZR5301.dat", "ZR518-backup-2026-12-14_090000-ZR5301.dat"}},
      // The fleet's own folder named another way: its back-ups are listed once.
      {"fleet/",
       {"ZR518-backup-2026-12-16_041530-ttyUSB0-unit07.dat",
        "ZR518-backup-2026-12-15_143005-ZR5301.dat", "ZR518-backup-2026-12-14_090000-ZR5301.dat"}},
  };
  for (const auto& c : cases) {
    const QString chosen = dir.filePath(QLatin1String(c.chosen));
    runFleet([&](FleetDialog& fleet) {
      fleet.findChild<QLineEdit*>(objname::kFleetBackUpFolder)->setText(chosen);
    });
    QStringList files;
    runBackUps([&](QDialog&, QTableWidget& table) {
      for (int row = 0; row < table.rowCount(); ++row) files << table.item(row, 4)->text();
    });
    EXPECT_EQ(files, c.files) << c.chosen;
    QString offered;
    runFleet([&](FleetDialog& fleet) { offered = fleet.backUpFolder(); });
    EXPECT_EQ(offered, chosen);
  }
}

TEST_F(BackUpsTest, TheFleetFolderIsKeptForTheNextRunUnlessItIsNoLongerThere) {
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
  save("elsewhere/ZR518-backup-2026-12-17_080000-ttyUSB1-unit01.dat", written);
  const QString chosen = dir.filePath(QStringLiteral("elsewhere"));
  const auto restart = [this] {
    window.reset();
    start();
    window->radioCommands()->setBackUpFolder(dir.path());
  };
  const auto offered = [this] {
    QString folder;
    runFleet([&](FleetDialog& fleet) { folder = fleet.backUpFolder(); });
    return folder;
  };
  runFleet([&](FleetDialog& fleet) {
    fleet.findChild<QLineEdit*>(objname::kFleetBackUpFolder)->setText(chosen);
  });
  ASSERT_TRUE(window->close());
  EXPECT_EQ(StoredSetting(QStringLiteral("FleetBackUpFolder")).toString(), chosen);
  restart();
  EXPECT_EQ(offered(), chosen);
  QStringList files;
  runBackUps([&](QDialog&, QTableWidget& table) {
    for (int row = 0; row < table.rowCount(); ++row) files << table.item(row, 4)->text();
  });
  EXPECT_TRUE(files.contains(QStringLiteral("ZR518-backup-2026-12-17_080000-ttyUSB1-unit01.dat")))
      << files.join(' ').toStdString();

  // A stored folder that cannot be used gives the default beside the write's, without a word.
  const QString unusable[] = {dir.filePath(QStringLiteral("gone")), QStringLiteral("elsewhere"),
                              dir.filePath(QStringLiteral("other.dat"))};
  for (const QString& stored : unusable) {
    WriteSettings(
        {{QStringLiteral("LastModel"), 49}, {QStringLiteral("fleetbackupfolder"), stored}});
    prompter.calls.clear();
    restart();
    EXPECT_EQ(offered(), dir.filePath(QStringLiteral("fleet"))) << stored.toStdString();
    EXPECT_TRUE(prompter.calls.empty()) << stored.toStdString();
    // Nothing chosen this time: the unusable value is not written back.
    ASSERT_TRUE(window->close());
    EXPECT_FALSE(StoredSetting(QStringLiteral("fleetbackupfolder")).isValid())
        << stored.toStdString();
  }
}

TEST_F(BackUpsTest, CompareGivesTheDifferencesInTheWordsOfTheDiffCommand) {
  // The document: the back-up with channel 2 moved and channel 7 renamed.
  document.image() = written;
  ApplyChannelFrequencyText(document.image(), {136, 174}, 2, ChannelField::RxFreq, "146.5");
  SetChannelName(document.image(), 7, "RPT");
  window->refreshFromImage();
  QStringList expected = {"From the back-up to the document:"};
  for (const std::string& line : DescribeImageDifferences(written, document.image()))
    expected << QString::fromStdString(line);
  ASSERT_GE(expected.size(), 3);

  QString shown;
  runBackUps([&](QDialog& dialog, QTableWidget& table) {
    table.selectRow(1);
    QTimer::singleShot(0, [&] {
      auto* differences = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(differences, nullptr);
      EXPECT_EQ(differences->objectName(), objname::kBackUpsDifferences);
      shown =
          differences->findChild<QPlainTextEdit*>(objname::kBackUpsDifferenceText)->toPlainText();
      differences->reject();
    });
    press(dialog, objname::kBackUpsCompare);
  });
  EXPECT_EQ(shown, expected.join(QLatin1Char('\n')));

  // The same data: one line that says so.
  document.image() = written;
  BackUpsDialog dialog(document, prompter, folders(), Language::English);
  EXPECT_EQ(dialog.differences(backUp()),
            QStringList{"The back-up and the document are the same."});
}

TEST_F(BackUpsTest, OpenAsksAboutUnsavedWorkAndOpensTheBackUpUntitled) {
  ApplyChannelFrequencyText(document.image(), {136, 174}, 40, ChannelField::RxFreq, "150");
  window->recordChange(TextId::MemoryChannel);
  ASSERT_TRUE(document.isModified());
  const RadioImage edited = document.image();

  // Cancel: the document stays.
  prompter.answers = {QMessageBox::Cancel};
  runBackUps([&](QDialog& dialog, QTableWidget& table) {
    table.selectRow(1);
    press(dialog, objname::kBackUpsOpen);
  });
  EXPECT_TRUE(document.image() == edited);

  // No: the back-up is the document now, untitled and unmodified.
  prompter.answers = {QMessageBox::No};
  runBackUps([&](QDialog& dialog, QTableWidget& table) {
    table.selectRow(1);
    press(dialog, objname::kBackUpsOpen);
  });
  EXPECT_TRUE(document.image() == written);
  EXPECT_TRUE(document.isUntitled());
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(window->grid()->channelModel()->cellText(7, 1), "145.17500");

  // Save asks for a name: the back-up itself is never written over.
  const QDateTime before = QFileInfo(backUp()).lastModified();
  prompter.files = {QString()};
  trigger(objname::kFileSave);
  EXPECT_EQ(prompter.calls.back().rfind("save:", 0), 0u);
  EXPECT_EQ(QFileInfo(backUp()).lastModified(), before);
}

}  // namespace
}  // namespace zr518::testing
