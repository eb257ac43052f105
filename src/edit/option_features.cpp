// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/option_features.h"

namespace zr518 {
namespace {

// A stored value inside 0..last, else the entry shown in its place.
int Entry(int stored, int last, int fallback) { return stored <= last ? stored : fallback; }

// Works on ASCII letters alone and leaves other characters as they are.
char ToCapital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

OptionFeatures ReadOptionFeatures(const RadioImage& image) {
  const ConstSettingsRecord s = Settings(image);
  OptionFeatures f;
  // Numbers beyond the list fall back to a fixed entry, which need not be the default in
  // OptionFeatures: a stored VOX gain above 7 reads as 5, while a fresh struct holds 3.
  f.squelchLevel = Entry(s.squelchLevel(), 9, 5);
  f.timeOutTimer = Entry(s.timeOutTimer(), 7, 0);
  f.autoPowerOff = Entry(s.autoPowerOff(), 15, 0);
  f.voxGain = Entry(s.voxGain(), 7, 5);
  f.voxDelay = Entry(s.voxDelay(), 3, 1);
  f.keyLock = s.keyLock().value_or(KeyLock::KeyAndUpDown);
  f.scramblerGroup = Entry(s.scramblerGroup(), 7, 6);

  f.batterySave = s.batterySave();
  f.beepTone = s.beepTone();
  f.rogerTone = s.rogerTone();
  f.voxInhibitOnReceive = s.voxInhibitOnReceive();
  f.workMode = s.workMode().value_or(WorkMode::Vfo);
  f.channelDisplay = s.channelDisplay();
  f.scanMode = s.scanMode();

  f.receiverInhibit = s.receiverInhibit();
  // Lamp 3 has no entry: the factory setting Auto stands in for it.
  f.lamp = s.lamp().value_or(Lamp::Auto);
  f.password = s.password();
  f.messageMode = s.messageMode().value_or(MessageMode::Dc);

  f.pin = s.pin();
  f.powerOnMessage = s.powerOnMessage();
  return f;
}

std::optional<TextId> OptionFeaturesProblem(const OptionFeatures& f) {
  // Only the length is tested here; the rule that a pin consists of digits is in IsPinCharacter.
  if (f.password && f.pin.size() != static_cast<std::size_t>(kPinLength))
    return TextId::PasswordMustBe4Digits;
  return std::nullopt;
}

Status WriteOptionFeatures(RadioImage& image, const OptionFeatures& f) {
  // The check stands before the first write, so a refused call leaves the image untouched.
  if (const auto problem = OptionFeaturesProblem(f)) return Error{*problem, {}};
  SettingsRecord s = Settings(image);
  // Must come before the message and pin are set below. With the password off no pin is put back,
  // so the old one does not linger.
  s.clearPasswordRow();

  s.setSquelchLevel(f.squelchLevel);
  s.setTimeOutTimer(f.timeOutTimer);
  s.setAutoPowerOff(f.autoPowerOff);
  s.setVoxGain(f.voxGain);
  s.setVoxDelay(f.voxDelay);
  s.setKeyLock(f.keyLock);
  s.setScramblerGroup(f.scramblerGroup);

  // Every bit of the first flags byte and the second one is rewritten.
  s.setChannelDisplay(f.channelDisplay);
  s.setWorkMode(f.workMode);
  s.setVoxInhibitOnReceive(f.voxInhibitOnReceive);
  s.setRogerTone(f.rogerTone);
  s.setBeepTone(f.beepTone);
  s.setBatterySave(f.batterySave);
  s.setScanMode(f.scanMode);
  // No member of OptionFeatures covers the spare bits, so here and in the next byte they get a
  // fixed 0.
  s.setBit(settings::kSpareOfC9A, false);

  s.setBits(settings::kSpareOfC92, 0);
  s.setMessageMode(f.messageMode);
  s.setPassword(f.password);
  s.setLamp(f.lamp);
  s.setReceiverInhibit(f.receiverInhibit);

  // The message is kept whatever its mode, so switching MSG on later brings it back.
  std::string message = f.powerOnMessage.substr(0, kPowerOnMessageLength);
  for (char& c : message) c = ToCapital(c);
  s.setPowerOnMessage(message);
  if (f.password) s.setPin(f.pin);
  return Ok{};
}

bool IsPowerOnMessageCharacter(char32_t c) {
  // Small letters are accepted because ToCapital converts them on the way to storage. Everything
  // accepted is ASCII, which keeps the cast to char in FitPowerOnMessage lossless.
  return c == U' ' || c == U'*' || c == U'+' || c == U'-' || (c >= U'0' && c <= U'9') ||
         (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool IsPinCharacter(char32_t c) { return c >= U'0' && c <= U'9'; }

std::string FitPowerOnMessage(std::u32string_view text, std::size_t room) {
  std::string fitted;
  for (const char32_t c : text) {
    // Room counts the characters kept, so refused ones use none of it: "a_b-cd" with room for 3
    // gives "AB-".
    if (fitted.size() >= room) break;
    if (IsPowerOnMessageCharacter(c)) fitted.push_back(ToCapital(static_cast<char>(c)));
  }
  return fitted;
}

std::string FitPin(std::u32string_view text, std::size_t room) {
  std::string fitted;
  for (const char32_t c : text) {
    // As in FitPowerOnMessage, skipped characters take no room: "12a34" with room for 3 gives
    // "123".
    if (fitted.size() >= room) break;
    if (IsPinCharacter(c)) fitted.push_back(static_cast<char>(c));
  }
  return fitted;
}

}  // namespace zr518
