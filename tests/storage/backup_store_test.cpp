// SPDX-License-Identifier: GPL-3.0-or-later
// The back-up store: both shapes of name, two back-ups in one second, a folder that cannot be
// made, pruning only the single write's own, and listing what each back-up holds.
#include "storage/backup_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "folder_fixture.h"
#include "model/band_setup.h"
#include "model/settings_record.h"
#include "storage/data_file.h"

namespace zr518 {
namespace {

// Puts the model ident into a blank image, one byte per character from kModelIdent.address on. No
// terminator is written and the length is not checked, so the text has to fit the ident field.
RadioImage WithIdent(std::string_view ident) {
  RadioImage radio;
  for (std::size_t i = 0; i < ident.size(); ++i) {
    radio.setByte(settings::kModelIdent.address + i, static_cast<std::uint8_t>(ident[i]));
  }
  return radio;
}

TEST(BackUpNames, BothShapesSortByTimeAndKeepTheirParts) {
  const BackUpTime when{2026, 12, 15, 9, 5, 7};
  struct Case {
    BackUpOf of;
    // Copy 1 adds nothing to the name; a higher copy goes just before the extension, so copy 3
    // ends in "-3.dat".
    int copy;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
    {BackUpOf::Radio(WithIdent("ZR 5302")), 1, "ZR518-backup-2026-12-15_090507-ZR5302.dat"},
    {BackUpOf::Radio(RadioImage{}), 1,          "ZR518-backup-2026-12-15_090507-unknown.dat"},
    {BackUpOf::Radio(WithIdent("ZR 5301")), 3, "ZR518-backup-2026-12-15_090507-ZR5301-3.dat"},
    {BackUpOf::Unit("/dev/ttyUSB0", 7), 1,      "ZR518-backup-2026-12-15_090507-ttyUSB0-unit07.dat"},
    {BackUpOf::Unit("sim:2", 112), 2,           "ZR518-backup-2026-12-15_090507-sim2-unit112-2.dat"},
    {BackUpOf::Unit("/dev/", 1), 1,             "ZR518-backup-2026-12-15_090507-port-unit01.dat"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Text is reduced to what a file name can carry: "ZR 5302" loses its blank, "sim:2" its colon,
    // "/dev/ttyUSB0" its folder, and "/dev/", with nothing left, becomes "port". Time parts and
    // units are padded, so 9:05:07 reads 090507 and unit 7 reads unit07, while 112 stays as it is.
    const std::string name = BackUpFileName(c.of, when, c.copy);
    EXPECT_EQ(name, c.name);
    // The answer has three states: no value for a foreign name, false for a single radio, true for
    // a fleet unit.
    EXPECT_EQ(IsFleetBackUpName(name), std::optional<bool>(c.of.fleet)) << name;
  }
  for (const char* other : {"ZR518-fleet-report-2026-12-15.csv", "ZR518-backup-2026-12-15.dat",
                            "ZR518-backup-2026-12-15_0905xx-ZR5301.dat", "radio.dat",
                            "ZR518-backup-2026-12-15_090507-ZR 5301.dat"}) {
    // EXPECT_FALSE on an optional asks whether it holds a value, so this demands "not a back-up
    // name". A result holding false would fail here.
    EXPECT_FALSE(IsFleetBackUpName(other)) << other;
  }
}

using BackUpStoreTest = FolderTest;

TEST_F(BackUpStoreTest, TwoBackUpsInOneSecondAreBothKept) {
  const BackUpStore store(Path("backups"));  // made on the first back-up
  // One fixed time for both calls makes the names collide without depending on the clock.
  const BackUpTime when{2026, 1, 2, 3, 4, 5};
  const RadioImage first = DefaultImageForBand(0);
  RadioImage second = first;
  // One differing byte makes the two images unequal, so the reloads below show that the second
  // back-up did not overwrite the first.
  second.setByte(0x100, 0x42);
  const SavedFile a = store.keep(first, BackUpOf::Radio(first), when);
  const SavedFile b = store.keep(second, BackUpOf::Radio(second), when);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.path, Path("backups/ZR518-backup-2026-01-02_030405-ZR5301.dat"));
  EXPECT_EQ(b.path, Path("backups/ZR518-backup-2026-01-02_030405-ZR5301-2.dat"));
  EXPECT_EQ(*LoadDataFile(a.path).image, first);
  EXPECT_EQ(*LoadDataFile(b.path).image, second);
}

TEST_F(BackUpStoreTest, AFolderThatCannotBeMadeSaysWhy) {
  // A plain file stands where the store wants its folder, so creating the folder has to fail.
  WriteBytes(Path("file"), {1});
  const BackUpStore store(Path("file"));
  const SavedFile saved = store.keep(RadioImage{}, BackUpOf::Unit("sim:1", 1));
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error->detail.find(Path("file") + ": "), std::string::npos);
  EXPECT_GT(saved.error->detail.size(), Path("file").size() + 2);  // the system's reason
}

TEST_F(BackUpStoreTest, PruningKeepsTheNewestWritesAndNeverTouchesOtherFiles) {
  const BackUpStore store(dir_.string());
  std::vector<std::string> writes;
  // Twenty-three writes are three more than the twenty that pruning keeps, so writes[0] to
  // writes[2] are the candidates for removal.
  for (int day = 1; day <= 23; ++day) {
    writes.push_back(
        store.keep(RadioImage{}, BackUpOf::Radio(WithIdent("ZR 5301")), {2020, 1, day, 12, 0, 0})
            .path);
  }
  // Dated a year before the writes, this fleet back-up would be the first to go if pruning counted
  // it.
  const std::string fleet =
      store.keep(RadioImage{}, BackUpOf::Unit("ttyUSB0", 1), {2019, 1, 1, 0, 0, 0}).path;
  WriteBytes(Path("ZR518-fleet-report-2019-01-01.csv"), {'u'});
  // The oldest but one is open as the document, under another name of it.
  std::filesystem::create_symlink(dir_, Path("link"));
  // The path goes through the link, so its text differs from writes[1] though it is the same file.
  // Comparing the strings would miss that and delete the open document.
  const std::string open = Path("link/" + std::filesystem::path(writes[1]).filename().string());
  store.pruneWrites(open);
  namespace fs = std::filesystem;
  EXPECT_FALSE(fs::exists(writes[0]));
  EXPECT_TRUE(fs::exists(writes[1]));  // open: kept
  EXPECT_FALSE(fs::exists(writes[2]));
  // Indexes 3 to 22 are the twenty newest. The open file stays in addition to them and does not
  // push out another.
  for (std::size_t i = 3; i < writes.size(); ++i) EXPECT_TRUE(fs::exists(writes[i])) << i;
  EXPECT_TRUE(fs::exists(fleet));
  EXPECT_TRUE(fs::exists(Path("ZR518-fleet-report-2019-01-01.csv")));
}

TEST_F(BackUpStoreTest, ListingGivesBothShapesNewestFirstWithWhatEachHolds) {
  const BackUpStore store(dir_.string());
  const RadioImage radio = DefaultImageForBand(2);
  const SavedFile older =
      store.keep(radio, BackUpOf::Unit("/dev/ttyUSB1", 4), {2026, 3, 1, 10, 0, 0});
  const SavedFile newer = store.keep(radio, BackUpOf::Radio(radio), {2026, 3, 2, 10, 0, 0});
  // The name is well formed but the content is one byte, so the entry must be listed and marked
  // unreadable, not dropped.
  WriteBytes(Path("ZR518-backup-2026-03-03_100000-ZR5301.dat"), {'x'});  // not a data file
  WriteBytes(Path("ZR518-fleet-report-2026-03-04.csv"), {'u'});
  const std::vector<BackUpEntry> listed = BackUpStore::List({dir_.string()});
  // Four files lie in the folder; the CSV report does not have a back-up's name and is left out.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].path, Path("ZR518-backup-2026-03-03_100000-ZR5301.dat"));
  EXPECT_FALSE(listed[0].readable);
  EXPECT_EQ(listed[1].path, newer.path);
  EXPECT_FALSE(listed[1].fleet);
  EXPECT_EQ(listed[2].path, older.path);
  EXPECT_TRUE(listed[2].fleet);
  EXPECT_EQ(listed[2].taken, (BackUpTime{2026, 3, 1, 10, 0, 0}));
  // Entry 0 is the unreadable one, so the model and channel checks start at 1.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_TRUE(listed[i].readable);
    EXPECT_EQ(listed[i].model, "ZR 5302 400-470 MHz");
    EXPECT_EQ(listed[i].channels, 0);
  }
}

}  // namespace
}  // namespace zr518
