// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's general settings (squelch, timers, scan mode, VOX, tones, lamp, power-on message
// and password, scrambler group) as one value read from and written to the settings region.
// Layout: doc/memory-map/settings.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/result.h"

namespace zr518 {

// Scan mode is kept in two bytes: Time in 0xC91 bit 1, Seek in 0xC9A bit 2, Carrier in neither.
enum class ScanMode { Time = 0, Carrier = 1, Seek = 2 };
enum class KeyLock { KeyAndUpDown = 0, PttLock = 1, Key = 2, All = 3 };
enum class Lamp { Off = 0, On = 1, Auto = 2 };
enum class MessageMode { Off = 0, Dc = 1, Msg = 2 };
enum class WorkMode { Vfo = 0, Memory = 1, Channel = 2 };
enum class ChannelDisplay { Frequency = 0, Name = 1 };

inline constexpr int kPowerOnMessageLength = 5;
inline constexpr int kPinLength = 4;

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

// Rewrites the settings region (0xC90..0xC97, bits 0 and 2 of 0xC9A, 0xCA0..0xCAF, 0xFF2) and
// nothing else; 0xC98, 0xC99 and the other bits of 0xC9A keep their values. The message is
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
