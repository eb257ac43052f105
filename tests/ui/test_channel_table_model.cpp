// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table model without a view: texts derived from the image in the language, and
// edits validated and written straight into the image.
#include <QSignalSpy>

#include "channel_grid_fixture.h"

namespace zr518::testing {
namespace {

constexpr Freq kMHz = 100000;

TEST(ChannelTableModelTest, ShowsTheImageInTheLanguage) {
  Document doc;
  ChannelTableModel model(doc, Language::English);
  EXPECT_EQ(model.rowCount(), 128);
  // The seven of every grid and the eight View > All Columns shows.
  EXPECT_EQ(model.columnCount(), 15);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "CH");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "RX Freq");
  EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "Scan");
  EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model.headerData(14, Qt::Horizontal).toString(), "Tx Stop");
  EXPECT_EQ(model.data(model.cell(128, 0)).toString(), "128");
  EXPECT_EQ(model.data(model.cell(5, 1)).toString(), "");  // default image: no channels

  // Channel 5: 145.00000, plus 0.6 MHz, power Mid, DCS D023N decode, scanned.
  ChannelRecord rec = Channel(doc.image(), 5);
  rec.setRxFreq(145 * kMHz);
  rec.setOffsetFreq(60000);
  rec.setByte(12, 0x41);  // duplex plus, power Mid
  rec.setDecode({ToneType::DcsNormal, 1});
  rec.setEncode({ToneType::Ctcss, 49});
  SetChannelInUse(doc.image(), 5, true);
  SetChannelScanned(doc.image(), 5, true);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.refreshChannel(5);
  EXPECT_EQ(changed.count(), 1);
  const QStringList expected = {"145.00000", "145.60000", "D023N", "254.1", "Mid", "yes"};
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(model.data(model.cell(5, c)).toString(), expected[c - 1]);
  EXPECT_EQ(model.data(model.cell(5, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(model.data(model.cell(5, 5), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignCenter);
  EXPECT_FALSE(model.flags(model.cell(5, 0)) & Qt::ItemIsEnabled);
  EXPECT_TRUE(model.flags(model.cell(5, 3)) & Qt::ItemIsEditable);

  // Duplex 3 reads as minus; the empty bit hides a valid record.
  rec.setBits(rec::kDuplex, 3);
  EXPECT_EQ(model.cellText(5, 2), "144.40000");
  SetChannelInUse(doc.image(), 5, false);
  EXPECT_EQ(model.cellText(5, 1), "");

  SetChannelInUse(doc.image(), 5, true);
  model.setLanguage(Language::Chinese);
  EXPECT_NE(model.headerData(1, Qt::Horizontal).toString(), "RX Freq");
  EXPECT_EQ(model.cellText(5, 6), TextOf(TextId::Yes, Language::Chinese));
}

TEST(ChannelTableModelTest, SetDataValidatesAndWritesTheImage) {
  Document doc;
  ChannelTableModel model(doc, Language::English);
  QSignalSpy outOfRange(&model, &ChannelTableModel::frequencyOutOfRange);
  QSignalSpy edited(&model, &ChannelTableModel::imageEdited);

  // Tone, power and scan edits of an empty channel are refused.
  EXPECT_FALSE(model.setData(model.cell(7, 3), 5));
  EXPECT_EQ(edited.count(), 0);

  ASSERT_TRUE(model.setData(model.cell(7, 1), QStringLiteral("200")));
  EXPECT_EQ(outOfRange.count(), 1);
  EXPECT_EQ(model.cellText(7, 1), "173.99500");
  EXPECT_EQ(model.cellText(7, 5), "High");
  EXPECT_EQ(edited.count(), 1);

  ASSERT_TRUE(model.setData(model.cell(7, 3), 158));  // D017I
  EXPECT_EQ(doc.image().byte(7 * 16 + 8), 2);
  EXPECT_EQ(doc.image().byte(7 * 16 + 9), 0);
  ASSERT_TRUE(model.setData(model.cell(7, 4), QStringLiteral("67.0")));
  EXPECT_EQ(doc.image().byte(7 * 16 + 10), 0);
  EXPECT_EQ(doc.image().byte(7 * 16 + 11), 0);
  ASSERT_TRUE(model.setData(model.cell(7, 5), QStringLiteral("Low")));
  EXPECT_EQ(doc.image().byte(7 * 16 + 12) & 0x03, 0);
  ASSERT_TRUE(model.setData(model.cell(7, 6), QStringLiteral("yes")));
  EXPECT_TRUE(IsChannelScanned(doc.image(), 7));
  EXPECT_EQ(outOfRange.count(), 1);
}

}  // namespace
}  // namespace zr518::testing
