// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes the channel and VFO dialogs' OK writes, pinned for a table of images: three bands,
// records as the default image has them and records whose setting bytes hold odd values (stored
// power 3, option 3, beat shift 2, unknown tone types), each taken once untouched and once with
// every shared control changed. A change to how the dialogs build, show or collect their controls
// must leave every byte as it is here.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <string>

#include "dialog_fixture.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "recording_prompter.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/channel_edit_dialog.h"
#include "ui/dialogs/vfo_edit_dialog.h"

namespace zr518::testing {
namespace {

// Opens the channel or VFO dialog on a prepared image, optionally changes its controls, clicks OK
// and compares the bytes that differ with a pinned list. MakeDocument() builds the image,
// ChangeEverything() moves the controls, and Changes() turns the difference between the copy taken
// beforehand and the image afterwards into text. The expected texts are the same for all three
// bands, and no frequency byte appears in them. A failure therefore shows directly which address
// was written differently.
enum class Start { Default, OddBytes };
enum class Dialog { Channel, Vfo };

// Records are 16 bytes long, so channel 3 lies at 0x030 to 0x03F, the range seen in the channel
// rows of the table.
constexpr int kChannel = 3;

// "AAA:XX" for every byte that differs, in address order.
std::string Changes(const RadioImage& before, const RadioImage& after) {
  std::string changes;
  for (std::size_t a = 0; a < kImageSize; ++a) {
    // A byte rewritten with its old value is not listed, so the text shows the net effect and is
    // empty for equal images.
    if (before.byte(a) == after.byte(a)) continue;
    // A space, three address digits, a colon, two value digits and the terminator take 8
    // characters, so 16 are enough.
    char item[16];
    std::snprintf(item, sizeof item, "%s%03zX:%02X", changes.empty() ? "" : " ", a, after.byte(a));
    changes += item;
  }
  return changes;
}

Document MakeDocument(int band, Start start) {
  Document document;
  document.image() = DefaultImageForBand(band);
  document.setBandLimits(*BandLimitsForCode(band));
  RadioImage& image = document.image();
  // The channel gets the VFO's frequency and a shift of 600 kHz up, so it is in use and in the
  // band.
  Channel(image, kChannel).setRxFreq(Vfo(image).rxFreq());
  Channel(image, kChannel).setOffsetFreq(60000);
  Channel(image, kChannel).setDuplex(Duplex::Plus);
  // Done before the test takes its copy of the image, so this flag does not appear among the
  // changes.
  SetChannelInUse(image, kChannel, true);
  if (start == Start::OddBytes) {
    // A record writes through to the image, so looping over copies of the two records still
    // changes the image's bytes. Both get the odd values, whichever dialog is opened.
    for (ChannelRecord record : {Channel(image, kChannel), Vfo(image)}) {
      record.setByte(rec::kDecodeType, 0x07);  // no tone type of ours
      record.setByte(rec::kDecodeCode, 0x99);
      // Unlike the decode type, this one is known, so an untouched OK keeps the encode bytes while
      // the decode pair becomes FF FF.
      record.setByte(rec::kEncodeType, 0x02);
      record.setByte(rec::kEncodeCode, 0x13);
      // An untouched OK does not keep this value: the low two bits of byte 12 come back as 2, as
      // in 00C:02.
      record.setBits(rec::kTxPower, 3);
      record.setBits(rec::kOption, 3);
      record.setBits(rec::kBeatShift, 2);
      record.setBcl(true);
      record.setNarrow(true);
      // Neither spare byte survives an OK: both are written as 00 in every row of the table.
      record.setByte(rec::kSpare14, 0xA5);
      record.setByte(rec::kSpare15, 0x5A);
    }
  }
  return document;
}

// The object names of the controls that both dialogs have, so that one routine can operate either
// of them.
struct Names {
  const char *decode, *encode, *power, *wideNarrow, *option, *vox, *bcl;
};

constexpr Names kChannelNames{objname::kChannelEditDecode, objname::kChannelEditEncode,
                              objname::kChannelEditPower,  objname::kChannelEditWideNarrow,
                              objname::kChannelEditOption, objname::kChannelEditVox,
                              objname::kChannelEditBcl};
constexpr Names kVfoNames{objname::kVfoEditDecode, objname::kVfoEditEncode,
                          objname::kVfoEditPower,  objname::kVfoEditWideNarrow,
                          objname::kVfoEditOption, objname::kVfoEditVox,
                          objname::kVfoEditBcl};

template <class T>
T* Control(QDialog& dialog, const char* name) {
  // A missing control is reported but does not end the test, and null is returned, so callers
  // check the pointer before using it.
  T* control = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

void SetList(QDialog& dialog, const char* name, int index) {
  if (auto* list = Control<QComboBox>(dialog, name)) list->setCurrentIndex(index);
}

void Toggle(QDialog& dialog, const char* name) {
  if (auto* check = Control<QCheckBox>(dialog, name)) check->setChecked(!check->isChecked());
}

// Every control the two dialogs share moved to another value, and the channel's own checks
// toggled.
void ChangeEverything(QDialog& dialog, Dialog kind) {
  const Names& names = kind == Dialog::Channel ? kChannelNames : kVfoNames;
  // Entry 5 is written as type 00 and code 04, one less than the entry: 038:00 039:04 for the
  // channel.
  SetList(dialog, names.decode, 5);
  // Entry 60 lies among the DCS codes and is written as type 01 and code 09: 03A:01 03B:09 for the
  // channel.
  SetList(dialog, names.encode, 60);
  SetList(dialog, names.power, 1);
  SetList(dialog, names.wideNarrow, 0);
  SetList(dialog, names.option, 2);
  Toggle(dialog, names.vox);
  // The checks are inverted and not set, so the result depends on the start. BCL is already on in
  // the odd records, and byte 13 ends there as 50 instead of D0.
  Toggle(dialog, names.bcl);
  // These two checks exist only in the channel dialog. They account for CC0:FB and for byte 13
  // being D0 where the VFO has C0.
  if (kind == Dialog::Channel) {
    Toggle(dialog, objname::kChannelEditScan);
    Toggle(dialog, objname::kChannelEditTxStop);
  }
}

// One row of the table; with changed false, OK is clicked on the dialog just as it opened.
struct Case {
  Dialog dialog;
  int band;
  Start start;
  bool changed;
  const char* changes;
};

// Even an untouched OK is not neutral: it clears the spare bytes and normalises values the lists
// cannot show, and the table pins that as well.
TEST(EditDialogBytes, OkWritesTheBytesItAlwaysHas) {
  using enum Dialog;
  using enum Start;
  // clang-format off
  const Case cases[] = {
    {Channel, 0, Default,  false, "03C:42 03E:00 03F:00"},
    {Channel, 0, Default,  true,  "038:00 039:04 03A:01 03B:09 03C:49 03D:D0 03E:00 03F:00 CC0:FB"},
    {Channel, 0, OddBytes, false, "038:FF 039:FF 03C:42 03E:00 03F:00"},
    {Channel, 0, OddBytes, true,  "038:00 039:04 03A:01 03B:09 03C:49 03D:50 03E:00 03F:00 CC0:FB"},
    {Channel, 2, Default,  false, "03C:42 03E:00 03F:00"},
    {Channel, 2, Default,  true,  "038:00 039:04 03A:01 03B:09 03C:49 03D:D0 03E:00 03F:00 CC0:FB"},
    {Channel, 2, OddBytes, false, "038:FF 039:FF 03C:42 03E:00 03F:00"},
    {Channel, 2, OddBytes, true,  "038:00 039:04 03A:01 03B:09 03C:49 03D:50 03E:00 03F:00 CC0:FB"},
    {Channel, 4, Default,  false, "03C:42 03E:00 03F:00"},
    {Channel, 4, Default,  true,  "038:00 039:04 03A:01 03B:09 03C:49 03D:D0 03E:00 03F:00 CC0:FB"},
    {Channel, 4, OddBytes, false, "038:FF 039:FF 03C:42 03E:00 03F:00"},
    {Channel, 4, OddBytes, true,  "038:00 039:04 03A:01 03B:09 03C:49 03D:50 03E:00 03F:00 CC0:FB"},
    {Vfo,     0, Default,  false, "00E:00 00F:00"},
    {Vfo,     0, Default,  true,  "008:00 009:04 00A:01 00B:09 00C:09 00D:C0 00E:00 00F:00"},
    {Vfo,     0, OddBytes, false, "008:FF 009:FF 00C:02 00E:00 00F:00"},
    {Vfo,     0, OddBytes, true,  "008:00 009:04 00A:01 00B:09 00C:09 00D:40 00E:00 00F:00"},
    {Vfo,     2, Default,  false, "00E:00 00F:00"},
    {Vfo,     2, Default,  true,  "008:00 009:04 00A:01 00B:09 00C:09 00D:C0 00E:00 00F:00"},
    {Vfo,     2, OddBytes, false, "008:FF 009:FF 00C:02 00E:00 00F:00"},
    {Vfo,     2, OddBytes, true,  "008:00 009:04 00A:01 00B:09 00C:09 00D:40 00E:00 00F:00"},
    {Vfo,     4, Default,  false, "00E:00 00F:00"},
    {Vfo,     4, Default,  true,  "008:00 009:04 00A:01 00B:09 00C:09 00D:C0 00E:00 00F:00"},
    {Vfo,     4, OddBytes, false, "008:FF 009:FF 00C:02 00E:00 00F:00"},
    {Vfo,     4, OddBytes, true,  "008:00 009:04 00A:01 00B:09 00C:09 00D:40 00E:00 00F:00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.dialog == Channel ? "channel" : "VFO") << " dialog, band " << c.band
                 << (c.start == OddBytes ? ", odd bytes" : ", default bytes")
                 << (c.changed ? ", every control changed" : ", untouched"));
    Document document = MakeDocument(c.band, c.start);
    // Copied before the dialog is built, so a byte written while it opens would show up too and
    // not only those written by OK.
    const RadioImage before = document.image();
    RecordingPrompter prompter;
    std::unique_ptr<QDialog> dialog;
    if (c.dialog == Channel)
      dialog = std::make_unique<ChannelEditDialog>(document, prompter, kChannel, Language::English);
    else
      dialog = std::make_unique<VfoEditDialog>(document, prompter, Language::English);
    dialog->show();
    QApplication::processEvents();
    if (c.changed) ChangeEverything(*dialog, c.dialog);
    auto* ok = Control<QPushButton>(
        *dialog, c.dialog == Channel ? objname::kChannelEditOk : objname::kDialogOk);
    // Control() has already reported a missing button; this stops before the null pointer is used.
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Changes(before, document.image()), std::string(c.changes));
    // None of these values may raise a question, so each OK has to go through without any prompt.
    EXPECT_TRUE(prompter.prompts.empty());
  }
}

}  // namespace
}  // namespace zr518::testing
