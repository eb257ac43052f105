// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/backup_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "model/channel_table.h"
#include "model/display_text.h"
#include "model/settings_record.h"
#include "model/text_table.h"
#include "storage/data_file.h"
#include "storage/same_file.h"

namespace zr518 {
namespace {

namespace fs = std::filesystem;

// Names, writes, prunes and lists back-up files, with the file name as the only record of when a
// back-up was taken and of which kind it is. BackUpFileName builds a name from the prefix, a time
// stamp and a tail; SplitName takes it apart again, and IsFleetBackUpName tells the two kinds by
// the tail. Pruning and listing both choose files through that check, so a change to the name's
// shape has to be made on the building and the parsing side together.
constexpr std::string_view kBackUpPart = "-backup-";
constexpr std::string_view kSuffix = ".dat";
constexpr std::size_t kStampLength = 17;  // "2026-12-15_090507"

std::string Prefix() { return std::string(kProductName) + std::string(kBackUpPart); }

// Empty text does not count as digits. The cast is needed because isdigit is undefined for
// negative char values, which bytes from 0x80 up can be.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

bool AllAlnum(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
}

// "...-2" of a second back-up in the same second dropped.
std::string_view WithoutCopy(std::string_view tail) {
  // "ZR5302-2" becomes "ZR5302", while "ttyUSB0-unit07" stays whole because "unit07" is not digits
  // only.
  const std::size_t dash = tail.rfind('-');
  if (dash != std::string_view::npos && AllDigits(tail.substr(dash + 1))) {
    return tail.substr(0, dash);
  }
  return tail;
}

// The part after the time stamp ("ZR5302", "ttyUSB0-unit07-2"), and the time, of a back-up's name.
std::optional<std::pair<BackUpTime, std::string_view>> SplitName(std::string_view name) {
  const std::string prefix = Prefix();
  // The shortest name that passes has the prefix, the stamp, one dash and the suffix, so the
  // indexing and the substr lengths further down stay in range.
  if (name.size() < prefix.size() + kStampLength + 1 + kSuffix.size() ||
      name.substr(0, prefix.size()) != prefix || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string stamp(name.substr(prefix.size(), kStampLength));
  BackUpTime t;
  char sep1 = 0, sep2 = 0, under = 0;
  int used = 0;
  // sscanf does not count %n among its nine conversions; used must come to 17, the whole stamp.
  // Because %2d also takes blanks and signs, the six characters from position 11 on are checked as
  // digits separately.
  if (std::sscanf(stamp.c_str(), "%4d%c%2d%c%2d%c%2d%2d%2d%n", &t.year, &sep1, &t.month, &sep2,
                  &t.day, &under, &t.hour, &t.minute, &t.second, &used) != 9 ||
      used != static_cast<int>(kStampLength) || sep1 != '-' || sep2 != '-' || under != '_' ||
      !AllDigits(std::string_view(stamp).substr(11))) {
    return std::nullopt;
  }
  const std::size_t after = prefix.size() + kStampLength;
  if (name[after] != '-') return std::nullopt;
  // The tail is a view into the caller's name, which must outlive it. It can be empty;
  // IsFleetBackUpName then rejects the name.
  return std::make_pair(t, name.substr(after + 1, name.size() - after - 1 - kSuffix.size()));
}

BackUpTime LocalTime(std::time_t seconds) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // std::tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string Trimmed(std::string text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  return std::string(first, text.end());
}

// "ZR 5301 136-174 MHz": what the radio called itself when it was backed up.
std::string ModelText(const RadioImage& image) {
  const ConstSettingsRecord settings = Settings(image);
  std::string text = Trimmed(DisplayText(settings.identification()));
  const std::uint8_t digit = settings.modelCodeByte();
  // Only a printable ASCII byte is added, directly after the trimmed identification; a byte such
  // as 0xFF is left out.
  if (digit >= 0x20 && digit < 0x7F) text.push_back(static_cast<char>(digit));
  if (const auto band = settings.bandEdges()) {
    text += " " + std::to_string(band->lower) + "-" + std::to_string(band->upper) + " MHz";
  }
  return text;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

}  // namespace

BackUpTime BackUpTimeNow() { return LocalTime(std::time(nullptr)); }

BackUpOf BackUpOf::Radio(const RadioImage& held) {
  // The identification as the radio gives it ("ZR 5301"), letters and digits only.
  std::string model;
  const auto ident = Settings(held).identAnswer();
  for (int i = 0; i < settings::kIdentMatchLength; ++i) {
    const auto c = static_cast<unsigned char>(ident[static_cast<std::size_t>(i)]);
    if (c < 0x80 && std::isalnum(c) != 0) model.push_back(static_cast<char>(c));
  }
  // The tail must not be empty and must hold only letters and digits, or IsFleetBackUpName would
  // not know the file as a single write's and pruning would pass it by.
  if (model.empty()) model = "unknown";
  return {model, false};
}

BackUpOf BackUpOf::Unit(std::string_view port, int unit) {
  // The port as a name part: "/dev/ttyUSB0" -> "ttyUSB0", "sim:2" -> "sim2".
  const std::size_t slash = port.rfind('/');
  std::string name(slash == std::string_view::npos ? port : port.substr(slash + 1));
  std::erase(name, ':');
  // IsFleetBackUpName wants at least one character before "-unit", so a port such as "/dev/" still
  // needs a name here.
  if (name.empty()) name = "port";
  char number[16];
  std::snprintf(number, sizeof number, "%02d", unit);
  return {name + "-unit" + number, true};
}

std::string BackUpFileName(const BackUpOf& of, const BackUpTime& when, int copy) {
  char stamp[32];
  // Fixed widths with leading zeros make the order of the text the order of time.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d%02d", when.year, when.month, when.day,
                when.hour, when.minute, when.second);
  std::string name = Prefix() + stamp + "-" + of.tail;
  if (copy > 1) name += "-" + std::to_string(copy);
  return name + std::string(kSuffix);
}

std::optional<bool> IsFleetBackUpName(std::string_view name) {
  const auto split = SplitName(name);
  if (!split) return std::nullopt;
  const std::string_view tail = WithoutCopy(split->second);
  const std::size_t unit = tail.rfind("-unit");
  // For "ttyUSB0-unit07" the mark is at 7 and "07" follows, so it is a fleet's. Searching from the
  // end lets the port itself contain "-unit".
  if (unit != std::string_view::npos && unit > 0 && AllDigits(tail.substr(unit + 5))) return true;
  if (AllAlnum(tail)) return false;
  return std::nullopt;
}

SavedFile BackUpStore::keep(const RadioImage& held, const BackUpOf& of,
                            const BackUpTime& when) const {
  SavedFile saved;
  saved.path = Joined(folder_, BackUpFileName(of, when));
  std::error_code ec;
  fs::create_directories(fs::path(folder_), ec);
  if (ec || !fs::is_directory(fs::path(folder_), ec)) {
    const std::string why = ec ? ec.message() : "not a folder";
    saved.error = Error{TextId::FileSystemError, folder_ + ": " + why};
    return saved;
  }
  // Two back-ups within one second (a write retried at once, a fleet run again) keep both.
  for (int copy = 2; fs::exists(fs::symlink_status(fs::path(saved.path), ec)); ++copy) {
    // The loop tests the name itself and not what a link points to, so a dangling link also counts
    // as taken. The path keeps the last name tried, even when saving fails.
    saved.path = Joined(folder_, BackUpFileName(of, when, copy));
  }
  if (const Status written = SaveDataFile(saved.path, held); !written) {
    saved.error = written.error();
  }
  return saved;
}

void BackUpStore::pruneWrites(const std::string& spare) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(folder_), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Comparing with false is deliberate: an empty optional is not equal to false, so foreign
    // files stay out, whereas a plain "not" would let them in for removal.
    if (IsFleetBackUpName(name) == false && it->is_regular_file(ec)) names.push_back(name);
  }
  // The names sort by time: the oldest first.
  std::sort(names.begin(), names.end());
  // With 23 names, indexes 0, 1 and 2 are removed. A spared file among them is not replaced by a
  // newer one, so one more than kKeptByWrite can remain.
  for (std::size_t i = 0; i + kKeptByWrite < names.size(); ++i) {
    const std::string path = Joined(folder_, names[i]);
    if (!spare.empty() && SameFile(path, spare)) continue;
    fs::remove(fs::path(path), ec);
  }
}

std::vector<BackUpEntry> BackUpStore::List(const std::vector<std::string>& folders) {
  std::vector<BackUpEntry> found;
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // Here the optional itself is tested, not its value, so both the single write's and the
      // fleet's names pass.
      if (IsFleetBackUpName(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      BackUpEntry entry;
      entry.path = Joined(folder, name);
      // Both dereferences rely on the filter above, which let in only names that SplitName can
      // take apart.
      entry.taken = SplitName(name)->first;
      entry.fleet = *IsFleetBackUpName(name);
      const LoadOutcome loaded = LoadDataFile(entry.path);
      // A file that does not load is still listed, with readable false and no model or channel
      // count.
      if (loaded.loaded() && loaded.image) {
        entry.readable = true;
        entry.model = ModelText(*loaded.image);
        entry.channels = ChannelsInUse(*loaded.image);
      }
      found.push_back(std::move(entry));
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const BackUpEntry& a, const BackUpEntry& b) {
    // Back-ups of the same second are ordered by path, descending, so the list does not depend on
    // the order of the folders given.
    return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
  });
  return found;
}

}  // namespace zr518
