// SPDX-License-Identifier: GPL-3.0-or-later
// Band table, default image, model block repair and band change.
#include "band_setup.h"

#include <array>
#include <vector>

#include "channel_table.h"
#include "settings_record.h"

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

void LoadDefaultImage(RadioImage& image, BandLimits limits) {
  SettingsRecord block = Settings(image);
  const std::uint8_t modelCode = block.modelCodeByte();
  const std::uint8_t bandCode = block.bandCode();
  image.fill(0xFF);
  // A new document's channels are empty with byte 13 cleared (unlike a channel emptied later).
  for (int n = 1; n <= kChannelCount; ++n) {
    ChannelRecord record = Channel(image, n);
    for (const rec::Field f : {rec::kBcl, rec::kVox, rec::kNarrow, rec::kTxStop, rec::kRaster})
      record.setBits(f, 0);
  }
  block.setBandEdges(limits);
  ResetVfo(image, limits);
  // The options bytes of a new radio, 0xC90..0xC9A: squelch 5, battery save, scan Time and beep
  // on, receiver inhibit on, lamp Auto, message MSG, time-out 3 minutes, APO off, VOX gain 3 and
  // delay 2, key lock Key&UPDN, broadcast channel 1, Manual on.
  static constexpr std::uint8_t kOptionDefaults[] = {5, 7, 37, 3, 0, 3, 2, 0, 0, 0, 0xFA};
  static_assert(std::size(kOptionDefaults) == settings::kLast - settings::kFirst + 1);
  for (std::size_t i = 0; i < std::size(kOptionDefaults); ++i)
    image.setByte(settings::kFirst + i, kOptionDefaults[i]);
  block.setIdentification(kModelIdent);
  block.setModelCodeByte(modelCode);
  block.setBandCode(bandCode);
  WriteBcdFreq(image, addr::kFmFreq, kDefaultFmFreq);
  if (block.modelCode() == ModelCode::Uhf) WriteDeviation(image, kDeviationUhf);
  if (block.modelCode() == ModelCode::Vhf) WriteDeviation(image, kDeviationVhf);
}

RadioImage DefaultImageForBand(int bandCode) {
  const auto& band = kBandTable.at(static_cast<std::size_t>(bandCode));
  RadioImage image;
  Settings(image).setModelCode(band.modelCode);
  Settings(image).setBandCode(static_cast<std::uint8_t>(band.code));
  LoadDefaultImage(image, band.limits);
  return image;
}

bool CheckModelBlock(RadioImage& image) {
  SettingsRecord block = Settings(image);
  if (block.modelCode()) return false;
  block.setIdentification(kModelIdent);
  block.setModelCode(ModelCode::Uhf);
  block.setBandCode(0);
  return true;
}

std::vector<int> ApplyBandChange(RadioImage& image, BandLimits limits) {
  ResetVfo(image, limits);
  Settings(image).setManual(true);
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
