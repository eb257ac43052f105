// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz entry point for the channel list import: any text read as a CSV file and stored into an
// image by the grid's rules. Every problem and warning must stay one short printable line, and
// what the import stored must come back exactly through an export and a replacing import.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "edit/channel_import.h"
#include "model/band_setup.h"
#include "storage/channel_csv.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void RequireOneShortLine(const zr518::EntryProblem& problem) {
  const std::string text = problem.text();
  Require(text.size() < 400);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    Require(b >= 0x20 && b != 0x7F);
  }
}

// What an image holds comes back exactly through an export and a replacing import of it.
void RequireRoundTrip(const zr518::RadioImage& image) {
  using namespace zr518;
  const std::string exported = WriteChannelCsv(image);
  const ChannelList again = ReadChannelCsv(exported);
  Require(again.problems.empty() && again.warnings.empty());
  const ChannelImport back = PlanChannelImport(image, again, true);
  Require(back.problems.empty());
  Require(back.image == image);
}

const zr518::RadioImage& BandImage(int band) {
  // The round trip of each band's own image is the same for every input: it is checked once,
  // and an input is checked again only when its import changed the image.
  static const auto kImages = [] {
    using zr518::DefaultImageForBand;
    const std::array<zr518::RadioImage, 5> images = {DefaultImageForBand(0), DefaultImageForBand(1),
                                                     DefaultImageForBand(2), DefaultImageForBand(3),
                                                     DefaultImageForBand(4)};
    for (const zr518::RadioImage& image : images) RequireRoundTrip(image);
    return images;
  }();
  return kImages[static_cast<std::size_t>(band)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zr518;
  if (size == 0) return 0;
  // The first byte picks the band of the image and whether the import replaces.
  const int band = data[0] % 5;
  const bool replace = (data[0] & 0x80) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const RadioImage& image = BandImage(band);

  ChannelList list = ReadChannelCsv(text);
  const std::size_t listProblems = list.problems.size();
  const std::size_t listWarnings = list.warnings.size();
  const ChannelImport plan = PlanChannelImport(image, std::move(list), replace);
  // The plan carries the list's problems and warnings with its own: each is checked once.
  Require(plan.problems.size() >= listProblems);
  Require(plan.warnings.size() == listWarnings);
  for (const EntryProblem& problem : plan.problems) RequireOneShortLine(problem);
  for (const EntryProblem& warning : plan.warnings) RequireOneShortLine(warning);

  // What was stored is what an export says and a replacing import of that export stores.
  if (!(plan.image == image)) RequireRoundTrip(plan.image);
  return 0;
}
