// SPDX-License-Identifier: GPL-3.0-or-later
// File > Recent Files, a data file dropped on the window, Import and Export Channels, Print... and
// Export PDF..., with the dialogs answered by the scripted prompter and real files in a temporary
// folder.
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "edit/option_features.h"
#include "model/channel_table.h"
#include "shell_fixture.h"
#include "storage/channel_csv.h"
#include "storage/data_file.h"
#include "ui/common/object_names.h"
#include "ui/common/settings_store.h"
#include "ui/grid/channel_grid.h"
#include "ui/main/channel_report.h"
#include "ui/main/interchange_commands.h"

namespace zr518::testing {
namespace {

// Drives the main window's file commands from the menu action or drop event through to their
// effects. A case queues file names and answers in prompter, triggers the command, then compares
// the recorded dialogs, the grid's cells, the document image and the files on disk. The queues
// must be filled before the trigger, because the command runs its dialogs inside that call.
// Window, document and prompter come from the base fixture and are shared by the helpers here,
// which write data files, read the recent list and grid, dirty the document and simulate drops.
// The report's text is checked straight from its builder, without a command.
class InterchangeShellTest : public ShellTest {
 protected:
  // The base fixture is set up before the window starts. A fatal failure on the folder leaves
  // SetUp early, and GoogleTest then skips the test body, so no case runs without a place for its
  // files.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    start();
  }
  // Joins the name to the folder without checking that anything is there, so it also serves for
  // files still to be written and for paths meant to be missing.
  QString path(const QString& name) const { return dir.filePath(name); }
  // A band-2 data file whose channel 5 holds rx.
  QString writeFile(const QString& name, Freq rx = 44000000) {
    // A separate image, so the open document stays as it is until the written file is opened.
    RadioImage image = DefaultImageForBand(2);
    // Frequencies count in steps of 10 Hz: 44000000 is 440.00000 MHz.
    Channel(image, 5).setRxFreq(rx);
    SetChannelInUse(image, 5, true);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can't be used in a function
    // that returns a value.
    EXPECT_TRUE(SaveDataFile(path(name).toStdString(), image).ok());
    return path(name);
  }
  // Reads the entries top to bottom by object name. The path is taken from the action's data,
  // since its text also carries the number prefix. Entries that don't exist are skipped, so a
  // short list compares equal without padding.
  QStringList menuEntries() const {
    QStringList paths;
    for (int i = 1; i <= 8; ++i) {
      const auto* entry = window->findChild<QAction*>(QStringLiteral("mnuFile_Recent%1").arg(i));
      if (entry != nullptr) paths << entry->data().toString();
    }
    return paths;
  }
  // Channels count from 1 and model rows from 0, so channel 5 is read from row 4. An unused
  // channel reads as an empty string, which the cases use to tell that nothing was loaded.
  QString cell(int channel, int column) const {
    return window->grid()->model()->index(channel - 1, column).data().toString();
  }
  // Channel 7 is one that writeFile leaves alone, so 441.00000 there shows that the unsaved
  // document survived, and an empty cell that a file replaced it. The image is written behind the
  // window's back, hence the refresh.
  void modify() {
    Channel(document.image(), 7).setRxFreq(44100000);
    SetChannelInUse(document.image(), 7, true);
    window->refreshFromImage();
  }
  // Drops the files on the window as a file manager would; true when the window took them.
  bool drop(const QStringList& files) {
    // The events keep a pointer to this data and don't own it. It may live on the stack because
    // sendEvent delivers both events before returning.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPoint at(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    // Qt sends a drop only where the drag was accepted, so a refused drag ends here. True
    // therefore means that the drag was accepted, not that a file was loaded: a file with wrong
    // contents still gives true.
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &dropped);
    return true;
  }

  // Each test gets its own fixture and so its own folder, which is deleted with its contents when
  // the fixture goes.
  QTemporaryDir dir;
};

TEST_F(InterchangeShellTest, OpenedAndSavedFilesAreRememberedNewestFirstUpToEight) {
  // Nothing has been opened yet, so there is no list to show and the submenu is disabled.
  EXPECT_FALSE(find(objname::kFileRecent)->isEnabled());
  const QString a = writeFile(QStringLiteral("a.dat"));
  const QString b = writeFile(QStringLiteral("b.dat"));
  ASSERT_TRUE(window->openFile(a));
  ASSERT_TRUE(window->openFile(b));
  EXPECT_EQ(menuEntries(), (QStringList{b, a}));
  EXPECT_TRUE(find(objname::kFileRecent)->isEnabled());
  // Save As puts the new name on top; opening one already listed moves it up, not twice.
  prompter.files = {path(QStringLiteral("c.dat"))};
  trigger(objname::kFileSaveAs);
  EXPECT_EQ(menuEntries(), (QStringList{path(QStringLiteral("c.dat")), b, a}));
  ASSERT_TRUE(window->openFile(a));
  EXPECT_EQ(menuEntries(), (QStringList{a, path(QStringLiteral("c.dat")), b}));
  // The label is the position as a mnemonic and then the full path, so the key 1 picks the top
  // entry.
  EXPECT_EQ(find(QStringLiteral("mnuFile_Recent1").toLatin1().constData())->text(),
            QStringLiteral("&1 ") + a);

  QStringList expected;
  // Ten files on top of the three listed overflow the limit of eight. f9 down to f2 remain; f1, f0
  // and the earlier a, b and c fall off the end.
  for (int i = 0; i < 10; ++i) {
    const QString name = writeFile(QStringLiteral("f%1.dat").arg(i));
    ASSERT_TRUE(window->openFile(name));
    expected.prepend(name);
  }
  expected = expected.mid(0, 8);
  EXPECT_EQ(menuEntries(), expected);
  // Kept in the settings at once, so the next start has them.
  EXPECT_EQ(SettingsStore::loadRecentFiles(), expected);
  // The old window must be gone before the new one starts, so that the list checked next can't be
  // the one it held in its menu.
  window.reset();
  start();
  EXPECT_EQ(menuEntries(), expected);
}

TEST_F(InterchangeShellTest, ARecentFileOpensAsOpenDoesAndAMissingOneIsDroppedWithAMessage) {
  const QString a = writeFile(QStringLiteral("a.dat"), 44012500);
  const QString b = writeFile(QStringLiteral("b.dat"), 44025000);
  ASSERT_TRUE(window->openFile(a));
  ASSERT_TRUE(window->openFile(b));
  ASSERT_EQ(menuEntries(), (QStringList{b, a}));

  // Unsaved changes: Open's question first; Cancel keeps the document.
  modify();
  // The list is b, a at this point, so the second entry is a.
  prompter.answers = {QMessageBox::Cancel};
  find("mnuFile_Recent2")->trigger();
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"ask:File has been modified, save it now?"}));
  EXPECT_EQ(cell(7, 1), "441.00000");
  prompter.answers = {QMessageBox::No};
  find("mnuFile_Recent2")->trigger();
  // No discards the edits: channel 5 now comes from a.dat, and channel 7, which that file doesn't
  // use, is empty again.
  EXPECT_EQ(cell(5, 1), "440.12500");
  EXPECT_EQ(cell(7, 1), "");
  EXPECT_FALSE(document.isModified());
  // Opening a moved it to the top and b to second place, which is why the same action name means b
  // in the next step.
  EXPECT_EQ(menuEntries(), (QStringList{a, b}));

  // Gone from the disk: a message naming it, off the list and the settings, nothing loaded.
  ASSERT_TRUE(QFile::remove(b));
  // The calls pile up over the whole test, so they are cleared to compare the next message alone.
  prompter.calls.clear();
  prompter.answers = {QMessageBox::Ok};
  find("mnuFile_Recent2")->trigger();
  EXPECT_EQ(prompter.calls,
            (std::vector<std::string>{"ask:The file " + b.toStdString() +
                                      " is no longer there; it has been taken off the recent "
                                      "files."}));
  EXPECT_EQ(menuEntries(), QStringList{a});
  EXPECT_EQ(SettingsStore::loadRecentFiles(), QStringList{a});
  // Channel 5 still holds the value from a.dat, so the failed open left the document as it was.
  EXPECT_EQ(cell(5, 1), "440.12500");
}

TEST_F(InterchangeShellTest, ADroppedDataFileOpensAsOpenDoes) {
  const QString a = writeFile(QStringLiteral("a.dat"), 44050000);
  // The file is created on disk, so its refusal can't be put down to a missing file.
  QFile other(path(QStringLiteral("notes.txt")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  // Only a data file is taken.
  EXPECT_FALSE(drop({path(QStringLiteral("notes.txt"))}));
  modify();
  prompter.answers = {QMessageBox::Cancel};
  // One data file among the dropped files is enough for the drag to be accepted, even when it
  // isn't the first.
  EXPECT_TRUE(drop({path(QStringLiteral("notes.txt")), a}));
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"ask:File has been modified, save it now?"}));
  // Cancel stopped the open: a.dat would have put 440.50000 here.
  EXPECT_EQ(cell(5, 1), "");
  prompter.answers = {QMessageBox::No};
  EXPECT_TRUE(drop({a}));
  EXPECT_EQ(cell(5, 1), "440.50000");
  // The title names the file without its folder. The [*] is Qt's placeholder for the modified
  // mark, and windowTitle() returns it as set, whether or not the document is modified.
  EXPECT_EQ(window->windowTitle(), "ZR518 [400-470 MHz] [File Name: a.dat][*]");
  EXPECT_EQ(menuEntries(), QStringList{a});
  // A file that is no data file gets Open's message and changes nothing.
  QFile fake(path(QStringLiteral("fake.dat")));
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  fake.write("not a data file");
  fake.close();
  prompter.answers = {QMessageBox::Ok};
  // The drag is accepted although the contents are wrong; they are judged when the file is opened.
  // The document is unmodified here, so the one queued Ok goes to the error message and not to a
  // save question.
  EXPECT_TRUE(drop({path(QStringLiteral("fake.dat"))}));
  EXPECT_EQ(prompter.prompts.back().text, "Incorrect File Type.");
  EXPECT_EQ(cell(5, 1), "440.50000");
}

// The report of a document with two channels: what the printed pages and the PDF say.
TEST_F(InterchangeShellTest, TheReportListsTheChannelsInUseAndTheSettings) {
  RadioImage& image = document.image();
  // The record writes through to the image, so these setters change the document itself.
  auto ch3 = Channel(image, 3);
  ch3.setRxFreq(14552500);
  // 60000 steps of 10 Hz are 0.6 MHz. With the minus duplex the transmit frequency becomes
  // 145.52500 - 0.60000 = 144.92500, as the report's row must show.
  ch3.setOffsetFreq(60000);
  ch3.setDuplex(Duplex::Minus);
  // The value is an index into the tone list, not a frequency; index 0 is printed as 67.0.
  ch3.setDecode({ToneType::Ctcss, 0});
  ch3.setEncode({ToneType::None, 0xFF});
  ch3.setTxPower(TxPower::Low);
  ch3.setNarrow(true);
  SetChannelInUse(image, 3, true);
  SetChannelScanned(image, 3, true);
  SetChannelName(image, 3, "RPT");
  // Channel 9 gets no name, so its row must keep an empty Name cell: "9", a blank line, then the
  // frequency.
  Channel(image, 9).setRxFreq(14600000);
  SetChannelInUse(image, 9, true);
  // Read, changed and written back as a whole, so the options not touched here keep their values.
  OptionFeatures features = ReadOptionFeatures(image);
  features.squelchLevel = 7;
  features.password = true;
  features.pin = "1234";
  ASSERT_TRUE(WriteOptionFeatures(image, features).ok());

  const std::unique_ptr<QTextDocument> report = BuildChannelReport(document, Language::English);
  const QString english = report->toPlainText();
  // Plain text puts each table cell on a line of its own, so a run joined by newlines checks
  // neighbouring cells and their order, not just that the words occur somewhere.
  for (const char* expected :
       {"Channel List", "CH", "Name", "RX Freq", "TX Freq", "Decode", "Encode", "TX Power", "W/N",
        "Scan", "3\nRPT\n145.52500\n144.92500\n67.0\nNone\nLow\nNarrow\nyes", "9\n\n146.00000",
        "Radio Settings", "Squelch Level\n7", "Radio Password\nOn"}) {
    EXPECT_TRUE(english.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << english.toStdString();
  }
  // Empty channels are left out: the header and the two channels in use; the pin never reaches
  // paper.
  QList<QTextTable*> tables;
  // A QTextTable is a QTextFrame, so the tables are found among the root frame's children, in
  // document order: the channels first, then the settings.
  for (QTextFrame* frame : report->rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables << table;
  }
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(tables[0]->rows(), 3);
  EXPECT_FALSE(english.contains(QStringLiteral("1234")));
  const QString chinese = BuildChannelReport(document, Language::Chinese)->toPlainText();
  EXPECT_TRUE(chinese.contains(QStringLiteral("信道列表"))) << chinese.toStdString();
  EXPECT_TRUE(chinese.contains(QStringLiteral("窄带")));
}

TEST_F(InterchangeShellTest, ExportPdfWritesTheReportWhereTheUserSays) {
  // Cancelled: nothing written.
  prompter.files = {QString()};
  trigger(objname::kFileExportPdf);
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"save:Untitled.pdf"}));
  EXPECT_EQ(prompter.lastFilter, "PDF Files (*.pdf)");
  // The folder holds nothing else yet, so any file left by the cancelled export would show.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());

  const QString pdf = path(QStringLiteral("list.pdf"));
  prompter.files = {pdf};
  trigger(objname::kFileExportPdf);
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // Trimmed because a line end may follow the closing marker. Header and trailer together show
  // that the file was written to its end.
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));

  // A folder that is not there: the file and the reason, in the window's words; no file.
  const QString missing = path(QStringLiteral("no-such-folder/list.pdf"));
  prompter.files = {missing};
  prompter.answers = {QMessageBox::Ok};
  trigger(objname::kFileExportPdf);
  EXPECT_EQ(prompter.prompts.back().text,
            "\"" + missing + "\" could not be saved: the file or its folder does not exist.");
  // A named document proposes its own name.
  const QString a = writeFile(QStringLiteral("club.dat"));
  ASSERT_TRUE(window->openFile(a));
  // Cancelled again, since what counts is the proposed name: club.dat becomes club.pdf.
  prompter.files = {QString()};
  trigger(objname::kFileExportPdf);
  EXPECT_EQ(prompter.calls.back(), "save:club.pdf");
}

TEST_F(InterchangeShellTest, PrintGoesToThePrinterTheDialogChose) {
  trigger(objname::kFilePrint);  // cancelled dialog: nothing printed, nothing said
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"print"}));
  const QString pdf = path(QStringLiteral("printed.pdf"));
  // Takes the place of the user's choices in the print dialog: it sets up the printer that the
  // command will use, and returning true accepts the dialog. Output to a PDF file needs no
  // installed printer and leaves something to check.
  prompter.printWith = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  trigger(objname::kFilePrint);
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.readAll().startsWith("%PDF-"));
}

// A list with two good rows, one that is not a frequency and one outside the band.
QString WriteList(const QString& file) {
  QFile list(file);
  EXPECT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,\r\n"
      "3,Rpt,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,Low,,\r\n"
      "4,Bad,146.9x,,,,,,,,,,,,,,,\r\n"
      "5,Far,446.000000,,,,,,,,,,,,,,,\r\n"
      "6,Simplex,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,S,High,,\r\n");
  // Closing flushes the buffered text, so the import that opens the file next sees all of it.
  list.close();
  return file;
}

TEST_F(InterchangeShellTest, ImportShowsWhatWouldChangeFirstAndIsOneUndoStep) {
  const QString list = WriteList(path(QStringLiteral("club.csv")));
  // Cancelled open dialog: nothing asked.
  prompter.files = {QString()};
  trigger(objname::kFileImportChannels);
  EXPECT_EQ(prompter.lastFilter, "CSV Files (*.csv)");
  EXPECT_TRUE(prompter.prompts.empty());

  // No: the summary was all.
  prompter.files = {list};
  prompter.answers = {QMessageBox::No};
  trigger(objname::kFileImportChannels);
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].text,
            "club.csv: 2 of the 4 channels listed will change.\n\n"
            "Problems (these rows are left out):\n"
            "line 3, Frequency '146.9x': not a frequency in MHz\n"
            "line 4: RX 446.00000 is outside the band 136-174 MHz\n\n"
            "line 5, Name 'Simplex': cut to the radio's 5 characters: SIMPL\n\n"
            "Import the channels now?");
  EXPECT_EQ(cell(3, 1), "");
  EXPECT_FALSE(document.isModified());

  // Yes: the grid shows them, and one Undo takes the whole import back.
  prompter.files = {list};
  prompter.answers = {QMessageBox::Yes};
  trigger(objname::kFileImportChannels);
  EXPECT_EQ(cell(3, 1), "146.94000");
  // 146.94000 less the offset of 0.60000, from the "-" in the Duplex column.
  EXPECT_EQ(cell(3, 2), "146.34000");
  // With Tone in the Tone column, the value comes from rToneFreq (100.0) and not from cToneFreq
  // (88.5).
  EXPECT_EQ(cell(3, 4), "100.0");
  EXPECT_EQ(cell(3, 5), "Low");
  EXPECT_EQ(cell(6, 1), "146.52000");
  // S in the Skip column takes the channel out of the scan.
  EXPECT_EQ(cell(6, 6), "no");
  EXPECT_EQ(ChannelName(document.image(), 6), "SIMPL");
  EXPECT_TRUE(Channel(document.image(), 3).narrow());
  EXPECT_TRUE(document.isModified());
  EXPECT_EQ(find(objname::kEditUndo)->text(), "&Undo: Import Channels");
  EXPECT_EQ(window->statusBar()->currentMessage(), "Imported 2 channels");
  trigger(objname::kEditUndo);
  EXPECT_EQ(cell(3, 1), "");
  EXPECT_EQ(cell(6, 1), "");
  // Undo brings back the unmodified state as well as the channels.
  EXPECT_FALSE(document.isModified());
}

TEST_F(InterchangeShellTest, ImportOfAFileWithNothingUsableSaysSoAndChangesNothing) {
  QFile list(path(QStringLiteral("bad.csv")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // Two columns are enough for the header to be recognised, so the refusal comes from the row: 999
  // MHz is outside the band.
  list.write("Location,Frequency\n1,999\n");
  list.close();
  prompter.files = {path(QStringLiteral("bad.csv"))};
  prompter.answers = {QMessageBox::Ok};
  trigger(objname::kFileImportChannels);
  // With no row left to import there is nothing to confirm, so the reason is shown as a message
  // answered with Ok.
  EXPECT_EQ(prompter.prompts.at(0).text,
            "Nothing was imported: no row of the file can be used.\n\n"
            "line 2: RX 999.00000 is outside the band 136-174 MHz");
  EXPECT_FALSE(document.isModified());
}

// In the Chinese window every line of the summary is Chinese, the problems of the rows too (the
// file's column names and values as they are), and so is a file that cannot be a channel list.
TEST_F(InterchangeShellTest, AChineseWindowNamesEveryProblemInChinese) {
  window->switchLanguage(Language::Chinese);
  prompter.files = {WriteList(path(QStringLiteral("club.csv")))};
  prompter.answers = {QMessageBox::No};
  trigger(objname::kFileImportChannels);
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].text,
            "club.csv：列出的 4 个信道中有 2 个将被更改。\n\n"
            "问题（以下各行不导入）：\n"
            "第 3 行，Frequency '146.9x'：不是以 MHz 为单位的频率\n"
            "第 4 行：接收频率 446.00000 超出频段 136-174 MHz\n\n"
            "第 5 行，Name 'Simplex'：已截短为对讲机的 5 个字符：SIMPL\n\n"
            "现在导入这些信道吗？");

  QFile large(path(QStringLiteral("large.csv")));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  // One byte over the limit, so the size alone is enough to refuse the file.
  large.write(QByteArray(static_cast<qsizetype>(kMaxCsvSize) + 1, '\n'));
  large.close();
  const QString folder = path(QStringLiteral("lists"));
  ASSERT_TRUE(QDir().mkdir(folder));
  // Cleared so that the two refusals below are entries 0 and 1.
  prompter.prompts.clear();
  // One name and one answer for each of the two triggers, used in this order: the large file
  // first, then the folder.
  prompter.files = {large.fileName(), folder};
  prompter.answers = {QMessageBox::Ok, QMessageBox::Ok};
  trigger(objname::kFileImportChannels);
  trigger(objname::kFileImportChannels);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[0].text, large.fileName() + "：文件过大，不能作为信道列表");
  EXPECT_EQ(prompter.prompts[1].text, "无法打开 \"" + folder + "\"：它是一个文件夹。");
  EXPECT_FALSE(document.isModified());
}

TEST_F(InterchangeShellTest, ExportWritesTheListThatImportReadsBack) {
  const QString list = WriteList(path(QStringLiteral("club.csv")));
  prompter.files = {list};
  prompter.answers = {QMessageBox::Yes};
  trigger(objname::kFileImportChannels);
  // A copy of the image, which must outlast the New below that clears the document.
  const RadioImage imported = document.image();

  const QString out = path(QStringLiteral("out.csv"));
  prompter.files = {out};
  trigger(objname::kFileExportChannels);
  // Importing a list doesn't give the document a name, so the proposal is still Untitled and not
  // club.
  EXPECT_EQ(prompter.calls.back(), "save:Untitled.csv");
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), WriteChannelCsv(imported));

  // New, then the exported list: the same channels again.
  prompter.answers = {QMessageBox::Ok};
  // New asks before it clears the data; the Ok queued above lets it go on.
  trigger(objname::kFileNew);
  prompter.files = {out};
  prompter.answers = {QMessageBox::Yes};
  trigger(objname::kFileImportChannels);
  // Compares the whole image, not just the listed cells, so anything that the exported list loses
  // or the second import adds would show.
  EXPECT_EQ(document.image(), imported);
}

}  // namespace
}  // namespace zr518::testing
