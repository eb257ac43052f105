// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/image_diff.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "model/channel_table.h"
#include "model/codes.h"
#include "model/display_text.h"
#include "model/text_table.h"

namespace zr518 {
namespace {

// Compares two images and puts the differences into English lines. Each channel, then the VFO, is
// first compared through tables of labelled texts; where those texts agree, the stored bytes are
// compared and printed as hexadecimal. The remaining rows are compared as bytes only. The
// functions share no changing state: each appends to the caller's list of lines, and the list's
// length tells whether the words have already reported something.
constexpr Language kEnglish = Language::English;

std::string English(TextId id) { return TextString(id, kEnglish); }
std::string OnOff(bool on) { return English(on ? TextId::On : TextId::Off); }

// A name in double quotes, its odd bytes escaped.
std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted += DisplayText(text);
  quoted += '"';
  return quoted;
}

// One line of the difference: "<prefix><what> <from> -> <to>".
std::string ChangeLine(std::string_view prefix, std::string_view what, std::string_view from,
                       std::string_view to) {
  std::string line;
  // The 5 is one blank plus the four characters of " -> ". For "channel 5: RX 145.50000 ->
  // 145.52500" that is 11 + 2 + 9 + 9 + 5 = 36.
  line.reserve(prefix.size() + what.size() + from.size() + to.size() + 5);
  line.append(prefix).append(what).append(" ").append(from).append(" -> ").append(to);
  return line;
}

// Two upper-case digits a byte with blanks between them, so 0x0A and 0xFF give "0A FF"; a length
// of zero gives an empty text.
std::string Hex(const RadioImage& image, std::size_t address, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", image.byte(address + i));
    if (i != 0) out += ' ';
    out += hex;
  }
  return out;
}

bool BytesDiffer(const RadioImage& a, const RadioImage& b, std::size_t address,
                 std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (a.byte(address + i) != b.byte(address + i)) return true;
  }
  return false;
}

// A label and the function that renders the value. Comparison works on the rendered text, so
// stored values that read alike count as equal here and are left to the byte comparison.
struct Field {
  const char* label;
  std::function<std::string(const ConstChannelRecord&)> text;
};

// What a channel and the VFO have in common, as the grid and the dialogs show it.
std::string PowerText(const ConstChannelRecord& r) { return TxPowerText(r.txPower(), kEnglish); }
std::string BandwidthText(const ConstChannelRecord& r) {
  return English(r.narrow() ? TextId::Narrow : TextId::Wide);
}
std::string DecodeText(const ConstChannelRecord& r) {
  return ToneText(ToneIndex(r.decode()), kEnglish);
}
std::string EncodeText(const ConstChannelRecord& r) {
  return ToneText(ToneIndex(r.encode()), kEnglish);
}

// Built on the first call and shared afterwards. The order of the entries is the order of the
// printed lines, both for changed fields and for a whole channel in AllFields.
const std::vector<Field>& ChannelFields() {
  static const std::vector<Field> kFields = {
      {"RX", [](const ConstChannelRecord& r) { return FormatMHz(r.rxFreq()); }},
      {"TX", [](const ConstChannelRecord& r) { return FormatMHz(r.txFreq()); }},
      {"decode", DecodeText},
      {"encode", EncodeText},
      {"power", PowerText},
      {"W/N", BandwidthText},
      {"BCL", [](const ConstChannelRecord& r) { return OnOff(r.bcl()); }},
      {"VOX", [](const ConstChannelRecord& r) { return OnOff(r.vox()); }},
      {"TX stop", [](const ConstChannelRecord& r) { return OnOff(r.txStop()); }},
      {"option",
       [](const ConstChannelRecord& r) {
         static constexpr TextId kOptions[] = {TextId::Off, TextId::Compand, TextId::Scramble};
         // The option's number is the index, so this list must keep the order of the enumerators.
         return English(kOptions[static_cast<int>(r.option())]);
       }},
      {"beat shift", [](const ConstChannelRecord& r) { return OnOff(r.beatShift() == 1); }},
      {"raster",
       [](const ConstChannelRecord& r) {
         // Every value other than kRaster6k25 reads as 5 kHz.
         return std::string(r.raster() == kRaster6k25 ? "6.25 kHz" : "5 kHz");
       }},
  };
  return kFields;
}

// Unlike a channel, the VFO is described by offset and duplex direction instead of a transmit
// frequency, and it has no name or scan entry.
const std::vector<Field>& VfoFields() {
  static const std::vector<Field> kFields = {
      {"RX", [](const ConstChannelRecord& r) { return FormatMHz(r.rxFreq()); }},
      {"offset", [](const ConstChannelRecord& r) { return FormatMHz(r.offsetFreq()); }},
      {"duplex",
       [](const ConstChannelRecord& r) {
         static constexpr TextId kDuplex[] = {TextId::DuplexOff, TextId::Plus, TextId::Minus,
                                              TextId::DuplexOff};
         // Values 0 and 3 both read as off, so a change between them yields no duplex line;
         // DescribeVfo then prints the record's bytes if no other field differs.
         return English(kDuplex[r.bits(rec::kDuplex)]);
       }},
      {"step",
       [](const ConstChannelRecord& r) {
         const int step = r.step();
         // A step number past the end of the list is shown as entry 0 instead of reading beyond
         // the array.
         return std::string(kStepList[step < static_cast<int>(kStepList.size()) ? step : 0]);
       }},
      {"decode", DecodeText},
      {"encode", EncodeText},
      {"power", PowerText},
      {"W/N", BandwidthText},
  };
  return kFields;
}

std::string ScanText(const RadioImage& image, int n) {
  return English(IsChannelScanned(image, n) ? TextId::Yes : TextId::No);
}

// Every field of an in-use channel: "RX 145.50000, TX 145.50000, ...".
std::string AllFields(const RadioImage& image, int n) {
  const ConstChannelRecord record = Channel(image, n);
  std::string out;
  for (const Field& field : ChannelFields()) {
    out += std::string(field.label) + " " + field.text(record) + ", ";
  }
  out += "scan " + ScanText(image, n) + ", name " + Quoted(ChannelName(image, n));
  return out;
}

// Channels count from 1: channel 1 is at the start of the name area, channel 3 two name lengths
// further on.
std::size_t NameAddress(int n) {
  return addr::kChannelNames + static_cast<std::size_t>(n - 1) * kChannelNameLength;
}

// Appends the lines for one channel. In use in both images, it is compared field by field; in use
// in one only, its whole contents go on a single line. A channel empty in both reaches the byte
// comparison directly.
void DescribeChannel(const RadioImage& a, const RadioImage& b, int n,
                     std::vector<std::string>& lines) {
  const std::string prefix = "channel " + std::to_string(n) + ": ";
  // Remembered so that the code after the branches can tell whether they added a line.
  const std::size_t before = lines.size();
  const bool usedA = IsChannelInUse(a, n);
  const bool usedB = IsChannelInUse(b, n);
  if (usedA && usedB) {
    const ConstChannelRecord ra = Channel(a, n);
    const ConstChannelRecord rb = Channel(b, n);
    for (const Field& field : ChannelFields()) {
      const std::string ta = field.text(ra);
      const std::string tb = field.text(rb);
      if (ta != tb) lines.push_back(ChangeLine(prefix, field.label, ta, tb));
    }
    if (ScanText(a, n) != ScanText(b, n)) {
      lines.push_back(ChangeLine(prefix, "scan", ScanText(a, n), ScanText(b, n)));
    }
    if (ChannelName(a, n) != ChannelName(b, n)) {
      lines.push_back(
          ChangeLine(prefix, "name", Quoted(ChannelName(a, n)), Quoted(ChannelName(b, n))));
    }
  } else if (usedB) {
    lines.push_back(prefix + "empty -> in use: " + AllFields(b, n));
  } else if (usedA) {
    lines.push_back(prefix + "in use -> empty (was " + AllFields(a, n) + ")");
  }
  // Bytes are the fallback for a channel without a line so far; one already described in words
  // gets no hexadecimal as well.
  if (lines.size() != before) return;
  // Nothing the grid would show differs, yet the stored bytes do (an empty channel's record,
  // bytes after a name's end, a spare byte): show them rather than call the files the same.
  const std::size_t record = ChannelAddress(n);
  if (BytesDiffer(a, b, record, kRowSize)) {
    lines.push_back(
        ChangeLine(prefix, "record", Hex(a, record, kRowSize), Hex(b, record, kRowSize)));
  }
  if (BytesDiffer(a, b, NameAddress(n), kChannelNameLength)) {
    lines.push_back(ChangeLine(prefix, "name bytes", Hex(a, NameAddress(n), kChannelNameLength),
                               Hex(b, NameAddress(n), kChannelNameLength)));
  }
  // Reached with a difference only when the channel is empty in both images: for one in use in
  // both, the scan line above would already have caused the return.
  if (IsChannelScanned(a, n) != IsChannelScanned(b, n)) {
    lines.push_back(ChangeLine(prefix, "scan", ScanText(a, n), ScanText(b, n)));
  }
}

void DescribeVfo(const RadioImage& a, const RadioImage& b, std::vector<std::string>& lines) {
  const std::size_t before = lines.size();
  for (const Field& field : VfoFields()) {
    const std::string ta = field.text(Vfo(a));
    const std::string tb = field.text(Vfo(b));
    if (ta != tb) lines.push_back(ChangeLine("VFO: ", field.label, ta, tb));
  }
  // Same fallback as for channels: the raw record appears only when no field's text differs.
  if (lines.size() == before && BytesDiffer(a, b, addr::kVfo, kRowSize)) {
    lines.push_back(
        ChangeLine("VFO: ", "record", Hex(a, addr::kVfo, kRowSize), Hex(b, addr::kVfo, kRowSize)));
  }
}

// Rows the words above describe: the VFO, the 128 channel records, the names and the two maps.
bool RowInWords(std::size_t row) {
  // Rows 0 to 128 are 129 rows, the VFO and 128 channel records. The name area ends one name
  // length after the start of the last channel's name, and that end is exclusive.
  const std::size_t address = row * kRowSize;
  const std::size_t namesEnd = NameAddress(kChannelCount) + kChannelNameLength;
  return row <= static_cast<std::size_t>(kChannelCount) ||
         (address >= addr::kChannelNames && address < namesEnd) || address == addr::kEmptyMap ||
         address == addr::kScanSkipMap;
}

}  // namespace

// Channels and VFO come first, then the rows RowInWords leaves out. A new area described in words
// must be added there too, or its rows are printed a second time; a row listed there without being
// described would let a difference go unreported.
std::vector<std::string> DescribeImageDifferences(const RadioImage& before,
                                                  const RadioImage& after) {
  std::vector<std::string> lines;
  for (int n = 1; n <= kChannelCount; ++n) DescribeChannel(before, after, n, lines);
  DescribeVfo(before, after, lines);
  for (std::size_t row = 0; row < kRowCount; ++row) {
    const std::size_t address = row * kRowSize;
    if (RowInWords(row) || !BytesDiffer(before, after, address, kRowSize)) continue;
    char label[16];
    std::snprintf(label, sizeof label, "row %03zX: ", address);
    lines.push_back(label + Hex(before, address, kRowSize));
    // The nine characters before the bytes match the width of "row C90: ", so old and new values
    // line up in columns.
    lines.push_back("      -> " + Hex(after, address, kRowSize));
  }
  return lines;
}

}  // namespace zr518
