// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down of the main window with the remembered settings, the language switch
// and the caption.
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#ifndef Q_OS_WIN
#include <QSerialPortInfo>
#endif
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "model/channel_table.h"
#include "model/settings_record.h"
#include "shell_fixture.h"
#include "ui/common/object_names.h"
#include "ui/common/settings_store.h"
#ifdef Q_OS_WIN
#include "link/port_names.h"
#endif
#include "ui/common/window_texts.h"
#include "ui/grid/channel_grid.h"
#include "ui/grid/channel_table_model.h"
#include "ui/grid/grid_columns.h"
#include "ui/main/port_menu.h"

namespace zr518::testing {
namespace {

// Starts and closes the main window over stored settings and checks what it shows, what it does to
// the document and what it stores for the next run. Most tests follow one path: WriteSettings()
// prepares the store, start() builds the window on the shared document, trigger() or a direct call
// changes something, and close() stores the choices that StoredSetting() or a second start() then
// reads back. The old window is destroyed with window.reset() before the next start. Zh() gives
// the expected Chinese text from the same table the program uses, so the language tests compare
// labels without repeating them.
QString Zh(TextId id) { return UiText(id, Language::Chinese); }

TEST_F(ShellTest, FirstRunStoresTheDefaultsAndComesUpInEnglish) {
  MainWindow& w = start();
  // The model is stored as a character code: 49 is '1', the value document.modelCode() gives
  // below.
  EXPECT_EQ(StoredSetting("LastModel").toInt(), 49);
  EXPECT_EQ(StoredSetting("LastModel2").toInt(), 0);
  EXPECT_EQ(StoredSetting("ComPort").toInt(), 1);
  EXPECT_EQ(StoredSetting("Language").toInt(), 0);
  // Settings that are simply absent are not reported; only a stored value that cannot be used may
  // raise a warning.
  EXPECT_TRUE(prompter.calls.empty());

  EXPECT_EQ(w.windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled][*]");
  EXPECT_TRUE(find(objname::kLanguageEnglish)->isChecked());
  EXPECT_FALSE(find(objname::kLanguageChinese)->isChecked());
  EXPECT_TRUE(find(objname::kPortCom1)->isChecked());
  for (const char* other :
       {objname::kPortCom2, objname::kPortCom3, objname::kPortCom4, objname::kPortSimulated}) {
    EXPECT_FALSE(find(other)->isChecked()) << other;
  }
  EXPECT_EQ(find(objname::kFileMenu)->text(), "&File");
  EXPECT_EQ(find(objname::kFileExit)->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(document.modelCode(), '1');
  // The channel context menu never sits in the menu bar; Deviation is a hidden entry.
  EXPECT_FALSE(find(objname::kChannelMenu)->isVisible());
  EXPECT_FALSE(find(objname::kEditDeviation)->isVisible());
  // Paste waits for the first Copy; entries without their dialog yet cannot be chosen.
  EXPECT_FALSE(find(objname::kChannelPaste)->isEnabled());
  EXPECT_FALSE(find(objname::kToolPaste)->isEnabled());
  for (const char* entry : {objname::kModelInfo, objname::kEditOptionalFeatures,
                            objname::kEditRadio, objname::kEditEmbeddedMessage}) {
    EXPECT_TRUE(find(entry)->isEnabled()) << entry;
  }
  EXPECT_TRUE(find<QWidget>(objname::kChannelEditButton)->isEnabled());
  EXPECT_TRUE(find<QWidget>(objname::kVfoMoreButton)->isEnabled());
  EXPECT_NE(find<QWidget>(objname::kChannelGrid), nullptr);
  // Typing a frequency right after start-up goes into the grid, not the read-only VFO box.
  EXPECT_EQ(w.focusWidget(), w.grid());
}

TEST_F(ShellTest, StoredValuesAreUsedWithNamesInAnyCase) {
  // The keys differ in case from the names the program stores. The model 50 is the character '2',
  // and band code 4 stands for 430-520 MHz.
  WriteSettings({{"lastmodel", 50}, {"LASTMODEL2", 4}, {"comport", 3}, {"Language", 1}});
  MainWindow& w = start();
  EXPECT_TRUE(prompter.calls.empty());
  EXPECT_EQ(document.modelCode(), '2');
  EXPECT_EQ(document.bandCode(), 4);
  EXPECT_EQ(document.bandLimits(), (BandLimits{430, 520}));
  EXPECT_EQ(w.windowTitle(), "ZR518 [430-520 MHz] [File Name: Untitled][*]");
  EXPECT_TRUE(find(objname::kPortCom3)->isChecked());
  EXPECT_EQ(w.language(), Language::Chinese);
  EXPECT_TRUE(find(objname::kLanguageChinese)->isChecked());
  EXPECT_EQ(find(objname::kFileMenu)->text(), QString::fromUtf8("文件(&F)"));
}

// One bad value for one setting; reported tells whether start-up must warn about it or fall back
// silently.
struct BadSettingCase {
  const char* name;
  QVariant value;
  bool reported;
};

TEST_F(ShellTest, AnUnusableStoredValueFallsBackToItsDefaultAndStartUpFinishes) {
  // Values that are out of range for the setting's type or not a number are reported. A plain
  // number that merely names no known band or language, such as 7 or 5, falls back without a
  // message.
  const BadSettingCase cases[] = {
      {"ComPort", 300, true},   {"LastModel", -1, true}, {"LastModel2", "abc", true},
      {"LastModel2", 7, false}, {"Language", 5, false},
  };
  for (const BadSettingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad value stands last, so that it replaces the good one of the same name. The good port
    // is 2 and not the default 1, which lets the check at the end tell a kept port from a
    // fallback.
    WriteSettings({{"LastModel", 49},
                   {"LastModel2", 0},
                   {"ComPort", 2},
                   {"Language", 0},
                   {QString::fromLatin1(c.name), c.value}});
    prompter.calls.clear();
    prompter.prompts.clear();
    // An answer is queued only where a question is expected, so none is left over for the next
    // case.
    if (c.reported) prompter.answers.push_back(QMessageBox::Ok);
    // A fresh document, so that the band and the unmodified state checked below come from this
    // start and not from the case before.
    document = Document();
    MainWindow& w = start();
    if (c.reported) {
      ASSERT_EQ(prompter.prompts.size(), 1u);
      EXPECT_EQ(prompter.prompts[0].icon, QMessageBox::Warning);
      EXPECT_EQ(prompter.prompts[0].title, "ZR518");
      // The warning has to name both the setting and the offending value, so that the user can
      // find it.
      EXPECT_TRUE(prompter.prompts[0].text.contains(QString::fromLatin1(c.name)));
      EXPECT_TRUE(prompter.prompts[0].text.contains(c.value.toString()));
    } else {
      EXPECT_TRUE(prompter.prompts.empty());
    }
    // The window is complete whatever was stored: grid laid out, texts set, snapshot taken.
    auto* grid = w.grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 128);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "RX Freq");
    EXPECT_EQ(w.language(), Language::English);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.bandLimits(), (BandLimits{136, 174}));
    // Only the case that spoils ComPort may end on COM1; in the others the stored COM2 has to
    // survive the bad neighbour.
    const bool comPortBad = QLatin1String(c.name) == QLatin1String("ComPort");
    EXPECT_TRUE(find(comPortBad ? objname::kPortCom1 : objname::kPortCom2)->isChecked());
    window.reset();
  }
}

// A settings file that is a pipe (reading it would never end) or far too large (reading it would
// take seconds) is neither read nor written: the window comes up at once on the defaults, and the
// file stays what it was.
TEST_F(ShellTest, AnUnreadableSettingsFileIsLeftAloneAndTheDefaultsAreUsed) {
  // Creates the settings file, so that there is one to remove in the first pass that runs.
  WriteSettings({{"Language", 1}});
  const QString file = QSettings().fileName();
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "pipe" : "large file");
    // Where a folder cannot hold named pipes, only the large file is tried.
    if (pipe && !kPipesInFolders) continue;
    // Removes the file written above or the pipe of the pass before; that it is still there also
    // shows that start-up did not delete it.
    ASSERT_TRUE(QFile::remove(file));
    const QByteArray name = QFile::encodeName(file);
    if (pipe) {
      ASSERT_TRUE(MakePipe(name));
    } else {
      QFile large(file);
      ASSERT_TRUE(large.open(QIODevice::WriteOnly));
      ASSERT_TRUE(large.resize(50 * 1024 * 1024));  // sparse: no 50 MB written
    }
    document = Document();
    start();
    EXPECT_EQ(window->language(), Language::English);
    // The window goes first, so that anything written while it is destroyed would show in the
    // check of the file.
    window.reset();
    struct stat status {};
    // stat() looks at the file without opening it, so the pipe cannot block the test itself.
    ASSERT_EQ(::stat(name.constData(), &status), 0);
    EXPECT_EQ(S_ISFIFO(status.st_mode), pipe);
    if (!pipe) {
      EXPECT_EQ(status.st_size, 50 * 1024 * 1024);
    }
  }
  QFile::remove(file);
}

// Every file the settings may be read from is looked at before Qt opens it: a pipe as either
// name (TARNEL/ZR518 and TARNEL) in any folder of XDG_CONFIG_DIRS, not only the first, leaves
// the store unused instead of hanging start-up.
TEST_F(ShellTest, APipeInAnySettingsFolderIsLeftAlone) {
  if (!kPipesInFolders) GTEST_SKIP() << "no named pipes in a folder here";
  QTemporaryDir folders;
  ASSERT_TRUE(folders.isValid());
  const QString first = folders.filePath(QStringLiteral("first"));
  const QString later = folders.filePath(QStringLiteral("later"));
  ASSERT_TRUE(QDir().mkpath(first));
  ASSERT_TRUE(QDir().mkpath(later + QStringLiteral("/TARNEL")));
  // Kept for the end of the test, because the variable belongs to the whole process and later
  // tests would see the change.
  const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
  // The doubled colon makes an empty entry between the two folders; the search must go on past it
  // and still reach the later one.
  qputenv("XDG_CONFIG_DIRS", (first + QStringLiteral("::") + later).toUtf8());
  // The suffix is taken from the path Qt itself uses, so that the names built below match the
  // files it would open.
  const QString suffix = QLatin1Char('.') + QFileInfo(QSettings().fileName()).suffix();
  const QStringList locations = SettingsStore::locations();
  // The user's own file says Chinese. As long as a pipe is in the way, load() must answer English,
  // which shows that this file was not read either.
  WriteSettings({{"Language", 1}});
  // Only the later folder has a TARNEL subfolder, so both names are tried there and just the plain
  // one in the first.
  for (const QString& name : {later + QStringLiteral("/TARNEL") + suffix,
                              later + QStringLiteral("/TARNEL/ZR518") + suffix,
                              first + QStringLiteral("/TARNEL") + suffix}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(locations.contains(name));
    ASSERT_TRUE(MakePipe(QFile::encodeName(name)));
    EXPECT_FALSE(SettingsStore::usable());
    const SettingsLoad load = SettingsStore::load();
    EXPECT_EQ(load.settings.language, Language::English);
    // Each pipe goes before the next is made, so that every name is shown to block the store by
    // itself.
    ASSERT_TRUE(QFile::remove(name));
  }
  // With the last pipe gone the store works again and the Chinese setting returns, so the refusals
  // were not permanent.
  EXPECT_TRUE(SettingsStore::usable());
  EXPECT_EQ(SettingsStore::load().settings.language, Language::Chinese);
  // A null value means the variable was not set at all, which differs from set but empty, so it is
  // removed again and not set to nothing.
  if (saved.isNull()) {
    qunsetenv("XDG_CONFIG_DIRS");
  } else {
    qputenv("XDG_CONFIG_DIRS", saved);
  }
}

TEST_F(ShellTest, ShutDownStoresModelBandPortAndLanguage) {
  start();
  trigger(objname::kLanguageChinese);
  trigger(objname::kPortCom4);
  document.image().setByte(settings::kModelCode, '2');
  document.image().setByte(settings::kBandCode, 3);
  // The model and band were written straight into the image. The snapshot makes them count as
  // saved, so close() has no question to ask.
  document.takeSnapshot();
  EXPECT_TRUE(window->close());
  // The character '2' is stored as its code, 50.
  EXPECT_EQ(StoredSetting("LastModel").toInt(), 50);
  EXPECT_EQ(StoredSetting("LastModel2").toInt(), 3);
  EXPECT_EQ(StoredSetting("ComPort").toInt(), 4);
  EXPECT_EQ(StoredSetting("Language").toInt(), 1);
  window.reset();

  // A device path (here the simulated radio) is remembered beside ComPort and comes back.
  document = Document();
  start();
  EXPECT_TRUE(find(objname::kPortCom4)->isChecked());
  // Band code 3, stored by the first window, comes back as 400-480 MHz in a fresh document.
  EXPECT_EQ(document.bandLimits(), (BandLimits{400, 480}));
  trigger(objname::kPortSimulated);
  EXPECT_FALSE(find(objname::kPortCom4)->isChecked());
  EXPECT_TRUE(window->close());
  window.reset();
  start();
  EXPECT_TRUE(find(objname::kPortSimulated)->isChecked());
  EXPECT_EQ(window->portChoice().device, "sim:");
  // Choosing a device leaves the last COM number in the store; the device takes precedence over it
  // at the next start.
  EXPECT_EQ(StoredSetting("ComPort").toInt(), 4);
}

TEST_F(ShellTest, OtherPortTakesADevicePathAndShowsItChecked) {
  start();
  // One answer only: the second time the question is asked there is none left, which counts as
  // cancelling it.
  prompter.texts.push_back(QStringLiteral("/dev/ttyFAKE7"));
  trigger(objname::kPortOther);
  EXPECT_EQ(prompter.calls.back(), "text:Device path of the serial port:");
  EXPECT_EQ(window->portChoice().device, "/dev/ttyFAKE7");
  auto* custom = find(objname::kPortCustom);
  EXPECT_TRUE(custom->isVisible());
  EXPECT_TRUE(custom->isChecked());
  EXPECT_TRUE(custom->text().contains("/dev/ttyFAKE7"));
  EXPECT_FALSE(find(objname::kPortCom1)->isChecked());
  // Cancelling the question keeps the port.
  trigger(objname::kPortOther);
  EXPECT_EQ(window->portChoice().device, "/dev/ttyFAKE7");
  trigger(objname::kPortCom2);
  // A fixed port clears the device path, and the entry made for that path disappears from the
  // menu.
  EXPECT_EQ(window->portChoice(), (PortChoice{2, QString()}));
  EXPECT_FALSE(custom->isVisible());
}

TEST_F(ShellTest, PortMenuListsTheSystemsPortsEachTimeItOpens) {
  start();
  auto* menu = find<QMenu>(objname::kPortMenu);
  QStringList expected;
#ifdef Q_OS_WIN
  // The registry's COM ports beyond COM1..COM4 (wine's are COM1..COM4 alone).
  for (const SystemPort& port : OtherSystemPorts()) expected << port.location;
#else
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    // The prefix "/dev/ttyS" has nine characters, so mid(9) is the port's number: /dev/ttyS4 is
    // expected in the list, /dev/ttyS0 to /dev/ttyS3 are not.
    if (!info.systemLocation().startsWith("/dev/ttyS") ||
        info.systemLocation().mid(9).toInt() > 3) {
      expected << info.systemLocation();
    }
  }
#endif
  // The second round shows that opening the menu again replaces the listed ports instead of adding
  // them once more.
  for (int round = 0; round < 2; ++round) {
    // The signal is emitted by hand, so the list is filled without a popup that would wait for the
    // user.
    Q_EMIT menu->aboutToShow();
    QStringList listed;
    int placeholders = 0;
    for (QAction* action : menu->actions()) {
      if (action->objectName() != objname::kPortSystem) continue;
      // Entries for real ports are enabled and carry their path as data; a disabled one is the
      // note that there are none, and it may appear only when the list is empty.
      if (action->isEnabled()) {
        listed << action->data().toString();
      } else {
        ++placeholders;
        EXPECT_EQ(action->text(), "No serial ports found");
      }
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(placeholders, expected.isEmpty() ? 1 : 0);
  }
  // The fixed entries keep their order: COM1..COM4 first, the simulated radio last.
  const QList<QAction*> actions = menu->actions();
  EXPECT_EQ(actions.first()->objectName(), objname::kPortCom1);
  EXPECT_EQ(actions.last()->objectName(), objname::kPortSimulated);
}

TEST_F(ShellTest, LanguageSwitchRelabelsMenusToolbarGridAndRows) {
  MainWindow& w = start();
  // Channel 1 in use with High power and no tones, so its row has language-dependent texts.
  ChannelRecord ch = Channel(document.image(), 1);
  ch.setRxFreq(14550000);
  SetChannelInUse(document.image(), 1, true);
  ch.setByte(12, 0x03);
  w.refreshFromImage();
  auto* model = w.grid()->model();
  // Model rows count from 0, so channel 1 is row 0. The grid's own calls take the channel number:
  // setCurrentCell(4, 1) below is model row 3.
  const QModelIndex power = model->index(0, 5);
  EXPECT_EQ(model->data(power).toString(), "High");

  // An edit still open in the grid is stored before the texts change.
  w.grid()->setCurrentCell(4, 1);
  auto* editor = qobject_cast<QLineEdit*>(w.grid()->openCellEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("146.1"));
  trigger(objname::kLanguageChinese);
  EXPECT_FALSE(w.grid()->isEditing());
  // The open text "146.1" must arrive as 14610000, that is 146.10000 MHz in steps of 10 Hz.
  EXPECT_EQ(Channel(std::as_const(document.image()), 4).rxFreq(), 14610000);
  EXPECT_EQ(model->index(3, 1).data().toString(), "146.10000");
  EXPECT_EQ(w.language(), Language::Chinese);
  EXPECT_TRUE(find(objname::kLanguageChinese)->isChecked());
  EXPECT_FALSE(find(objname::kLanguageEnglish)->isChecked());
  EXPECT_EQ(find(objname::kProgramRead)->text(), Zh(TextId::MenuReadFromRadio));
  EXPECT_EQ(find(objname::kPortMenu)->text(), Zh(TextId::MenuCommunicationPort));
  EXPECT_EQ(find(objname::kToolRead)->toolTip(), Zh(TextId::ToolRead));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), Zh(TextId::RxFreq));
  EXPECT_EQ(model->data(power).toString(), Zh(TextId::High));
  EXPECT_EQ(find<QLabel>(objname::kManualOptionLabel)->text(), Zh(TextId::Manual));
  EXPECT_EQ(find<QComboBox>(objname::kManualOption)->itemText(0), Zh(TextId::Off));
  EXPECT_EQ(find<QGroupBox>(objname::kChannelFrame)->title(), Zh(TextId::MemoryChannel));
  // Fixed captions stay as they are.
  EXPECT_EQ(find(objname::kChannelCopy)->text(), "&Copy");
  EXPECT_EQ(find(objname::kPortCom1)->text(), "COM1");
  // The caption is the same in both languages.
  EXPECT_EQ(w.windowTitle(), "ZR518 [136-174 MHz] [File Name: Untitled][*]");
  // Relabelling writes nothing into the image.
  EXPECT_TRUE(document.isModified());  // channel 1 was set up above, after the snapshot
  // Taken after the edit was stored, so that only the switch back to English lies between the two
  // images.
  const RadioImage before = document.image();
  trigger(objname::kLanguageEnglish);
  EXPECT_EQ(document.image(), before);
  EXPECT_EQ(find(objname::kProgramRead)->text(), "&Read from Radio");
  EXPECT_EQ(model->data(power).toString(), "High");
}

// The controls of the central area sit at fixed places; the Chinese menu bar is taller than the
// English one, so a switch at run time must not push the bottom row under the status bar.
TEST_F(ShellTest, NoControlIsCutOffInEitherLanguage) {
  MainWindow& w = start();
  w.show();
  auto* central = find<QWidget>(objname::kCentralArea);
  for (Language language : {Language::Chinese, Language::English}) {
    trigger(language == Language::Chinese ? objname::kLanguageChinese : objname::kLanguageEnglish);
    // Lets the changed menu bar height reach the central area before the controls are measured.
    QCoreApplication::processEvents();
    // Direct children only: geometry() is relative to a widget's parent, so deeper ones could not
    // be compared with this area.
    for (QWidget* child : central->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(central->rect().contains(child->geometry()))
          << child->objectName().toStdString() << " in language " << static_cast<int>(language);
    }
  }
}

TEST_F(ShellTest, ManualOptionWritesOnlyWhenTheUserChooses) {
  MainWindow& w = start();
  auto* cbo = find<QComboBox>(objname::kManualOption);
  // Bit 1 holds the option. Bit 5 of the same byte is set as a neighbour that the writes below
  // must leave alone.
  document.image().setBit(settings::kManual.address, 1, false);
  document.image().setBit(settings::kManual.address, 5, true);
  w.refreshFromImage();
  EXPECT_EQ(cbo->currentIndex(), 0);
  const std::uint8_t shown = document.image().byte(settings::kManual.address);
  cbo->setCurrentIndex(1);  // set from code: no write
  EXPECT_EQ(document.image().byte(settings::kManual.address), shown);
  // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the signal
  // stands in for a click.
  Q_EMIT cbo->activated(1);  // the user's choice
  // Only bit 1 may change: a byte of 0x20 would become 0x22, and the choice of entry 0 brings it
  // back to 0x20.
  EXPECT_EQ(document.image().byte(settings::kManual.address), shown | 0x02);
  Q_EMIT cbo->activated(0);
  EXPECT_EQ(document.image().byte(settings::kManual.address), shown);
}

TEST_F(ShellTest, WindowIsLaidOutInTwipsAndShowsTheDateAndTime) {
  MainWindow& w = start();
  const double dpi = w.logicalDpiX();
  // A twip is 1/1440 inch. At 96 dpi 15 twips make a pixel, so the width of 8985 becomes 599. Each
  // number is rounded by itself, so the window has to round the same way.
  auto px = [dpi](int twips) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); };
  EXPECT_EQ(w.width(), px(8985));
  EXPECT_EQ(find<QWidget>(objname::kChannelFrame)->geometry(),
            QRect(px(120), px(1050), px(8660), px(4815)));
  EXPECT_EQ(find<QWidget>(objname::kVfoRow)->geometry(), QRect(px(120), 0, px(8660), px(1035)));
  EXPECT_EQ(find<QWidget>(objname::kChannelGrid)->size(), QSize(px(8415), px(4455)));
  EXPECT_FALSE(find<QLabel>(objname::kStatusDate)->text().isEmpty());
  EXPECT_FALSE(find<QLabel>(objname::kStatusTime)->text().isEmpty());
  // The buttons are named by their key property, which does not depend on the language, with a bar
  // for each separator.
  const QStringList keys = [&] {
    QStringList out;
    for (QAction* a : find<QToolBar>(objname::kToolBar)->actions()) {
      out << (a->isSeparator() ? QStringLiteral("|") : a->property("key").toString());
    }
    return out;
  }();
  EXPECT_EQ(keys.join(QLatin1Char(' ')), "New Open Save | Copy Paste Clear | Read Write | About");
  for (QAction* a : find<QToolBar>(objname::kToolBar)->actions()) {
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->icon().isNull()) << a->property("key").toString().toStdString();
    }
  }
}

TEST_F(ShellTest, FirstRunInAChineseLocaleComesUpInChinese) {
  // A default-constructed QLocale is a copy of the current default, kept so that it can be put
  // back after each start.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  start();
  QLocale::setDefault(before);
  EXPECT_EQ(StoredSetting("Language").toInt(), 1);
  EXPECT_TRUE(find(objname::kLanguageChinese)->isChecked());
  EXPECT_EQ(find(objname::kProgramRead)->text(), Zh(TextId::MenuReadFromRadio));
  // Only the first run asks the locale: a stored choice wins from then on.
  window->switchLanguage(Language::English);
  window->close();
  window.reset();
  // The locale is Chinese again, so English can only come from the stored choice.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  start();
  QLocale::setDefault(before);
  EXPECT_TRUE(find(objname::kLanguageEnglish)->isChecked());
}

TEST_F(ShellTest, TheGridTakesTheRoomOfABiggerWindowAndTheDesignSizeIsTheLeast) {
  start();
  window->show();
  QWidget* area = window->findChild<QWidget*>(objname::kCentralArea);
  auto* grid = window->findChild<QWidget*>(objname::kChannelGrid);
  auto* button = window->findChild<QWidget*>(objname::kChannelEditButton);
  auto* option = window->findChild<QWidget*>(objname::kManualOption);
  auto* vfo = window->findChild<QWidget*>(objname::kVfoRow);
  // Places and sizes are recorded after show(), since the checks below compare against the
  // laid-out window and not against fixed numbers.
  const QSize gridAtStart = grid->size();
  const QRect buttonAtStart = button->geometry();
  const int optionAtStart = option->y();
  const QSize areaAtStart = area->size();
  const QRect vfoAtStart = vfo->geometry();
  EXPECT_GE(area->width(), area->minimumWidth());
  window->resize(window->size() + QSize(300, 200));
  QApplication::processEvents();
  const QSize grown = area->size() - areaAtStart;
  // The bars around the area keep their size, so all of the growth has to reach it.
  EXPECT_EQ(grown, QSize(300, 200));
  // The grid takes the whole growth in both directions, while the edit button and the option below
  // it only move with the edge.
  EXPECT_EQ(grid->size(), gridAtStart + grown);
  EXPECT_EQ(button->geometry(), buttonAtStart.translated(grown.width(), grown.height()));
  EXPECT_EQ(option->y(), optionAtStart + grown.height());
  // The VFO row keeps its design size: its boxes do not stretch.
  EXPECT_EQ(vfo->geometry(), vfoAtStart);
  // Smaller than the design: the window keeps the design size, the controls their places.
  window->resize(200, 150);
  QApplication::processEvents();
  EXPECT_GE(area->width(), area->minimumWidth());
  EXPECT_GE(area->height(), area->minimumHeight());
  // The window may stop a little above the area's least size; this is what remains over it.
  const QSize beyond = area->size() - area->minimumSize();
  // Takes the grid back to its size at the area's minimum, then adds the remainder. If the area
  // began 10 pixels above its minimum height and ended 4 above it, the grid must be 6 pixels lower
  // than at the start.
  EXPECT_EQ(grid->size(), gridAtStart - (areaAtStart - area->minimumSize()) + beyond);
}

TEST_F(ShellTest, SizePlaceAndColumnWidthsAreRememberedForTheNextStart) {
  start();
  window->show();
  const QSize designSize = window->size();
  window->resize(designSize + QSize(240, 120));
  window->grid()->setColumnWidth(kColRx, 150);
  // Pending resize events are handled first, so that the geometry recorded next is the final one.
  QApplication::processEvents();
  // The geometry the window leaves behind when it closes, not its left edge.
  const QRect left = window->geometry();
  window->close();
  window.reset();

  start();
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->geometry(), left);
  EXPECT_EQ(window->grid()->columnWidth(kColRx), 150);
  // The TX column was not touched, so a width of 150 there would mean that widths are not kept
  // column by column.
  EXPECT_NE(window->grid()->columnWidth(kColTx), 150);
}

TEST_F(ShellTest, AllColumnsStartsOffAndIsRememberedWithAnEarlierRunsWidths) {
  // Widths stored by a run whose grid had seven columns: kept, and the new columns stay hidden.
  start();
  QHeaderView* header = window->grid()->horizontalHeader();
  window->grid()->setColumnWidth(kColTx, 140);
  const QByteArray seven = header->saveState();
  // The old window goes before the widths are written, so that nothing it stores can come after
  // them.
  window.reset();
  WriteSettings({{QStringLiteral("GridColumns"), seven}});

  start();
  EXPECT_FALSE(find<QAction>(objname::kViewAllColumns)->isChecked());
  EXPECT_EQ(window->grid()->columnWidth(kColTx), 140);
  for (int c = kBasicGridColumns; c < kGridColumns; ++c)
    EXPECT_TRUE(window->grid()->isColumnHidden(c)) << c;

  trigger(objname::kViewAllColumns);
  for (int c = kBasicGridColumns; c < kGridColumns; ++c)
    EXPECT_FALSE(window->grid()->isColumnHidden(c)) << c;
  window->close();
  window.reset();
  // The switch is stored as a number, 1 for on.
  EXPECT_EQ(StoredSetting(QStringLiteral("AllColumns")).toInt(), 1);

  start();
  EXPECT_TRUE(find<QAction>(objname::kViewAllColumns)->isChecked());
  EXPECT_TRUE(window->grid()->allColumns());
  EXPECT_FALSE(window->grid()->isColumnHidden(kColTxStop));
  // The width from the first run must survive both the hidden columns and their return.
  EXPECT_EQ(window->grid()->columnWidth(kColTx), 140);
}

TEST_F(ShellTest, CtrlQQuitsAsExitDoes) {
  start();
  window->show();
  window->activateWindow();
  // A shortcut works only in the active window, so the key must not be sent before the window
  // system has made it active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Sent to the native window, so the key takes the route on which shortcuts are matched.
  QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  // Nothing is unsaved, so the window closes without a question.
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace zr518::testing
