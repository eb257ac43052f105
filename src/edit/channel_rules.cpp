// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/channel_rules.h"

#include "model/display_text.h"

namespace zr518 {

namespace {

std::string RasterName(int raster) { return raster == kRaster6k25 ? "6.25 kHz" : "5 kHz"; }

bool OnRaster(Freq f, int raster) { return f % raster == 0; }

}  // namespace

RasterChoice ChooseChannelRaster(const DecimalValue& value) {
  const Freq a5 = SnapToRaster(value, kRaster5k);
  const Freq a6 = SnapToRaster(value, kRaster6k25);
  // The strict comparison decides ties: 145.005625 lies 625 Hz from both 145.005 and 145.00625 and
  // goes to 145.005, where the channel dialog takes 145.00625. A value on both rasters, such as
  // 145.025, counts as 5 kHz.
  if (ScaledDistance(value, a6) < ScaledDistance(value, a5)) return {a6, kRaster6k25};
  return {a5, kRaster5k};
}

RasterChoice ChooseChannelRaster(Freq frequency) {
  return ChooseChannelRaster(ParseDecimal(FormatMHz(frequency)));
}

RasterChoice ChooseChannelRaster(Freq frequency, bool prefer6k25) {
  // The preference never moves a frequency. It applies only to one already on the 6.25 kHz raster,
  // so 145.025 takes that raster while 145.005 falls through to the usual choice.
  if (prefer6k25 && OnRaster(frequency, kRaster6k25)) return {frequency, kRaster6k25};
  return ChooseChannelRaster(frequency);
}

void StoreShift(ChannelRecord& record, Freq rx, Freq tx) {
  if (tx == rx) {
    record.setDuplex(Duplex::Simplex);
    record.setOffsetFreq(0);
  } else if (tx > rx) {
    record.setDuplex(Duplex::Plus);
    record.setOffsetFreq(tx - rx);
  } else {
    record.setDuplex(Duplex::Minus);
    record.setOffsetFreq(rx - tx);
  }
}

void NewChannel(RadioImage& image, int channel, Freq rx, int raster) {
  if (!IsValidChannel(channel)) return;
  ChannelRecord record = Channel(image, channel);
  record.setRxFreq(rx);
  record.setOffsetFreq(0);
  // Every flag starts cleared: an emptied record holds 0xFF or 0x0F in byte 13, which would
  // otherwise switch on BCL, VOX, narrow and TX inhibit.
  record.clearFlags();
  // Power is set after the flags are cleared, since clearing them later would wipe it again.
  record.setTxPower(TxPower::High);
  record.setRaster(raster);
  SetChannelInUse(image, channel, true);
  SetChannelScanned(image, channel, false);
}

bool ApplyChannelFrequencyText(RadioImage& image, BandLimits limits, int channel,
                               ChannelField field, std::string_view text) {
  const bool isRx = field == ChannelField::RxFreq;
  if (!IsValidChannel(channel) || (!isRx && field != ChannelField::TxFreq)) return false;
  ChannelRecord record = Channel(image, channel);
  // Read once at the start, because an empty row takes a different path for each field: RX creates
  // the channel, TX is ignored.
  const bool inUse = IsChannelInUse(image, channel);

  if (text.empty()) {
    // An empty RX deletes the channel; an empty TX changes nothing.
    if (isRx) EmptyChannel(image, channel, EmptiedBy::RxCleared);
    return false;
  }
  // A TX cell only exists for a channel in use; the editor never opens on an empty row's TX.
  if (!isRx && !inUse) return false;

  const DecimalValue value = ParseDecimal(text);
  const Freq upper = MHz(limits.upper);
  const Freq lower = MHz(limits.lower);
  // The unrounded value is compared, so text just past an edge is reported even if it would snap
  // back onto that edge.
  const bool above = Compare(value, upper) > 0;
  const bool below = Compare(value, lower) < 0;

  if (!isRx) {
    Freq tx;
    if (above) {
      // Only a value beyond the upper edge is pulled 5 kHz below it. With an edge of 174, typing
      // 175 gives 173.995, while typing 174 is not above and stays 174.000.
      tx = upper - kRaster5k;
    } else if (below) {
      tx = lower;
    } else {
      // A transmit value never chooses the raster; it is rounded to the one the receive frequency
      // set.
      tx = SnapToRaster(value, record.raster());
    }
    StoreShift(record, record.rxFreq(), tx);
    return above || below;
  }

  // Receive frequency: the raster is chosen here and the transmit frequency follows it. Out of
  // the band it becomes the nearer edge (the upper one less 5 kHz) on the 5 kHz raster.
  RasterChoice rx;
  if (above || below)
    rx = {above ? upper - kRaster5k : lower, kRaster5k};
  else
    rx = ChooseChannelRaster(value);

  if (!inUse) {
    NewChannel(image, channel, rx.frequency, rx.raster);
    return above || below;
  }
  // The transmit frequency has to be read before the record changes, because the record holds it
  // only as a shift from the receive frequency. It then stays in place, apart from rounding, and
  // the offset gives way: with RX 145.000 and TX 145.600, typing 145.200 leaves TX alone and
  // stores Plus 0.400.
  const Freq tx = SnapToRaster(record.txFreq(), rx.raster);
  record.setRaster(rx.raster);
  StoreShift(record, rx.frequency, tx);
  record.setRxFreq(rx.frequency);
  return above || below;
}

void ApplyChannelTone(RadioImage& image, int channel, ChannelField field, int toneIndex) {
  if (!IsValidChannel(channel)) return;
  const TonePair pair = ToneFromIndex(toneIndex);
  ChannelRecord record = Channel(image, channel);
  // A field other than Decode or Encode matches neither test and leaves the record untouched.
  if (field == ChannelField::Decode) record.setDecode(pair);
  if (field == ChannelField::Encode) record.setEncode(pair);
}

void ApplyChannelPower(RadioImage& image, int channel, TxPower txPower) {
  if (!IsValidChannel(channel)) return;
  Channel(image, channel).setTxPower(txPower);
}

void ApplyChannelScan(RadioImage& image, int channel, bool scanned) {
  SetChannelScanned(image, channel, scanned);
}

std::optional<Phrase> ChannelEntryProblem(const ChannelEntry& entry, BandLimits limits) {
  auto number = [](auto n) { return Phrase::Literal(std::to_string(n)); };
  auto mhz = [](Freq f) { return Phrase::Literal(FormatMHz(f)); };
  if (!IsValidChannel(entry.channel)) {
    return Phrase(TextId::EntryChannelInvalid, {number(entry.channel)});
  }
  if (entry.name.size() > static_cast<std::size_t>(kChannelNameLength)) {
    return Phrase(TextId::EntryNameTooLong,
                  {Phrase::Literal(DisplayText(entry.name, Escape::AllButAscii, 16))});
  }
  for (const char c : entry.name) {
    // Bytes above 0x7F are caught whichever sign char has: they are either negative and below
    // 0x20, or above 0x7E.
    if (c < 0x20 || c > 0x7E)
      return Phrase(TextId::EntryNameUnshowable, {Phrase::Literal(DisplayText(entry.name))});
  }
  // Such an entry empties its channel, so there are no frequencies to check; its number and name
  // have been checked all the same.
  if (!entry.rx) return std::nullopt;
  auto outsideBand = [&](TextId text, Freq f) -> std::optional<Phrase> {
    // Both edges belong to the band.
    if (f >= MHz(limits.lower) && f <= MHz(limits.upper)) return std::nullopt;
    return Phrase(text, {mhz(f), number(limits.lower), number(limits.upper)});
  };
  const Freq rx = *entry.rx;
  if (!OnRaster(rx, kRaster5k) && !OnRaster(rx, kRaster6k25))
    return Phrase(TextId::EntryRxOffRaster, {mhz(rx)});
  if (auto problem = outsideBand(TextId::EntryRxOutsideBand, rx)) return problem;
  // Without a transmit frequency the channel sends on its receive frequency, which has just
  // passed.
  if (!entry.tx) return std::nullopt;
  const Freq tx = *entry.tx;
  if (auto problem = outsideBand(TextId::EntryTxOutsideBand, tx)) return problem;
  // One raster flag serves both frequencies, and the receive frequency chooses it.
  const int raster = ChooseChannelRaster(rx, entry.prefer6k25).raster;
  // With RX 145.00625 the raster is 6.25 kHz, so TX 145.600 passes and 145.605 does not. With RX
  // 145.025 the raster is 5 kHz and TX 145.63125 is refused, unless the entry prefers 6.25 kHz.
  if (!OnRaster(tx, raster)) {
    return Phrase(TextId::EntryTxOffRaster,
                  {mhz(tx), Phrase::Literal(RasterName(raster)), mhz(rx)});
  }
  return std::nullopt;
}

void StoreChannelEntry(RadioImage& image, const ChannelEntry& entry) {
  const int n = entry.channel;
  if (!IsValidChannel(n)) return;
  if (!entry.rx) {
    EmptyChannel(image, n, EmptiedBy::RxCleared);
    return;
  }
  // For an entry that passed ChannelEntryProblem the frequency already lies on a raster and comes
  // back unchanged; the call only settles the raster flag.
  const RasterChoice rx = ChooseChannelRaster(*entry.rx, entry.prefer6k25);
  // Only a channel not in use is reset. One in use keeps its old flags, which is what lets the
  // optional fields below stay as they were when the entry leaves them out.
  if (!IsChannelInUse(image, n)) NewChannel(image, n, rx.frequency, rx.raster);
  // This record writes straight into the image, so its setters and the Apply functions below work
  // on the same bytes and nothing has to be copied back.
  ChannelRecord record = Channel(image, n);
  record.setRxFreq(rx.frequency);
  record.setRaster(rx.raster);
  StoreShift(record, rx.frequency, entry.tx.value_or(rx.frequency));
  // Tones, scan and name have no "not given" state here: each call overwrites what the channel
  // had, so an entry with an empty name replaces the old name too.
  ApplyChannelTone(image, n, ChannelField::Decode, entry.decode);
  ApplyChannelTone(image, n, ChannelField::Encode, entry.encode);
  if (entry.txPower) ApplyChannelPower(image, n, *entry.txPower);
  ApplyChannelScan(image, n, entry.scanned);
  SetChannelName(image, n, entry.name);
  if (entry.narrow) record.setNarrow(*entry.narrow);
  if (entry.bcl) record.setBcl(*entry.bcl);
  if (entry.vox) record.setVox(*entry.vox);
  if (entry.txStop) record.setTxStop(*entry.txStop);
  if (entry.option) record.setOption(*entry.option);
  if (entry.beatShift) record.setBeatShift(*entry.beatShift);
}

}  // namespace zr518
