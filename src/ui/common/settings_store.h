// SPDX-License-Identifier: GPL-3.0-or-later
// The four remembered values of the program (model digit, band code, serial port, language), the
// chosen device path and the fleet's back-up folder, kept per user in QSettings ("TARNEL" /
// "ZR518", group "BackUp").
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "model/settings_record.h"
#include "model/text_table.h"
#include "ui/common/input_scheme.h"

namespace zr518 {

struct ShellSettings {
  // "LastModel": the model code of the image.
  std::uint8_t modelCode = static_cast<std::uint8_t>(ModelCode::Vhf);
  std::uint8_t bandCode = 0;              // "LastModel2": the band code of the image
  int comPort = 1;                        // "ComPort": ComPortNumber
  Language language = Language::English;  // "Language": 1 Chinese, anything else English
  // "PortDevice": a device path or the simulated radio chosen in the port menu; empty when the
  // port is COM<comPort>.
  QString portDevice;
  // "BackUpBeforeWrite", "VerifyAfterWrite": the Program menu's check items, 1 for on.
  bool backUpBeforeWrite = false;
  bool verifyAfterWrite = false;
  // "FleetBackUpFolder": the folder the fleet window's back-ups last went into; empty for the
  // default beside the write's back-ups, and when the stored one is not an existing folder given
  // by its full path (a drive no longer there, say).
  QString fleetBackUpFolder;
  // "KeyboardAndMouse": 1 for the Standard scheme, anything else Classic.
  InputScheme inputScheme = InputScheme::Classic;
};

// A stored value that could not be used; the first-run default took its place.
struct SettingsFault {
  QString name;
  QString storedValue;
  int defaultValue = 0;
};

struct SettingsLoad {
  ShellSettings settings;
  bool firstRun = false;
  std::vector<SettingsFault> faults;
};

class SettingsStore {
 public:
  static constexpr const char* kGroup = "BackUp";

  // Reads the settings; on the first run creates them with the defaults and stores those, the
  // language being the system's (Chinese for a Chinese locale, else English).
  // Names are matched without regard to letter case. A value outside 0..255 (or no number)
  // is reported in faults and replaced by its default; a missing value yields its default.
  static SettingsLoad load();
  // Stores every value (shut-down). Failures to write are not reported.
  static void save(const ShellSettings& values);

  // File > Recent Files: full paths, the newest first, at most kMaxRecentFiles. Stored at once
  // (value "RecentFiles"), so a second window or a crash loses none.
  static constexpr int kMaxRecentFiles = 8;
  static QStringList loadRecentFiles();
  static void saveRecentFiles(const QStringList& paths);
  // The list with path put first (moved there when it was in it already), cut to the maximum.
  static QStringList withRecentFile(QStringList paths, const QString& path);

  // Every file QSettings may read for the program: ORG/APP.conf and ORG.conf in the user's
  // folder and in every system folder (each entry of XDG_CONFIG_DIRS as it is now).
  static QStringList locations();
  // Whether each of them that exists is a regular file of sane size, looked at without blocking.
  // When one is not (a pipe would hang start-up), the store is neither read nor written and the
  // defaults are used.
  static bool usable();

  // The main window's size and place and the grid's column widths, as Qt saves them
  // ("WindowGeometry", "GridColumns"), empty before the first shut-down; and whether View > All
  // Columns is ticked ("AllColumns", 1 for on).
  struct WindowLayout {
    QByteArray geometry;
    QByteArray gridColumns;
    bool allColumns = false;
  };
  static WindowLayout loadWindowLayout();
  static void saveWindowLayout(const WindowLayout& layout);

  // The text that tells the user which stored values were replaced.
  static QString describe(const std::vector<SettingsFault>& faults, Language language);
};

}  // namespace zr518
