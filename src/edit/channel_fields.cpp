// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/channel_fields.h"

#include <algorithm>
#include <iterator>

#include "model/channel_table.h"
#include "model/codes.h"

namespace zr518 {

namespace {

// The position in this list is also the number behind the Duplex value: ChannelFieldChoice casts
// the value to a position and ApplyChannelFieldChoice casts it back. Reordering the list alone
// would store a different shift from the one shown. The option list is tied to ChannelOption in
// the same way.
constexpr TextId kDuplexChoices[] = {TextId::DuplexOff, TextId::Plus, TextId::Minus};
constexpr TextId kBandwidthChoices[] = {TextId::Wide, TextId::Narrow};
constexpr TextId kOptionChoices[] = {TextId::Off, TextId::Compand, TextId::Scramble};
// The "on" state must stay at position 1, here and in the bandwidth list (Narrow), because
// ApplyChannelFieldChoice tests for choice 1.
constexpr TextId kSwitchChoices[] = {TextId::No, TextId::Yes};

// The dialog's check of a transmit frequency, for one computed from the receive frequency and an
// offset; below 0 is below every band.
DialogFrequency CheckTransmit(Freq tx, BandLimits limits, int raster) {
  // The frequency goes through text so that it meets the very check a typed one meets. A minus
  // shift can pass zero: 145 MHz less 200 MHz becomes 0 here, which is then replaced by the lower
  // band edge and reported.
  return ChannelDialogTransmit(FormatMHz(std::max<Freq>(tx, 0)), limits, raster);
}

Freq OffsetOf(const ChannelDialogEntry& entry) {
  const Freq rx = entry.rx.value_or(0);
  const Freq tx = entry.tx.value_or(rx);
  return tx >= rx ? tx - rx : rx - tx;
}

// The entry's transmit frequency moved to RX + offset or RX - offset and checked.
bool ShiftTransmit(ChannelDialogEntry& entry, BandLimits limits, Duplex duplex, Freq offset) {
  // The shift starts from the receive frequency, not from the present transmit frequency, so
  // changing Plus to Minus mirrors it: with RX 145.000 and TX 145.600 the result is 144.400.
  // Simplex matches neither test and leaves TX equal to RX.
  const Freq rx = entry.rx.value_or(0);
  Freq tx = rx;
  if (duplex == Duplex::Plus) tx = rx + offset;
  if (duplex == Duplex::Minus) tx = rx - offset;
  const DialogFrequency checked = CheckTransmit(tx, limits, entry.raster);
  // A clamped result also changes the offset that gets stored. With an upper edge of 146, RX
  // 145.600 plus 0.600 gives TX 146.000, and the record ends with an offset of 0.400.
  entry.tx = checked.value;
  return checked.outOfRange;
}

Duplex DuplexOf(const ChannelDialogEntry& entry) {
  const Freq rx = entry.rx.value_or(0);
  const Freq tx = entry.tx.value_or(rx);
  // Judged from the two frequencies and not from the duplex bits, so a channel whose frequencies
  // are equal reads as Simplex whatever those bits hold.
  if (tx == rx) return Duplex::Simplex;
  return tx > rx ? Duplex::Plus : Duplex::Minus;
}

}  // namespace

ChannelDialogEntry ReadChannelDialogEntry(const RadioImage& image, int channel) {
  ChannelDialogEntry entry;
  // The entry returned here has no receive frequency, and StoreChannelDialog would empty the
  // channel if given it. This is why the Apply functions check for a channel in use before they
  // read, change and store an entry.
  if (!IsValidChannel(channel) || !IsChannelInUse(image, channel)) return entry;
  const ConstChannelRecord record = Channel(image, channel);
  entry.rx = record.rxFreq();
  entry.tx = record.txFreq();
  // The raster comes from the receive frequency, not from the flag in the record. A channel on
  // 145.025 flagged as 6.25 kHz is thus stored with the 5 kHz flag after a change to any of its
  // fields here.
  entry.raster = ChannelDialogRaster(record.rxFreq());
  entry.settings = ReadChannelDialogSettings(image, channel);
  entry.name = ChannelName(image, channel);
  return entry;
}

std::vector<TextId> ChannelFieldChoices(ChannelField field) {
  auto list = [](const auto& ids) { return std::vector<TextId>(std::begin(ids), std::end(ids)); };
  switch (field) {
    case ChannelField::Duplex:
      return list(kDuplexChoices);
    case ChannelField::Bandwidth:
      return list(kBandwidthChoices);
    case ChannelField::Option:
      return list(kOptionChoices);
    case ChannelField::Bcl:
    case ChannelField::Vox:
    case ChannelField::TxStop:
      return list(kSwitchChoices);
    default:
      return {};
  }
}

int ChannelFieldChoice(const RadioImage& image, int channel, ChannelField field) {
  if (!IsValidChannel(channel) || !IsChannelInUse(image, channel)) return -1;
  const ChannelDialogEntry entry = ReadChannelDialogEntry(image, channel);
  const RecordSettings& s = entry.settings.record;
  switch (field) {
    case ChannelField::Duplex:
      return static_cast<int>(DuplexOf(entry));
    case ChannelField::Bandwidth:
      return s.narrow ? 1 : 0;
    case ChannelField::Option:
      return static_cast<int>(s.option);
    case ChannelField::Bcl:
      return s.bcl ? 1 : 0;
    case ChannelField::Vox:
      return s.vox ? 1 : 0;
    case ChannelField::TxStop:
      return s.txStop ? 1 : 0;
    default:
      return -1;
  }
}

std::string ChannelFieldText(const RadioImage& image, int channel, ChannelField field,
                             Language language) {
  if (!IsValidChannel(channel) || !IsChannelInUse(image, channel)) return {};
  if (field == ChannelField::Name) return ChannelName(image, channel);
  if (field == ChannelField::Offset)
    return FormatMHz(OffsetOf(ReadChannelDialogEntry(image, channel)));
  const std::vector<TextId> choices = ChannelFieldChoices(field);
  const int choice = ChannelFieldChoice(image, channel, field);
  // A position outside the list gives an empty text instead of an index past its end.
  if (choice < 0 || choice >= static_cast<int>(choices.size())) return {};
  return TextString(choices[static_cast<std::size_t>(choice)], language);
}

bool ApplyChannelFieldChoice(RadioImage& image, BandLimits limits, int channel, ChannelField field,
                             int choice) {
  if (!IsValidChannel(channel) || !IsChannelInUse(image, channel)) return false;
  // A field without a list has no valid position, so it is refused here too. The default branch of
  // the switch below is therefore reached by TxStop alone.
  if (choice < 0 || choice >= static_cast<int>(ChannelFieldChoices(field).size())) return false;
  ChannelDialogEntry entry = ReadChannelDialogEntry(image, channel);
  RecordSettings& s = entry.settings.record;
  const bool on = choice == 1;
  bool outOfRange = false;
  switch (field) {
    case ChannelField::Duplex:
      // The offset is taken before ShiftTransmit replaces the transmit frequency. Choosing Off
      // makes TX equal to RX and so drops the offset: a later Plus finds 0 and the channel stays
      // simplex.
      outOfRange = ShiftTransmit(entry, limits, static_cast<Duplex>(choice), OffsetOf(entry));
      break;
    case ChannelField::Bandwidth:
      s.narrow = on;
      break;
    case ChannelField::Option:
      s.option = static_cast<ChannelOption>(choice);
      break;
    case ChannelField::Bcl:
      s.bcl = on;
      break;
    case ChannelField::Vox:
      s.vox = on;
      break;
    default:
      s.txStop = on;
      break;
  }
  StoreChannelDialog(image, channel, entry);
  return outOfRange;
}

bool ApplyChannelFieldText(RadioImage& image, BandLimits limits, int channel, ChannelField field,
                           std::string_view text) {
  if (!IsValidChannel(channel) || !IsChannelInUse(image, channel)) return false;
  if (field != ChannelField::Name && field != ChannelField::Offset) return false;
  ChannelDialogEntry entry = ReadChannelDialogEntry(image, channel);
  bool outOfRange = false;
  if (field == ChannelField::Name) {
    // Each byte becomes one character. Bytes above 0x7F turn into values beyond the accepted set,
    // whether char is signed or not, so the filter drops them.
    std::u32string wide(text.begin(), text.end());
    entry.name = FilterChannelName(wide);
  } else {
    // A raster of 1 keeps the offset to the smallest frequency unit; only the resulting transmit
    // frequency is rounded to the channel's raster. With RX 145.000 on 5 kHz, a typed 0.6012 gives
    // 145.6012, then 145.600, so 0.600 is stored.
    const Freq offset = SnapToRaster(ParseDecimal(text), 1);
    // A simplex channel takes Plus when an offset is typed. Typing 0 makes both frequencies equal,
    // which is stored as Simplex again.
    const Duplex duplex = DuplexOf(entry) == Duplex::Minus ? Duplex::Minus : Duplex::Plus;
    outOfRange = ShiftTransmit(entry, limits, duplex, offset);
  }
  StoreChannelDialog(image, channel, entry);
  return outOfRange;
}

}  // namespace zr518
