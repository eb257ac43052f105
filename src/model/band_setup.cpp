// SPDX-License-Identifier: GPL-3.0-or-later
// Band table, default image, model block repair and band change.
#include "band_setup.h"

#include <array>
#include <vector>

#include "channel_table.h"

namespace zr518 {

namespace {

// Factory deviation tuning: the DQT value and, per band segment, the QT values of its tones.
struct FactoryDeviation {
  std::uint8_t dqt;
  std::array<std::vector<std::uint8_t>, kQtDeviationSegments> segments;
};

// The UHF variant.
const FactoryDeviation kDeviationUhf = {
    130,
    {{
        {95, 83, 76, 75, 75, 75, 74, 73, 73, 81, 90, 95, 110, 125},
        {95, 83, 76, 75, 75, 75, 74, 73, 73, 81, 90, 95, 110, 125},
        {95, 83, 76, 75, 75, 75, 74, 73, 73, 81, 90, 95, 110, 125},
        {135, 106, 95, 88, 84, 83, 81, 79, 100, 86, 92, 101, 110, 120, 137},
        {135, 103, 96, 87, 85, 83, 80, 79, 80, 83, 92, 102, 109, 118, 133, 144},
        {124, 110, 97, 91, 88, 83, 82, 78, 77, 87, 96, 107, 120, 131, 146},
        {107, 99, 90, 85, 94, 78, 92, 77, 84, 97, 106, 118, 126, 138, 157},
        {180, 166, 152, 130, 127, 120, 115, 117, 127, 138, 154, 168, 183},
        {255, 231, 208, 185, 162, 139, 162, 185, 208, 231},
    }},
};

// The VHF variant.
const FactoryDeviation kDeviationVhf = {
    160,
    {{
        {105, 82, 78, 73, 70, 67, 64, 62, 60, 54, 52, 58},
        {163, 128, 117, 103, 87, 79, 75, 70, 68, 63, 58, 59},
        {186, 135, 117, 103, 94, 88, 82, 77, 74, 70, 63},
        {188, 153, 136, 119, 106, 92, 85, 82, 75, 71, 63},
        {178, 144, 126, 113, 100, 89, 81, 78, 75, 67, 62, 61},
        {160, 136, 123, 113, 103, 94, 83, 76, 70, 65, 57, 56, 57},
        {136, 124, 115, 105, 97, 83, 78, 69, 60, 55, 51, 51, 53, 53, 56},
        {101, 90, 84, 74, 65, 50, 45, 44, 44, 45, 46, 48, 50},
        {78, 68, 50, 41, 41, 43, 45, 48, 50, 56},
    }},
};

void WriteDeviation(RadioImage& image, const FactoryDeviation& deviation) {
  image.setByte(addr::kDqtDeviation, deviation.dqt);
  for (int k = 0; k < kQtDeviationSegments; ++k) {
    const auto& values = deviation.segments[static_cast<std::size_t>(k)];
    for (std::size_t j = 0; j < values.size(); ++j)
      image.setByte(QtDeviationAddress(k, static_cast<int>(j)), values[j]);
  }
}

// VFO at the lower edge, offset 5 MHz, simplex, High, step 5K, no tones.
void ResetVfo(RadioImage& image, BandLimits limits) {
  auto vfo = Vfo(image);
  vfo.setRxFreq(MHz(limits.lower));
  vfo.setOffsetFreq(MHz(5));
  vfo.clearFlags();
  vfo.setDuplex(Duplex::Simplex);
  vfo.setTxPower(TxPower::High);
  vfo.setStep(0);  // 5K
  vfo.setDecode({});
  vfo.setEncode({});
}

}  // namespace

std::optional<BandLimits> BandLimitsForCode(int code) {
  for (const auto& band : kBandTable)
    if (band.code == code) return band.limits;
  return std::nullopt;
}

Freq MaxOffset(BandLimits limits) { return MHz(limits.upper - limits.lower) - kRaster5k; }

void WriteBandEdges(RadioImage& image, BandLimits limits) {
  const auto [low0, low1] = EncodeBandEdge(limits.lower);
  const auto [high0, high1] = EncodeBandEdge(limits.upper);
  for (const std::size_t base : {addr::kBandLow, addr::kBandEdgesCopy2, addr::kBandEdgesCopy3}) {
    image.setByte(base, low0);
    image.setByte(base + 1, low1);
    image.setByte(base + 2, high0);
    image.setByte(base + 3, high1);
  }
}

std::optional<BandLimits> ReadBandEdges(const RadioImage& image) {
  const auto lower = DecodeBandEdge(image.byte(addr::kBandLow), image.byte(addr::kBandLow + 1));
  const auto upper = DecodeBandEdge(image.byte(addr::kBandHigh), image.byte(addr::kBandHigh + 1));
  if (!lower || !upper) return std::nullopt;
  return BandLimits{*lower, *upper};
}

void LoadDefaultImage(RadioImage& image, BandLimits limits) {
  const std::uint8_t modelCode = image.byte(addr::kModelCode);
  const std::uint8_t bandCode = image.byte(addr::kBandCode);
  image.fill(0xFF);
  // A new document's channels are empty with byte 13 cleared (unlike a channel emptied later).
  for (int n = 1; n <= kChannelCount; ++n) {
    ChannelRecord record = Channel(image, n);
    for (const rec::Field f : {rec::kBcl, rec::kVox, rec::kNarrow, rec::kTxStop, rec::kRaster})
      record.setBits(f, 0);
  }
  WriteBandEdges(image, limits);
  ResetVfo(image, limits);
  static constexpr std::uint8_t kOptionDefaults[] = {5, 7, 37, 3, 0, 3, 2, 0, 0, 0, 0xFA};
  for (std::size_t i = 0; i < std::size(kOptionDefaults); ++i)
    image.setByte(addr::kOptions + i, kOptionDefaults[i]);
  for (std::size_t i = 0; i < kModelIdent.size(); ++i)
    image.setByte(addr::kModelIdent + i, static_cast<std::uint8_t>(kModelIdent[i]));
  image.setByte(addr::kModelCode, modelCode);
  image.setByte(addr::kBandCode, bandCode);
  WriteBcdFreq(image, addr::kFmFreq, kDefaultFmFreq);
  if (modelCode == '2') WriteDeviation(image, kDeviationUhf);
  if (modelCode == '1') WriteDeviation(image, kDeviationVhf);
}

RadioImage DefaultImageForBand(int bandCode) {
  const auto& band = kBandTable.at(static_cast<std::size_t>(bandCode));
  RadioImage image;
  image.setByte(addr::kModelCode, static_cast<std::uint8_t>(band.modelCode));
  image.setByte(addr::kBandCode, static_cast<std::uint8_t>(band.code));
  LoadDefaultImage(image, band.limits);
  return image;
}

bool CheckModelBlock(RadioImage& image) {
  const std::uint8_t code = image.byte(addr::kModelCode);
  if (IsKnownModelCode(code)) return false;
  for (std::size_t i = 0; i < kModelIdent.size(); ++i)
    image.setByte(addr::kModelIdent + i, static_cast<std::uint8_t>(kModelIdent[i]));
  image.setByte(addr::kModelCode, '2');
  image.setByte(addr::kBandCode, 0);
  return true;
}

std::vector<int> ApplyBandChange(RadioImage& image, BandLimits limits) {
  ResetVfo(image, limits);
  image.setBit(addr::kManualOption, 1, true);
  std::vector<int> discarded;
  const Freq lower = MHz(limits.lower), upper = MHz(limits.upper);
  for (int n = 1; n <= kChannelCount; ++n) {
    const bool inUse = IsChannelInUse(image, n);
    // An empty row reads as 0 MHz and so always counts as outside the band.
    const Freq rx = inUse ? Channel(image, n).rxFreq() : 0;
    const Freq tx = inUse ? Channel(image, n).txFreq() : 0;
    if (inUse && rx >= lower && rx <= upper && tx >= lower && tx <= upper) continue;
    EmptyChannel(image, n, EmptiedBy::BandChange);
    if (inUse) discarded.push_back(n);
  }
  return discarded;
}

}  // namespace zr518
