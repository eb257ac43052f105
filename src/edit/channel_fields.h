// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of a memory channel beyond the grid's first six (name, duplex, offset, bandwidth,
// option, BCL, VOX, TX stop), shown and changed one at a time by the channel dialog's rules: a
// change stores exactly what the dialog's OK stores after that one control was changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "edit/channel_dialog_rules.h"
#include "edit/channel_rules.h"
#include "model/band_setup.h"
#include "model/radio_image.h"
#include "model/text_table.h"

namespace zr518 {

// What the channel dialog holds when it opens on channel 1..128 in use: the two frequencies, the
// raster it counts the receive frequency on, the settings and the name.
ChannelDialogEntry ReadChannelDialogEntry(const RadioImage& image, int channel);

// The text of one field of channel 1..128 in the language; empty for a channel not in use. The
// switches read "yes" and "no" as the scan does, the duplex as the VFO row names it.
std::string ChannelFieldText(const RadioImage& image, int channel, ChannelField field,
                             Language language);

// The choices of a field chosen from a list, in their order (Duplex: off, Plus, Minus;
// Bandwidth: Wide, Narrow; Option: Off, Compand, Scramble; BCL, VOX, TX stop: no, yes). Empty for
// the fields typed as text (Name, Offset) and the grid's first six.
std::vector<TextId> ChannelFieldChoices(ChannelField field);
// Where the field's value of channel 1..128 in use stands in that list (-1 for none).
int ChannelFieldChoice(const RadioImage& image, int channel, ChannelField field);

// Stores a choice (a position in ChannelFieldChoices) into channel 1..128 in use as the dialog's
// OK does. Duplex moves the transmit frequency to RX, RX + offset or RX - offset by the channel's
// present offset (a simplex channel has none: it gets its shift by typing an offset). Returns
// true when the transmit frequency went past the band and the band edge took its place, as the
// dialog warns. A channel not in use and a choice outside the list change nothing.
bool ApplyChannelFieldChoice(RadioImage& image, BandLimits limits, int channel, ChannelField field,
                             int choice);
// Stores a typed Name or Offset into channel 1..128 in use as the dialog's OK does. The name is
// filtered as the dialog's box filters it; the offset gives the transmit frequency RX + offset
// (RX - offset on a minus shift) and that is checked as a typed transmit frequency. Returns true
// when it went past the band and the band edge took its place.
bool ApplyChannelFieldText(RadioImage& image, BandLimits limits, int channel, ChannelField field,
                           std::string_view text);

}  // namespace zr518
