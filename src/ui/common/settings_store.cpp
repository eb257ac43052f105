// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/settings_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

#include "model/display_text.h"
#include "storage/safe_file.h"
#include "ui/common/window_texts.h"

namespace zr518 {
namespace {

constexpr const char* kLastModel = "LastModel";
constexpr const char* kLastModel2 = "LastModel2";
constexpr const char* kComPort = "ComPort";
constexpr const char* kLanguage = "Language";
constexpr const char* kPortDevice = "PortDevice";
constexpr const char* kBackUpBeforeWrite = "BackUpBeforeWrite";
constexpr const char* kVerifyAfterWrite = "VerifyAfterWrite";
constexpr const char* kKeyboardAndMouse = "KeyboardAndMouse";
constexpr const char* kFleetBackUpFolder = "FleetBackUpFolder";
constexpr const char* kRecentFiles = "RecentFiles";
constexpr const char* kWindowGeometry = "WindowGeometry";
constexpr const char* kGridColumns = "GridColumns";
constexpr const char* kAllColumns = "AllColumns";

// The key as it is actually spelt in the store, matched without regard to letter case.
QString StoredKey(const QSettings& settings, const QString& name) {
  const QStringList keys = settings.childKeys();
  for (const QString& key : keys) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return key;
  }
  return name;
}

std::optional<QVariant> Read(const QSettings& settings, const char* name) {
  const QString key = StoredKey(settings, QString::fromLatin1(name));
  if (!settings.contains(key)) return std::nullopt;
  return settings.value(key);
}

// A byte-sized value: a whole number 0..255. Anything else is a fault and yields the default.
int ReadByte(const QSettings& settings, const char* name, int defaultValue,
             std::vector<SettingsFault>& faults) {
  const std::optional<QVariant> value = Read(settings, name);
  if (!value) return defaultValue;
  bool ok = false;
  const qlonglong number = value->toString().trimmed().toLongLong(&ok);
  if (ok && number >= 0 && number <= 255) return static_cast<int>(number);
  faults.push_back({QString::fromLatin1(name), value->toString(), defaultValue});
  return defaultValue;
}

bool ReadFlag(const QSettings& settings, const char* name) {
  const std::optional<QVariant> value = Read(settings, name);
  return value && value->toString().trimmed() == QLatin1String("1");
}

void Write(QSettings& settings, const char* name, const QVariant& value) {
  settings.setValue(StoredKey(settings, QString::fromLatin1(name)), value);
}

// An empty text is not stored at all: the value's default stands for it.
void WriteText(QSettings& settings, const char* name, const QString& text) {
  if (text.isEmpty()) {
    settings.remove(StoredKey(settings, QString::fromLatin1(name)));
  } else {
    Write(settings, name, text);
  }
}

// A stored folder that can be used as it is: given by its full path and there now.
QString ReadFolder(const QSettings& settings, const char* name) {
  const std::optional<QVariant> value = Read(settings, name);
  if (!value) return {};
  const QString folder = value->toString();
  const QFileInfo info(folder);
  return !folder.isEmpty() && info.isAbsolute() && info.isDir() ? folder : QString();
}

// No settings file of ours comes near this size.
constexpr std::size_t kMaxSettingsFileSize = 64 * 1024;

// The two files QSettings looks at in a configuration folder: ORG/APP.conf and ORG.conf.
void AddSettingsFiles(QStringList& files, const QString& folder, const QString& suffix) {
  const QString org = QCoreApplication::organizationName();
  files << folder + QLatin1Char('/') + org + QLatin1Char('/') +
               QCoreApplication::applicationName() + suffix
        << folder + QLatin1Char('/') + org + suffix;
}

}  // namespace

QStringList SettingsStore::locations() {
  // QSettings reads as soon as it is made, so a store for a name nobody uses tells where the
  // user's folder is and what the files end in.
  const QSettings probe(QSettings::defaultFormat(), QSettings::UserScope,
                        QStringLiteral("zr518-settings-probe"), QStringLiteral("probe"));
  const QFileInfo file(probe.fileName());
  const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
  QStringList files;
  AddSettingsFiles(files, QFileInfo(file.absolutePath()).absolutePath(), suffix);
  // Every system folder, as the environment names them now: every entry of XDG_CONFIG_DIRS
  // (QSettings reads them all, in order), the default /etc/xdg without it, and whatever else the
  // system reports.
  QStringList folders;
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_DIRS");
  folders << (xdg.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")}
                            : xdg.split(QLatin1Char(':'), Qt::SkipEmptyParts));
  folders << QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
  const QSettings system(QSettings::defaultFormat(), QSettings::SystemScope,
                         QStringLiteral("zr518-settings-probe"), QStringLiteral("probe"));
  folders << QFileInfo(QFileInfo(system.fileName()).absolutePath()).absolutePath();
  for (const QString& folder : folders) AddSettingsFiles(files, folder, suffix);
  files.removeDuplicates();
  return files;
}

bool SettingsStore::usable() {
  for (const QString& name : locations()) {
    // Looked at before and through a descriptor opened without blocking: a pipe, a device or a
    // file far larger than ours is refused before Qt would open it. What is missing or out of
    // reach Qt cannot read either.
    const std::string path = QFile::encodeName(name).toStdString();
    const FileRead file = ReadRegularFile(path, kMaxSettingsFileSize);
    const bool harmful =
        file.kind == FileRead::Kind::TooLarge ||
        (file.kind == FileRead::Kind::Unreadable && file.reason == TextId::FileNotRegular);
    if (harmful) {
      qWarning("zr518: settings file %s is not a regular file of a sane size; using defaults",
               DisplayText(path, Escape::Controls).c_str());
      return false;
    }
  }
  return true;
}

SettingsLoad SettingsStore::load() {
  SettingsLoad result;
  if (!usable()) return result;
  QSettings settings;
  settings.beginGroup(QString::fromLatin1(kGroup));
  ShellSettings defaults;
  if (settings.childKeys().isEmpty()) {
    // A first run speaks the language of the desktop it starts on.
    if (QLocale().language() == QLocale::Chinese) defaults.language = Language::Chinese;
    result.firstRun = true;
    Write(settings, kLastModel, static_cast<int>(defaults.modelCode));
    Write(settings, kLastModel2, static_cast<int>(defaults.bandCode));
    Write(settings, kComPort, defaults.comPort);
    Write(settings, kLanguage, static_cast<int>(defaults.language));
    settings.endGroup();
    settings.sync();
    result.settings = defaults;
    return result;
  }
  ShellSettings& out = result.settings;
  out.modelCode =
      static_cast<std::uint8_t>(ReadByte(settings, kLastModel, defaults.modelCode, result.faults));
  out.bandCode =
      static_cast<std::uint8_t>(ReadByte(settings, kLastModel2, defaults.bandCode, result.faults));
  out.comPort = ReadByte(settings, kComPort, defaults.comPort, result.faults);
  const std::optional<QVariant> language = Read(settings, kLanguage);
  out.language = (language && language->toString().trimmed() == QLatin1String("1"))
                     ? Language::Chinese
                     : Language::English;
  if (const std::optional<QVariant> device = Read(settings, kPortDevice)) {
    out.portDevice = device->toString();
  }
  out.backUpBeforeWrite = ReadFlag(settings, kBackUpBeforeWrite);
  out.verifyAfterWrite = ReadFlag(settings, kVerifyAfterWrite);
  out.inputScheme =
      ReadFlag(settings, kKeyboardAndMouse) ? InputScheme::Standard : InputScheme::Classic;
  out.fleetBackUpFolder = ReadFolder(settings, kFleetBackUpFolder);
  return result;
}

void SettingsStore::save(const ShellSettings& values) {
  if (!usable()) return;
  QSettings settings;
  settings.beginGroup(QString::fromLatin1(kGroup));
  Write(settings, kLastModel, static_cast<int>(values.modelCode));
  Write(settings, kLastModel2, static_cast<int>(values.bandCode));
  Write(settings, kComPort, values.comPort);
  Write(settings, kLanguage, static_cast<int>(values.language));
  WriteText(settings, kPortDevice, values.portDevice);
  Write(settings, kBackUpBeforeWrite, values.backUpBeforeWrite ? 1 : 0);
  Write(settings, kVerifyAfterWrite, values.verifyAfterWrite ? 1 : 0);
  Write(settings, kKeyboardAndMouse, values.inputScheme == InputScheme::Standard ? 1 : 0);
  WriteText(settings, kFleetBackUpFolder, values.fleetBackUpFolder);
  settings.endGroup();
  settings.sync();
}

QStringList SettingsStore::loadRecentFiles() {
  if (!usable()) return {};
  QSettings settings;
  settings.beginGroup(QString::fromLatin1(kGroup));
  const std::optional<QVariant> stored = Read(settings, kRecentFiles);
  QStringList paths;
  if (stored) {
    // Whatever the file holds, only names: no empty entries, no repeats, no more than the menu.
    for (const QString& path : stored->toStringList()) {
      if (!path.isEmpty() && !paths.contains(path)) paths << path;
    }
  }
  return paths.mid(0, kMaxRecentFiles);
}

void SettingsStore::saveRecentFiles(const QStringList& paths) {
  if (!usable()) return;
  QSettings settings;
  settings.beginGroup(QString::fromLatin1(kGroup));
  Write(settings, kRecentFiles, paths.mid(0, kMaxRecentFiles));
  settings.endGroup();
  settings.sync();
}

SettingsStore::WindowLayout SettingsStore::loadWindowLayout() {
  if (!usable()) return {};
  QSettings settings;
  settings.beginGroup(QString::fromLatin1(kGroup));
  WindowLayout layout;
  if (const std::optional<QVariant> stored = Read(settings, kWindowGeometry))
    layout.geometry = stored->toByteArray();
  if (const std::optional<QVariant> stored = Read(settings, kGridColumns))
    layout.gridColumns = stored->toByteArray();
  if (const std::optional<QVariant> stored = Read(settings, kAllColumns))
    layout.allColumns = stored->toInt() == 1;
  return layout;
}

void SettingsStore::saveWindowLayout(const WindowLayout& layout) {
  if (!usable()) return;
  QSettings settings;
  settings.beginGroup(QString::fromLatin1(kGroup));
  Write(settings, kWindowGeometry, layout.geometry);
  Write(settings, kGridColumns, layout.gridColumns);
  Write(settings, kAllColumns, layout.allColumns ? 1 : 0);
  settings.endGroup();
  settings.sync();
}

QStringList SettingsStore::withRecentFile(QStringList paths, const QString& path) {
  paths.removeAll(path);
  paths.prepend(path);
  return paths.mid(0, kMaxRecentFiles);
}

QString SettingsStore::describe(const std::vector<SettingsFault>& faults, Language language) {
  QStringList lines;
  for (const SettingsFault& fault : faults) {
    lines << UiText(TextId::SettingOutOfRange, language)
                 .arg(fault.name, fault.storedValue, QString::number(fault.defaultValue));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace zr518
