// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/option_features.h"

namespace zr518 {
namespace {

// Bytes of the settings region that hold one value each.
constexpr Address kSquelch = 0xC90;
constexpr Address kFlags1 = 0xC91;  // display 7, work mode 6-5, VOX inhibit 4, roger 3, beep 2,
                                    // scan Time 1, battery save 0
constexpr Address kFlags2 = 0xC92;  // message mode 5-4, password 3, lamp 2-1, receiver inhibit 0
constexpr Address kTimeOutTimer = 0xC93;
constexpr Address kAutoPowerOff = 0xC94;
constexpr Address kVoxGain = 0xC95;
constexpr Address kVoxDelay = 0xC96;
constexpr Address kKeyLock = 0xC97;
constexpr Address kFlags3 = addr::kManualOption;  // scan Seek 2, Manual 1 (not ours), spare 0
constexpr Address kPasswordRowEnd = 0xCAF;

constexpr int kScanTimeBit = 1;  // of 0xC91
constexpr int kScanSeekBit = 2;  // of 0xC9A

// A stored value inside 0..last, else the entry shown in its place.
int Entry(std::uint8_t stored, int last, int fallback) {
  return stored <= last ? static_cast<int>(stored) : fallback;
}

std::string ReadText(const RadioImage& image, Address first, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t b = image.byte(first + i);
    if (b == 0xFF) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

char ToCapital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

OptionFeatures ReadOptionFeatures(const RadioImage& image) {
  OptionFeatures f;
  f.squelchLevel = Entry(image.byte(kSquelch), 9, 5);
  f.timeOutTimer = Entry(image.byte(kTimeOutTimer), 7, 0);
  f.autoPowerOff = Entry(image.byte(kAutoPowerOff), 15, 0);
  f.voxGain = Entry(image.byte(kVoxGain), 7, 5);
  f.voxDelay = Entry(image.byte(kVoxDelay), 3, 1);
  f.keyLock = static_cast<KeyLock>(Entry(image.byte(kKeyLock), 3, 0));
  f.scramblerGroup = Entry(image.byte(addr::kScramblerGroup), 7, 6);

  f.batterySave = image.bit(kFlags1, 0);
  f.beepTone = image.bit(kFlags1, 2);
  f.rogerTone = image.bit(kFlags1, 3);
  f.voxInhibitOnReceive = image.bit(kFlags1, 4);
  f.workMode = static_cast<WorkMode>(Entry(image.bits(kFlags1, 6, 5), 2, 0));
  f.channelDisplay = image.bit(kFlags1, 7) ? ChannelDisplay::Name : ChannelDisplay::Frequency;
  if (image.bit(kFlags1, kScanTimeBit)) {
    f.scanMode = ScanMode::Time;
  } else if (image.bit(kFlags3, kScanSeekBit)) {
    f.scanMode = ScanMode::Seek;
  } else {
    f.scanMode = ScanMode::Carrier;
  }

  f.receiverInhibit = image.bit(kFlags2, 0);
  // Lamp 3 has no entry: the factory setting Auto stands in for it.
  f.lamp = static_cast<Lamp>(Entry(image.bits(kFlags2, 2, 1), 2, 2));
  f.password = image.bit(kFlags2, 3);
  f.messageMode = static_cast<MessageMode>(Entry(image.bits(kFlags2, 5, 4), 2, 1));

  f.pin = ReadText(image, addr::kPasswordDigits, kPinLength);
  f.powerOnMessage = ReadText(image, addr::kPowerOnMessage, kPowerOnMessageLength);
  return f;
}

std::optional<TextId> OptionFeaturesProblem(const OptionFeatures& f) {
  if (f.password && f.pin.size() != static_cast<std::size_t>(kPinLength))
    return TextId::PasswordMustBe4Digits;
  return std::nullopt;
}

Status WriteOptionFeatures(RadioImage& image, const OptionFeatures& f) {
  if (const auto problem = OptionFeaturesProblem(f)) return Error{*problem, {}};
  for (Address a = addr::kPasswordDigits; a <= kPasswordRowEnd; ++a) image.setByte(a, 0xFF);

  auto byteOf = [](int value) { return static_cast<std::uint8_t>(value); };
  image.setByte(kSquelch, byteOf(f.squelchLevel));
  image.setByte(kTimeOutTimer, byteOf(f.timeOutTimer));
  image.setByte(kAutoPowerOff, byteOf(f.autoPowerOff));
  image.setByte(kVoxGain, byteOf(f.voxGain));
  image.setByte(kVoxDelay, byteOf(f.voxDelay));
  image.setByte(kKeyLock, byteOf(static_cast<int>(f.keyLock)));
  image.setByte(addr::kScramblerGroup, byteOf(f.scramblerGroup));

  image.setByte(kFlags1, byteOf(static_cast<int>(f.channelDisplay) * 128 +
                                static_cast<int>(f.workMode) * 32 + f.voxInhibitOnReceive * 16 +
                                f.rogerTone * 8 + f.beepTone * 4 + f.batterySave * 1));
  image.setBit(kFlags1, kScanTimeBit, f.scanMode == ScanMode::Time);
  image.setBit(kFlags3, 0, false);
  image.setBit(kFlags3, kScanSeekBit, f.scanMode == ScanMode::Seek);

  image.setByte(kFlags2, byteOf(static_cast<int>(f.messageMode) * 16 + f.password * 8 +
                                static_cast<int>(f.lamp) * 2 + f.receiverInhibit * 1));

  // The message is kept whatever its mode, so switching MSG on later brings it back.
  for (std::size_t i = 0; i < f.powerOnMessage.size() && i < kPowerOnMessageLength; ++i) {
    image.setByte(addr::kPowerOnMessage + i,
                  static_cast<std::uint8_t>(ToCapital(f.powerOnMessage[i])));
  }
  if (f.password) {
    for (std::size_t i = 0; i < kPinLength; ++i)
      image.setByte(addr::kPasswordDigits + i, static_cast<std::uint8_t>(f.pin[i]));
  }
  return Ok{};
}

bool IsPowerOnMessageCharacter(char32_t c) {
  return c == U' ' || c == U'*' || c == U'+' || c == U'-' || (c >= U'0' && c <= U'9') ||
         (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool IsPinCharacter(char32_t c) { return c >= U'0' && c <= U'9'; }

std::string FitPowerOnMessage(std::u32string_view text, std::size_t room) {
  std::string fitted;
  for (const char32_t c : text) {
    if (fitted.size() >= room) break;
    if (IsPowerOnMessageCharacter(c)) fitted.push_back(ToCapital(static_cast<char>(c)));
  }
  return fitted;
}

std::string FitPin(std::u32string_view text, std::size_t room) {
  std::string fitted;
  for (const char32_t c : text) {
    if (fitted.size() >= room) break;
    if (IsPinCharacter(c)) fitted.push_back(static_cast<char>(c));
  }
  return fitted;
}

}  // namespace zr518
