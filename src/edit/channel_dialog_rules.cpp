// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/channel_dialog_rules.h"

#include "edit/channel_rules.h"
#include "model/channel_table.h"

namespace zr518 {

namespace {

// The band limit a typed value passed, if any.
std::optional<Freq> PassedBandLimit(const DecimalValue& value, BandLimits limits) {
  // The typed value is compared before any rounding. Snapping first would turn 174.001 into
  // 174.000 on a band ending at 174, and the warning would be lost. A value equal to an edge
  // counts as inside.
  if (Compare(value, MHz(limits.upper)) > 0) return MHz(limits.upper);
  if (Compare(value, MHz(limits.lower)) < 0) return MHz(limits.lower);
  return std::nullopt;
}

}  // namespace

int ChannelDialogRaster(Freq frequency) {
  // Tests the 100 Hz digit of a frequency held in units of 10 Hz. Within each 25 kHz the 6.25 kHz
  // points end in 6.25, 12.5, 18.75 and 0, so this digit is 2, 5, 7 or 0, while a 5 kHz point has
  // 0 there.
  return (frequency / 10) % 10 != 0 ? kRaster6k25 : kRaster5k;
}

DialogFrequency ChannelDialogReceive(std::string_view text, BandLimits limits) {
  const DecimalValue value = ParseDecimal(text);
  if (const auto limit = PassedBandLimit(value, limits)) return {*limit, true};
  // Both candidates are worked out from the typed value itself, not one from the other. For
  // 145.008 they are 145.010 (2 kHz away) and 145.00625 (1.75 kHz away), so the 6.25 kHz point is
  // returned.
  const Freq on5k = SnapToRaster(value, kRaster5k);
  const Freq on6k25 = SnapToRaster(value, kRaster6k25);
  // A value on either raster is at distance 0 from it; a tie between the two goes to 6.25 kHz.
  if (ScaledDistance(value, on6k25) <= ScaledDistance(value, on5k)) return {on6k25, false};
  return {on5k, false};
}

DialogFrequency ChannelDialogTransmit(std::string_view text, BandLimits limits, int raster) {
  const DecimalValue value = ParseDecimal(text);
  if (const auto limit = PassedBandLimit(value, limits)) return {*limit, true};
  return {SnapToRaster(value, raster), false};
}

std::optional<char> ChannelNameCharacter(char32_t character) {
  // Small letters must be handled before the accepted set is tested, because that set ends at the
  // backquote, just below "a".
  if (character >= U'a' && character <= U'z') return static_cast<char>(character - U'a' + U'A');
  const bool accepted = character == U' ' || character == U'*' || character == U'+' ||
                        character == U'-' || (character >= U'0' && character <= U'9') ||
                        (character >= U'A' && character <= U'`');
  if (!accepted) return std::nullopt;
  return static_cast<char>(character);
}

std::string FilterChannelName(std::u32string_view text) {
  std::string name;
  for (const char32_t character : text) {
    // The limit counts accepted characters, so refused ones use up no place: "ab,cdef" becomes
    // "ABCDE".
    if (name.size() == static_cast<std::size_t>(kChannelNameLength)) break;
    if (const auto accepted = ChannelNameCharacter(character)) name.push_back(*accepted);
  }
  return name;
}

RecordSettings ReadRecordSettings(ConstChannelRecord record, RecordRules rules) {
  RecordSettings settings;
  settings.decode = ToneIndex(record.decode());
  settings.encode = ToneIndex(record.encode());
  settings.txPower = record.txPower();
  settings.narrow = record.narrow();
  // The two readings part when both bits are set: a stored 3 is not 1, so a channel shows Off,
  // while the VFO looks at bit 4 alone and shows On.
  settings.beatShift =
      rules.beatShiftFromBothBits ? record.beatShift() == 1 : record.beatShiftBit();
  settings.option = record.option();
  settings.vox = record.vox();
  settings.bcl = record.bcl();
  settings.txStop = rules.editsTxStop && record.txStop();
  return settings;
}

void StoreRecordSettings(ChannelRecord record, const RecordSettings& settings, RecordRules rules) {
  record.setDecode(ToneFromIndex(settings.decode));
  record.setEncode(ToneFromIndex(settings.encode));
  record.setBeatShift(settings.beatShift);
  record.setOption(settings.option);
  record.setTxPower(settings.txPower);
  record.setBcl(settings.bcl);
  record.setVox(settings.vox);
  record.setNarrow(settings.narrow);
  // Written even when the dialog has no box for it, so a stop bit already in a VFO record is
  // cleared and not kept.
  record.setTxStop(rules.editsTxStop && settings.txStop);
}

ChannelDialogSettings ReadChannelDialogSettings(const RadioImage& image, int channel) {
  ChannelDialogSettings settings;
  // Only the number is checked here, not whether the channel is in use. A caller that wants
  // defaults for an empty channel must test that itself, as ReadChannelDialogEntry does.
  if (!IsValidChannel(channel)) return settings;
  settings.record = ReadRecordSettings(Channel(image, channel), kChannelDialogRules);
  settings.scanned = IsChannelScanned(image, channel);
  return settings;
}

void StoreChannelDialog(RadioImage& image, int channel, const ChannelDialogEntry& entry) {
  if (!IsValidChannel(channel)) return;
  ChannelRecord record = Channel(image, channel);
  if (!entry.rx) {
    EmptyChannel(image, channel, EmptiedBy::ChannelDialog);
    // The name is written from its box whatever the state of the channel: OK must not erase a
    // name the box still shows.
    SetChannelName(image, channel, entry.name);
    return;
  }
  const Freq rx = *entry.rx;
  const Freq tx = entry.tx.value_or(rx);
  // Every byte is zeroed before the setters run, so any bit that none of them covers ends as 0 and
  // nothing of the old or emptied record survives. The entry must therefore carry all settings to
  // be kept, and no setter may move above this loop.
  for (int i = 0; i < static_cast<int>(kRowSize); ++i) record.setByte(i, 0x00);
  record.setRxFreq(rx);
  StoreShift(record, rx, tx);
  StoreRecordSettings(record, entry.settings.record, kChannelDialogRules);
  record.setRaster(entry.raster);
  SetChannelInUse(image, channel, true);
  SetChannelScanned(image, channel, entry.settings.scanned);
  SetChannelName(image, channel, entry.name);
}

}  // namespace zr518
