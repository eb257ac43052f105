// SPDX-License-Identifier: GPL-3.0-or-later
// A channel list (a CSV file, read by storage/channel_csv.h) put into an image by the grid's
// rules, worked out on a copy first so that the user can see what would change before anything
// does: the channels that change, and every row that cannot be used and why.
#pragma once

#include <vector>

#include "model/channel_table.h"
#include "model/radio_image.h"

namespace zr518 {

struct ChannelImport {
  RadioImage image;                    // the image with every usable row stored
  std::vector<EntryProblem> problems;  // rows left out: the list's own and the band's, by line
  std::vector<EntryProblem> warnings;  // rows stored with a change (a name cut)
  int listed = 0;                      // channels the list names
  int stored = 0;                      // rows stored (emptying a channel counts)
  std::vector<int> changed;            // channels whose bytes differ from the image given
};

// Stores each entry of the list that fits the band of image, as the grid would store it, into a
// copy of image. With replace, every channel the list does not name is emptied as the grid
// empties a row, so that an exported and edited list comes back exactly; a channel named only by
// a bad row is left as it was. The caller adopts the result, or not when problems matter.
// The list is taken by value: its problems and warnings move into the plan when it is handed over.
ChannelImport PlanChannelImport(const RadioImage& image, ChannelList list, bool replace);

// A list pasted at channel first: every channel it names moves by the same amount, so that the
// lowest lands on first and the rest keep their distances. Returns the channel the highest
// would land on; past 128 nothing is moved (the paste is refused), and 0 for a list that names
// no channel.
int RelocateChannelList(ChannelList& list, int first);

// Whether anything of channel n (its record, its name, its in-use and scan bits) differs between
// a and b; the channels that do, in order.
bool ChannelDiffers(const RadioImage& a, const RadioImage& b, int n);
std::vector<int> ChangedChannels(const RadioImage& a, const RadioImage& b);

}  // namespace zr518
