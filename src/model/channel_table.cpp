// SPDX-License-Identifier: GPL-3.0-or-later
// Side tables of the channels and the texts of a grid row.
#include "channel_table.h"

#include <cctype>

#include "display_text.h"

namespace zr518 {

namespace {

// Keeps the per-channel data that lies outside the channel records, and builds the texts shown for
// a channel. Two bitmaps hold one bit per channel and a name table holds five bytes per channel,
// all found through the small address helpers here. Both maps are inverted: a set bit means empty
// or skipped, so the setters store the negated flag. The helpers do not check the channel number;
// their callers do so first.
std::size_t MapByte(std::size_t base, int n) { return base + static_cast<std::size_t>(n - 1) / 8; }
// Channel 1 is bit 0 of the map's first byte; channel 12 gives byte 1, bit 3.
int MapBit(int n) { return (n - 1) % 8; }

std::size_t NameAddress(int n) {
  return addr::kChannelNames + static_cast<std::size_t>(n - 1) * kChannelNameLength;
}

}  // namespace

int VfoStep(const RadioImage& image) {
  const int step = Vfo(image).step();
  return step >= static_cast<int>(kStepList.size()) ? 0 : step;
}

Duplex VfoDuplex(const RadioImage& image) {
  const int duplex = Vfo(image).bits(rec::kDuplex);
  return duplex == 3 ? Duplex::Simplex : static_cast<Duplex>(duplex);
}

bool IsChannelInUse(const RadioImage& image, int n) {
  // The range check must come first: for channel 0 the helper would cast -1 to unsigned and give a
  // huge byte offset.
  return IsValidChannel(n) && !image.bit(MapByte(addr::kEmptyMap, n), MapBit(n));
}

int ChannelsInUse(const RadioImage& image) {
  int count = 0;
  for (int n = 1; n <= kChannelCount; ++n) count += IsChannelInUse(image, n) ? 1 : 0;
  return count;
}

bool IsChannelScanned(const RadioImage& image, int n) {
  return IsValidChannel(n) && !image.bit(MapByte(addr::kScanSkipMap, n), MapBit(n));
}

void SetChannelInUse(RadioImage& image, int n, bool inUse) {
  if (IsValidChannel(n)) image.setBit(MapByte(addr::kEmptyMap, n), MapBit(n), !inUse);
}

void SetChannelScanned(RadioImage& image, int n, bool scanned) {
  if (IsValidChannel(n)) image.setBit(MapByte(addr::kScanSkipMap, n), MapBit(n), !scanned);
}

void EmptyChannel(RadioImage& image, int n, EmptiedBy by) {
  if (!IsValidChannel(n)) return;
  ChannelRecord record = Channel(image, n);
  // All 16 bytes go to 0xFF before the flags are cleared; the other way round the fill would set
  // them again.
  for (int i = 0; i < static_cast<int>(kRowSize); ++i) record.setByte(i, 0xFF);
  // After an empty RX text or a band change byte 13 reads 0x0F: its flags off, the raster
  // nibble left as it is.
  if (by == EmptiedBy::RxCleared || by == EmptiedBy::BandChange) {
    for (const rec::Field f : {rec::kBcl, rec::kVox, rec::kNarrow, rec::kTxStop})
      record.setBits(f, 0);
  }
  SetChannelInUse(image, n, false);
  SetChannelScanned(image, n, false);
  // A name left on an empty channel would come back on whatever channel is created there next.
  if (by != EmptiedBy::BandChange) SetChannelName(image, n, "");
}

std::string ChannelName(const RadioImage& image, int n) {
  std::string name;
  if (!IsValidChannel(n)) return name;
  // A full five-character name has no 0xFF after it, so the loop bound is what stops the read
  // before the next channel's name.
  for (int i = 0; i < kChannelNameLength; ++i) {
    const std::uint8_t c = image.byte(NameAddress(n) + static_cast<std::size_t>(i));
    if (c == 0xFF) break;
    name.push_back(static_cast<char>(c));
  }
  return name;
}

void SetChannelName(RadioImage& image, int n, std::string_view name) {
  if (!IsValidChannel(n)) return;
  // All five bytes are written, so a shorter name leaves nothing of the old one: "abc" is stored
  // as A, B, C, 0xFF, 0xFF.
  for (int i = 0; i < kChannelNameLength; ++i) {
    std::uint8_t c = 0xFF;
    if (i < static_cast<int>(name.size()))
      c = static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(name[i])));
    image.setByte(NameAddress(n) + static_cast<std::size_t>(i), c);
  }
}

std::string TxPowerText(TxPower txPower, Language language) {
  switch (txPower) {
    case TxPower::Low:
      return TextString(TextId::Low, language);
    case TxPower::Mid:
      return TextString(TextId::Mid, language);
    default:
      return TextString(TextId::High, language);
  }
}

ChannelRowTexts ChannelRow(const RadioImage& image, int n, Language language) {
  ChannelRowTexts row;
  // Returning here keeps the filler bytes of an empty record from being read as frequencies and
  // tones.
  if (!IsChannelInUse(image, n)) return row;
  const auto record = Channel(image, n);
  row[0] = FormatMHz(record.rxFreq());
  row[1] = FormatMHz(record.txFreq());
  row[2] = ToneText(ToneIndex(record.decode()), language);
  row[3] = ToneText(ToneIndex(record.encode()), language);
  row[4] = TxPowerText(record.txPower(), language);
  row[5] = TextString(IsChannelScanned(image, n) ? TextId::Yes : TextId::No, language);
  return row;
}

std::string EntryProblem::text(Language language) const {
  // A field quoted in a message is cut after this many bytes: the message stays one short line.
  constexpr std::size_t kShownFieldLength = 24;
  const std::string lineNumber = std::to_string(line);
  std::string reason = Render(why, language);
  // With neither a column nor a line the reason stands alone. The value is shown only together
  // with a column.
  if (column.empty() && line <= 0) return reason;
  if (column.empty()) return Render(TextId::ProblemAtLine, language, {lineNumber, reason});
  const std::string field = DisplayText(value, Escape::AllButAscii, kShownFieldLength);
  return line > 0 ? Render(TextId::ProblemAtField, language, {lineNumber, column, field, reason})
                  : Render(TextId::ProblemInField, language, {column, field, reason});
}

}  // namespace zr518
