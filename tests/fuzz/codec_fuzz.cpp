// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz entry point for everything that reads untrusted data file bytes: the expansion of the
// codec and the data file checks. Also checks that compression round-trips on the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "model/settings_record.h"
#include "storage/codec.h"
#include "storage/data_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Compression is checked on inputs up to this size: it works on the program's own images, and a
// few hundred bytes already take every path of it, while a pass over kilobytes of each input
// would cost most of the time the decoder's paths should get.
constexpr std::size_t kCompressedInputLimit = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  using namespace zr518;

  // Expansion never exceeds its limit, whatever it is given (the decoder below expands to the
  // full limit).
  auto small = ExpandData(input, 64);
  if (small.ok()) Require(small.value().size() <= 64);

  // A file is accepted only when it expands to a full layout with a readable band, and what it
  // holds survives being saved again; any other file is refused as "Incorrect File Type."
  auto decoded = DecodeDataFile(input);
  if (decoded.ok()) {
    Require(Settings(decoded.value()).bandEdges().has_value());
    auto again = DecodeDataFile(EncodeDataFile(decoded.value()));
    Require(again.ok() && again.value() == decoded.value());
  } else {
    Require(decoded.error().text == TextId::IncorrectFileType);
    Require(!decoded.error().detail.empty());
  }

  // Compression of any bytes expands back to the same bytes.
  if (size <= kCompressedInputLimit) {
    const ByteVector compressed = CompressData(input);
    auto restored = ExpandData(compressed, size);
    Require(restored.ok());
    Require(
        std::equal(restored.value().begin(), restored.value().end(), input.begin(), input.end()));
  }
  return 0;
}
