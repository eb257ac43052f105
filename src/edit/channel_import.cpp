// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/channel_import.h"

#include <algorithm>
#include <array>

#include "edit/channel_rules.h"
#include "model/band_setup.h"
#include "model/settings_record.h"

namespace zr518 {
// Everything that belongs to channel n: its record, its name, its two map bits.
bool ChannelDiffers(const RadioImage& a, const RadioImage& b, int n) {
  const auto record = static_cast<std::ptrdiff_t>(ChannelAddress(n));
  // Only the start of the second range is given, so both images must hold the full kRowSize bytes
  // from there.
  if (!std::equal(a.bytes().begin() + record, a.bytes().begin() + record + kRowSize,
                  b.bytes().begin() + record)) {
    return true;
  }
  return ChannelName(a, n) != ChannelName(b, n) || IsChannelInUse(a, n) != IsChannelInUse(b, n) ||
         IsChannelScanned(a, n) != IsChannelScanned(b, n);
}

std::vector<int> ChangedChannels(const RadioImage& a, const RadioImage& b) {
  std::vector<int> changed;
  for (int n = 1; n <= kChannelCount; ++n) {
    if (ChannelDiffers(a, b, n)) changed.push_back(n);
  }
  return changed;
}

ChannelImport PlanChannelImport(const RadioImage& image, ChannelList list, bool replace) {
  ChannelImport plan;
  plan.image = image;
  // Only these two vectors are moved out; the entries and the listed numbers are still needed
  // below.
  plan.problems = std::move(list.problems);
  plan.warnings = std::move(list.warnings);
  plan.listed = static_cast<int>(list.listed.size());
  const std::optional<BandLimits> limits = Settings(image).bandEdges();
  if (!limits) {
    plan.problems.push_back({0, {}, {}, Phrase(TextId::ImportNoBandEdges)});
    return plan;
  }
  for (const ChannelEntry& entry : list.entries) {
    if (auto problem = ChannelEntryProblem(entry, *limits)) {
      plan.problems.push_back({entry.line, {}, {}, *problem});
      continue;
    }
    StoreChannelEntry(plan.image, entry);
    ++plan.stored;
  }
  if (replace) {
    // One extra element lets a channel number serve as the index; element 0 stays unused.
    std::array<bool, kChannelCount + 1> named{};
    for (const int n : list.listed) {
      if (IsValidChannel(n)) named[static_cast<std::size_t>(n)] = true;
    }
    for (int n = 1; n <= kChannelCount; ++n) {
      // Rows not in use are passed over, so their leftover bytes stay as they are and do not show
      // up as changes.
      if (!named[static_cast<std::size_t>(n)] && IsChannelInUse(plan.image, n))
        EmptyChannel(plan.image, n, EmptiedBy::RxCleared);
    }
  }
  // The list's problems come in the order of the file, and so do the band's: sorted as a rule.
  const auto byLine = [](const EntryProblem& a, const EntryProblem& b) { return a.line < b.line; };
  if (!std::is_sorted(plan.problems.begin(), plan.problems.end(), byLine))
    std::stable_sort(plan.problems.begin(), plan.problems.end(), byLine);
  // An import that left every byte as it was changed no channel.
  if (plan.image == image) return plan;
  for (int n = 1; n <= kChannelCount; ++n) {
    if (ChannelDiffers(image, plan.image, n)) plan.changed.push_back(n);
  }
  return plan;
}

int RelocateChannelList(ChannelList& list, int first) {
  // An empty list has no lowest or highest element, and the iterators below could not be
  // dereferenced.
  if (list.listed.empty()) return 0;
  const auto [low, high] = std::minmax_element(list.listed.begin(), list.listed.end());
  // Worked out before the loops overwrite the numbers that low and high point to. Channels 5, 7
  // and 10 pasted at 20 move by 15 and end at 25; pasted at 125 they would end at 130, so nothing
  // moves.
  const int shift = first - *low;
  const int last = *high + shift;
  if (last > kChannelCount || first < 1) return last;
  for (int& n : list.listed) n += shift;
  // Both lists must move together: storing goes by the entries, while replace spares the channels
  // in listed.
  for (ChannelEntry& entry : list.entries) entry.channel += shift;
  return last;
}

}  // namespace zr518
