// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and the close question of the main window, with the dialogs answered
// by the scripted prompter and real files in a temporary folder.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <string_view>

#include "model/channel_table.h"
#include "model/settings_record.h"
#include "shell_fixture.h"
#include "storage/data_file.h"
#include "ui/common/object_names.h"
#include "ui/grid/channel_grid.h"

namespace zr518::testing {
namespace {

class DocumentTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    start();
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // An edit through the grid's own route, so the document is modified.
  void editChannel(int channel, Freq rx) {
    Channel(document.image(), channel).setRxFreq(rx);
    SetChannelInUse(document.image(), channel, true);
    window->refreshFromImage();
  }
  // A data file holding a band-2 image with channel 5 at 440.00000 MHz.
  QString writeSample(const char* name) {
    RadioImage image = DefaultImageForBand(2);
    Channel(image, 5).setRxFreq(44000000);
    SetChannelInUse(image, 5, true);
    EXPECT_TRUE(SaveDataFile(path(name).toStdString(), image).ok());
    return path(name);
  }
  QString cell(int channel, int column) const {
    return window->grid()->model()->index(channel - 1, column).data().toString();
  }

  QTemporaryDir dir;
};

TEST_F(DocumentTest, NewAsksFirstAndOnlyOkClearsTheDocument) {
  editChannel(3, 14600000);
  prompter.answers = {QMessageBox::Cancel};
  trigger(objname::kFileNew);
  ASSERT_EQ(prompter.prompts.size(), 1u);
  const Prompt& asked = prompter.prompts[0];
  EXPECT_EQ(asked.title, "alert");
  EXPECT_EQ(asked.text, "All data will be cleared.");
  EXPECT_EQ(asked.icon, QMessageBox::Warning);
  EXPECT_EQ(asked.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(asked.defaultButton, QMessageBox::Cancel);
  EXPECT_TRUE(document.isModified());
  EXPECT_EQ(cell(3, 1), "146.00000");

  // Copy makes Paste available; New takes it away again.
  window->grid()->setCurrentCell(3, 1);
  trigger(objname::kToolCopy);
  EXPECT_TRUE(find(objname::kToolPaste)->isEnabled());
  EXPECT_TRUE(find(objname::kChannelPaste)->isEnabled());
  prompter.answers = {QMessageBox::Ok};
  trigger(objname::kToolNew);
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(cell(3, 1), "");
  EXPECT_FALSE(find(objname::kToolPaste)->isEnabled());
  EXPECT_FALSE(find(objname::kChannelPaste)->isEnabled());
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled][*]");
}

TEST_F(DocumentTest, SaveOfAnUntitledDocumentAsksForANameThenSavesSilently) {
  editChannel(1, 14550000);
  prompter.files = {path("club.dat")};
  trigger(objname::kFileSave);
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"save:Untitled.dat"}));
  EXPECT_EQ(prompter.lastFilter, "RPD Data Files (*.dat)");
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: club.dat][*]");
  const LoadOutcome saved = LoadDataFile(path("club.dat").toStdString());
  ASSERT_TRUE(saved.loaded());
  EXPECT_EQ(*saved.image, document.image());

  // The document has a name now: Save writes without a dialog.
  editChannel(2, 14560000);
  prompter.calls.clear();
  trigger(objname::kToolSave);
  EXPECT_TRUE(prompter.calls.empty());
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(*LoadDataFile(path("club.dat").toStdString()).image, document.image());
}

TEST_F(DocumentTest, SaveAsProposesTheCurrentNameAndCancelKeepsIt) {
  prompter.files = {QString()};
  trigger(objname::kFileSaveAs);
  EXPECT_EQ(prompter.calls.back(), "save:Untitled");
  EXPECT_TRUE(document.isUntitled());

  prompter.files = {path("a.dat"), path("b.dat")};
  trigger(objname::kFileSaveAs);
  trigger(objname::kFileSaveAs);
  EXPECT_EQ(prompter.calls.back(), "save:" + path("a.dat").toStdString());
  EXPECT_EQ(QString::fromStdString(document.currentFileName()), path("b.dat"));
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: b.dat][*]");
  EXPECT_TRUE(QFile::exists(path("a.dat")));
  EXPECT_TRUE(QFile::exists(path("b.dat")));
}

TEST_F(DocumentTest, AFailedSaveKeepsNameAndModifiedState) {
  editChannel(1, 14550000);
  prompter.files = {path("no-such-folder/x.dat")};
  prompter.answers = {QMessageBox::Ok};
  trigger(objname::kFileSave);
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Warning);
  EXPECT_EQ(prompter.prompts[0].title, "ZR518");
  EXPECT_FALSE(prompter.prompts[0].text.isEmpty());
  EXPECT_TRUE(document.isModified());
  EXPECT_TRUE(document.isUntitled());
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled][*]");
}

TEST_F(DocumentTest, OpenLoadsTheFileAndRedrawsEverything) {
  const QString file = writeSample("uhf.dat");
  window->grid()->setCurrentCell(1, 1);
  trigger(objname::kToolCopy);
  prompter.files = {file};
  trigger(objname::kToolOpen);
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"open"}));
  EXPECT_EQ(document.bandLimits(), (BandLimits{400, 470}));
  EXPECT_EQ(window->windowTitle(), "ZR518 [400-470 MHz] [File Name: uhf.dat][*]");
  EXPECT_EQ(cell(5, 1), "440.00000");
  EXPECT_FALSE(document.isModified());
  EXPECT_FALSE(find(objname::kToolPaste)->isEnabled());
}

// Showing an opened file puts its VFO frequencies on the raster of its step; that belongs to
// the opening, so closing right after it asks nothing.
TEST_F(DocumentTest, OpenOfAFileWithAnOffRasterVfoIsNotModified) {
  RadioImage image = DefaultImageForBand(0);
  Vfo(image).setRxFreq(14500300);   // 145.00300 on the 5 kHz step: shown as 145.00500
  Vfo(image).setOffsetFreq(60100);  // 0.60100: shown as 0.60000
  ASSERT_TRUE(SaveDataFile(path("vfo.dat").toStdString(), image).ok());
  prompter.files = {path("vfo.dat")};
  trigger(objname::kFileOpen);
  EXPECT_EQ(Vfo(std::as_const(document.image())).rxFreq(), 14500500);
  EXPECT_EQ(Vfo(std::as_const(document.image())).offsetFreq(), 60000);
  EXPECT_FALSE(document.isModified());
  EXPECT_TRUE(window->close());
}

TEST_F(DocumentTest, OpenOfAForeignFileIsRefusedAndChangesNothing) {
  editChannel(1, 14550000);
  const RadioImage before = document.image();
  QFile junk(path("junk.dat"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("this is not a data file at all");
  junk.close();
  prompter.answers = {QMessageBox::No, QMessageBox::Ok};
  prompter.files = {path("junk.dat")};
  trigger(objname::kFileOpen);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_EQ(prompter.prompts[0].text, "File has been modified, save it now?");
  EXPECT_EQ(prompter.prompts[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(prompter.prompts[1].text, "Incorrect File Type.");
  // The details name the file and what is wrong with it.
  EXPECT_TRUE(prompter.prompts[1].detail.startsWith(path("junk.dat") + QStringLiteral("\n")))
      << prompter.prompts[1].detail.toStdString();
  EXPECT_GT(prompter.prompts[1].detail.size(), path("junk.dat").size() + 1);
  EXPECT_EQ(prompter.prompts[1].title, "Error");
  EXPECT_EQ(prompter.prompts[1].icon, QMessageBox::Critical);
  EXPECT_EQ(document.image(), before);
  EXPECT_TRUE(document.isModified());
  EXPECT_EQ(window->windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled][*]");
}

TEST_F(DocumentTest, OpenWithChangesOffersToSaveFirst) {
  const QString file = writeSample("uhf.dat");
  editChannel(1, 14550000);
  // Yes: the save dialog (proposing Untitled.dat) comes before the open dialog.
  prompter.answers = {QMessageBox::Yes};
  prompter.files = {path("mine.dat"), file};
  trigger(objname::kFileOpen);
  EXPECT_EQ(prompter.calls, (std::vector<std::string>{"ask:File has been modified, save it now?",
                                                      "save:Untitled.dat", "open"}));
  EXPECT_TRUE(QFile::exists(path("mine.dat")));
  EXPECT_EQ(cell(5, 1), "440.00000");

  // Cancel stops the command, and so does Yes when the save fails: the document has a name
  // now (uhf.dat), which is made a folder so that writing it fails.
  editChannel(1, 44100000);
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("uhf.dat")));
  const RadioImage before = document.image();
  for (const auto& answers :
       {std::deque{QMessageBox::Cancel}, std::deque{QMessageBox::Yes, QMessageBox::Ok}}) {
    prompter.calls.clear();
    prompter.answers = answers;
    trigger(objname::kFileOpen);
    EXPECT_TRUE(prompter.answers.empty());
    EXPECT_EQ(document.image(), before);
    EXPECT_EQ(std::count(prompter.calls.begin(), prompter.calls.end(), "open"), 0);
  }
}

struct CloseCase {
  const char* what;
  std::vector<QMessageBox::StandardButton> answers;
  std::vector<QString> files;
  bool closes;
};

TEST_F(DocumentTest, TheCloseQuestionNeverLosesChanges) {
  const CloseCase cases[] = {
      {"cancel", {QMessageBox::Cancel}, {}, false},
      {"yes, then the save dialog cancelled", {QMessageBox::Yes}, {QString()}, false},
      {"yes, then the save fails",
       {QMessageBox::Yes, QMessageBox::Ok},
       {path("none/x.dat")},
       false},
      {"yes, saved", {QMessageBox::Yes}, {path("saved.dat")}, true},
      {"no", {QMessageBox::No}, {}, true},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (!window) start();
    editChannel(1, 14550000);
    prompter.prompts.clear();
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    prompter.files.assign(c.files.begin(), c.files.end());
    EXPECT_EQ(window->close(), c.closes);
    ASSERT_FALSE(prompter.prompts.empty());
    EXPECT_EQ(prompter.prompts[0].text, "File hasn't been saved, save it now?");
    EXPECT_EQ(prompter.prompts[0].title, "ZR518");
    EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(prompter.answers.empty());
    if (c.closes) window.reset();
  }
  // Nothing to save: no question at all.
  start();
  prompter.prompts.clear();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(DocumentTest, AnOptionOutsideTheSnapshotRowsAsksNothing) {
  document.image().setByte(settings::kScramblerGroup, 0x05);
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(DocumentTest, CommandLineFileOpensAtStart) {
  const QString file = writeSample("start.dat");
  EXPECT_TRUE(window->openFile(file));
  EXPECT_EQ(window->windowTitle(), "ZR518 [400-470 MHz] [File Name: start.dat][*]");
  prompter.answers = {QMessageBox::Ok};
  EXPECT_FALSE(window->openFile(path("missing.dat")));
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].title, "ZR518");
  EXPECT_EQ(window->windowTitle(), "ZR518 [400-470 MHz] [File Name: start.dat][*]");
}

// A name that is not valid UTF-8 opens from the command line's bytes and is saved back under the
// same bytes; a pipe or a device as the target of Save is refused and stays what it was.
TEST_F(DocumentTest, NamesTravelAsBytesAndSaveReplacesOnlyRegularFiles) {
  if (!kPipesInFolders) GTEST_SKIP() << "Windows names are UTF-16, and it has no pipes in folders";
  const QString sample = writeSample("sample.dat");
  const std::string odd = QFile::encodeName(dir.path()).toStdString() + "/caf\xE9-\xFF.dat";
  ASSERT_EQ(::rename(QFile::encodeName(sample).constData(), odd.c_str()), 0);
  ASSERT_TRUE(window->openSystemPath(odd));
  EXPECT_EQ(document.currentFileName(), odd);
  editChannel(1, 14550000);
  trigger("mnuFile_Save");
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(LoadDataFile(odd).image->byte(0), document.image().byte(0));
  // Saved under the same bytes, and nothing else beside it (Qt's own listing cannot show the name).
  const std::filesystem::path folder(QFile::encodeName(dir.path()).toStdString());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  const QString pipe = path("pipe.dat");
  ASSERT_TRUE(MakePipe(QFile::encodeName(pipe)));
  for (const QString& target : {pipe, QStringLiteral("/dev/null")}) {
    editChannel(2, 14560000);
    prompter.files = {target};
    prompter.answers = {QMessageBox::Ok};
    trigger("mnuFile_SaveAs");
    ASSERT_FALSE(prompter.prompts.empty());
    EXPECT_EQ(prompter.prompts.back().text,
              "\"" + target +
                  "\" could not be saved: it is not a regular file but a device, a pipe or a "
                  "socket.");
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.currentFileName(), odd);
  }
  EXPECT_EQ(QFileInfo(pipe).isFile(), false);
  EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
  prompter.answers = {QMessageBox::Ok};
  EXPECT_FALSE(window->openFile(pipe));  // refused at once, not blocked on the pipe
  document.takeSnapshot();
  ::unlink(odd.c_str());  // QTemporaryDir cannot name it either
}

// Every refusal of Open and Save names the file and says why in the window's language, never in
// the system's English; nothing is written and the document keeps its name.
TEST_F(DocumentTest, OpenAndSaveRefusalsSpeakTheWindowsLanguage) {
  const std::string folder = QFile::encodeName(dir.path()).toStdString();
  if (kPipesInFolders) {
    ASSERT_TRUE(MakePipe(QByteArray::fromStdString(folder + "/pipe.dat")));
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
  QFile empty(path("empty.dat"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  struct Case {
    const char* name;  // in the temporary folder, or an absolute path
    bool save;         // Save As to it, else Open it
    const char* english;
    const char* chinese;
  };
  // clang-format off
  const Case cases[] = {
      {"pipe.dat",          true,  "it is not a regular file but a device, a pipe or a socket.", "它不是普通文件，而是设备、管道或套接字。"},
      {"/dev/null",         true,  "it is not a regular file but a device, a pipe or a socket.", "它不是普通文件，而是设备、管道或套接字。"},
      {"folder.dat",        true,  "it is a folder.",                                           "它是一个文件夹。"},
      {"missing/x.dat",     true,  "the file or its folder does not exist.",                    "文件或其所在的文件夹不存在。"},
      {"pipe.dat",          false, "it is not a regular file but a device, a pipe or a socket.", "它不是普通文件，而是设备、管道或套接字。"},
      {"/dev/zero",         false, "it is not a regular file but a device, a pipe or a socket.", "它不是普通文件，而是设备、管道或套接字。"},
      {"folder.dat",        false, "it is a folder.",                                           "它是一个文件夹。"},
      {"missing.dat",       false, "the file or its folder does not exist.",                    "文件或其所在的文件夹不存在。"},
      {"empty.dat",         false, "the file is empty.",                                        "文件为空。"},
  };
  // clang-format on
  const std::string before = document.currentFileName();
  for (const Language language : {Language::English, Language::Chinese}) {
    window->switchLanguage(language);
    for (const Case& c : cases) {
      // The pipe and the devices in /dev are POSIX's.
      const bool special = c.name[0] == '/' || std::string_view(c.name) == "pipe.dat";
      if (special && !kPipesInFolders) continue;
      const QString target = c.name[0] == '/' ? QString::fromLatin1(c.name) : path(c.name);
      prompter.prompts.clear();
      prompter.answers = {QMessageBox::Ok};
      if (c.save) {
        editChannel(2, 14560000);
        prompter.files = {target};
        trigger(objname::kFileSaveAs);
        EXPECT_TRUE(document.isModified()) << c.name;
      } else {
        EXPECT_FALSE(window->openFile(target)) << c.name;
      }
      ASSERT_EQ(prompter.prompts.size(), 1u) << c.name;
      const QString reason =
          QString::fromUtf8(language == Language::English ? c.english : c.chinese);
      const QString expected =
          language == Language::English
              ? QStringLiteral("\"%1\" could not be %2: %3")
                    .arg(target, c.save ? QStringLiteral("saved") : QStringLiteral("opened"),
                         reason)
              : QStringLiteral("无法%1 \"%2\"：%3")
                    .arg(c.save ? QStringLiteral("保存") : QStringLiteral("打开"), target, reason);
      EXPECT_EQ(prompter.prompts[0].text, expected) << c.name;
      EXPECT_EQ(prompter.prompts[0].title, "ZR518");
      EXPECT_EQ(document.currentFileName(), before) << c.name;
    }
  }
  EXPECT_TRUE(QFileInfo(path("folder.dat")).isDir());
  EXPECT_FALSE(QFileInfo::exists(path("missing")));
  document.takeSnapshot();
}

}  // namespace
}  // namespace zr518::testing
