// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's general settings (squelch, timers, scan mode, VOX, tones, lamp, power-on message
// and password, scrambler group) as one value read from and written to the settings region.
// Layout: doc/memory-map/settings-block.md; the fields: model/settings_record.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/result.h"
#include "model/settings_record.h"

namespace zr518 {

inline constexpr int kPowerOnMessageLength = settings::kPowerOnMessage.length;
inline constexpr int kPinLength = settings::kPin.length;

// Every setting as the position of its entry in the dialog's list. Reading maps a stored value
// that has no entry to a fixed one, so writing what was read always gives valid bytes.
struct OptionFeatures {
  int squelchLevel = 5;  // 0..9
  int timeOutTimer = 3;  // 0 off, 1..7 minutes
  int autoPowerOff = 0;  // 0 off, 1..15 hours
  int voxGain = 3;       // 0..7 (shown 1..8)
  int voxDelay = 2;      // 0..3 (shown 1S..4S)
  KeyLock keyLock = KeyLock::KeyAndUpDown;
  int scramblerGroup = 6;  // 0..7 (shown 1..8)
  ScanMode scanMode = ScanMode::Time;
  bool batterySave = true;
  bool beepTone = true;
  bool rogerTone = false;
  bool voxInhibitOnReceive = false;
  WorkMode workMode = WorkMode::Vfo;
  ChannelDisplay channelDisplay = ChannelDisplay::Frequency;
  bool receiverInhibit = true;
  Lamp lamp = Lamp::Auto;
  MessageMode messageMode = MessageMode::Msg;
  bool password = false;
  // One byte per character, as stored (up to 4 and 5 bytes; shorter texts end at a 0xFF).
  std::string pin;
  std::string powerOnMessage;

  friend bool operator==(const OptionFeatures&, const OptionFeatures&) = default;
};

// The settings of the image. The pin is read whether or not the password is on, so a dialog can
// show it when the password is switched on.
OptionFeatures ReadOptionFeatures(const RadioImage& image);

// Text 1644 when the password is on and the pin is not 4 characters: such settings cannot be
// stored, and a dialog must not close on them.
std::optional<TextId> OptionFeaturesProblem(const OptionFeatures& features);

// Rewrites the options (squelch .. key lock, the spare bit and scan Seek bit beside Manual, the
// password row and the scrambler group) and nothing else; the current broadcast channel, the
// reserved byte, Manual and the kept bits beside it stay as they are. The message is
// stored in capitals, cut to 5 characters; the pin only while the password is on. With the
// password on and a pin that is not 4 characters, nothing is written and the error is text 1644.
Status WriteOptionFeatures(RadioImage& image, const OptionFeatures& features);

// True for a character the power-on message takes: blank, '*', '+', '-', digits and letters
// (small letters become capitals when stored).
bool IsPowerOnMessageCharacter(char32_t c);
// True for a pin character: the digits.
bool IsPinCharacter(char32_t c);
// Text that reaches a box other than by typing (pasted): the characters the box takes, in order,
// as stored (message in capitals), at most room of them.
std::string FitPowerOnMessage(std::u32string_view text, std::size_t room);
std::string FitPin(std::u32string_view text, std::size_t room);

}  // namespace zr518
