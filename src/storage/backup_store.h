// SPDX-License-Identifier: GPL-3.0-or-later
// The one home of back-ups taken before a radio is written: their names (the single write's and
// the fleet's), two back-ups in the same second, the folder, pruning the oldest, and listing what
// each back-up holds. File names are bytes, as the system has them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/radio_image.h"
#include "model/result.h"
#include "model/saved_file.h"

namespace zr518 {

// A local date and time to the second, as back-up names carry it.
struct BackUpTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend auto operator<=>(const BackUpTime&, const BackUpTime&) = default;
};

BackUpTime BackUpTimeNow();

// Who a back-up is of. The single write names the radio's model as its identification gives it
// ("ZR5302"); a fleet names the port and the unit ("ttyUSB0-unit07").
struct BackUpOf {
  static BackUpOf Radio(const RadioImage& held);
  static BackUpOf Unit(std::string_view port, int unit);
  std::string tail;
  bool fleet = false;
};

// "ZR518-backup-2026-12-15_090507-ZR5302.dat", "ZR518-backup-2026-12-16_041530-ttyUSB0-unit07.dat";
// copy 2, 3, ... for a name already taken in the same second: "...-ZR5302-2.dat". The names sort
// by time.
std::string BackUpFileName(const BackUpOf& of, const BackUpTime& when, int copy = 1);

// A back-up file found in a folder, and what it holds.
struct BackUpEntry {
  std::string path;
  BackUpTime taken;  // from its name, else the file's time
  bool fleet = false;
  bool readable = false;
  std::string model;  // identification, model digit and band: "ZR 5301 136-174 MHz"
  int channels = 0;   // channels in use
};

class BackUpStore {
 public:
  // The single write keeps this many of its own back-ups in its folder.
  static constexpr std::size_t kKeptByWrite = 20;

  explicit BackUpStore(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }

  // Keeps held as a new back-up in the folder (made when missing) under a name no other file has,
  // saved safely. The path is where it went, or where it was to go when error is set.
  SavedFile keep(const RadioImage& held, const BackUpOf& of,
                 const BackUpTime& when = BackUpTimeNow()) const;

  // Removes the oldest of the single write's back-ups past kKeptByWrite; a fleet's back-ups and
  // other files are never touched, nor spare (the file open as the document, under any name).
  void pruneWrites(const std::string& spare) const;

  // Every back-up of both shapes in the folders, the newest first.
  static std::vector<BackUpEntry> List(const std::vector<std::string>& folders);

 private:
  std::string folder_;
};

// The shape of a back-up's file name, or nothing for any other name (a report, a data file).
std::optional<bool> IsFleetBackUpName(std::string_view name);

}  // namespace zr518
