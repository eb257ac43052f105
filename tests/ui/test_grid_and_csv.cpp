// SPDX-License-Identifier: GPL-3.0-or-later
// The same channel entered through the grid (real clicks and keys) and through a CSV file (the
// reader and import that zr518-cli import-csv and File > Import Channels run) leaves the same
// image, byte for byte.
#include <functional>

#include "channel_grid_fixture.h"
#include "edit/channel_import.h"
#include "storage/channel_csv.h"

namespace zr518::testing {
namespace {

constexpr Freq kMHz = 100000;

class GridAndCsvTest : public GridFixture {
 public:
  void type(int channel, int column, const char* text) {
    typeInto(channel, column, QString::fromLatin1(text));
  }
  void pickItem(int channel, int column, int item) { choose(channel, column, item); }

 protected:
  void SetUp() override {
    GridFixture::SetUp();
    // Channel 3 in use at 145 MHz with Mid power, beat shift and compand, BCL and narrow.
    putChannel(3, 145 * kMHz, 145 * kMHz, false, true);
    Channel(image(), 3).setByte(12, 0x15);
    Channel(image(), 3).setByte(13, 0xA0);
    // Channel 4 in use with a name, channel 7 empty as Clear leaves it.
    putChannel(4, 146 * kMHz, 146 * kMHz + 60000, false, false);
    SetChannelName(image(), 4, "RPT");
    for (int i = 0; i < 16; ++i) Channel(image(), 7).setByte(i, 0xFF);
    grid->channelModel()->refreshAll();
  }
};

struct SameChannelCase {
  const char* name;
  const char* csvLine;
  std::function<void(GridAndCsvTest&)> typeInGrid;
};

// clang-format off
const SameChannelCase kCases[] = {
  {"newOn6k25WithShiftTonesLowScanned", "7,145.00625,145.60625,67.0,D023N,Low,yes,",
   [](GridAndCsvTest& f) {
     f.type(7, 1, "145.00625");
     f.type(7, 2, "145.60625");
     f.pickItem(7, 3, 1);
     f.pickItem(7, 4, 52);
     f.pickItem(7, 5, 0);
     f.pickItem(7, 6, 1);
   }},
  {"newHighNotScanned", "7,146.5,,None,None,High,no,",
   [](GridAndCsvTest& f) { f.type(7, 1, "146.5"); }},
  // An empty Power keeps Mid, and every flag the grid does not edit stays.
  {"existingMidKeepsPowerAndFlags", "3,146.5,145,None,None,,yes,",
   [](GridAndCsvTest& f) { f.type(3, 1, "146.5"); }},
  {"emptied", "4,,,,,,,",
   [](GridAndCsvTest& f) { f.type(4, 1, ""); }},
};
// clang-format on

TEST_F(GridAndCsvTest, SameChannelSameBytes) {
  const RadioImage start = image();
  for (const SameChannelCase& c : kCases) {
    image() = start;
    grid->channelModel()->refreshAll();
    c.typeInGrid(*this);
    const RadioImage byGrid = image();
    EXPECT_TRUE(warnings.isEmpty()) << c.name;

    const ChannelImport imported = PlanChannelImport(start, ReadChannelCsv(c.csvLine), false);
    ASSERT_TRUE(imported.problems.empty()) << c.name << ": " << imported.problems[0].text();
    const RadioImage& byCsv = imported.image;

    EXPECT_FALSE(byGrid == start) << c.name;
    for (std::size_t a = 0; a < kImageSize; ++a) {
      if (byGrid.byte(a) != byCsv.byte(a)) {
        ADD_FAILURE() << c.name << ": grid and CSV differ at 0x" << std::hex << a;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace zr518::testing
