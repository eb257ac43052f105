// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's settings seen through named fields, as ChannelRecord does for channels: the
// settings block (0xC90..0xCAF and the scrambler group at 0xFF2), the model block
// (identification, model code, band code), the band edges with their two copies, the current and
// preset broadcast channels and the embedded message. Every settings byte and bit is named here
// once; the dialogs, the band change, the report and the start-up read and write only through it.
// Layout: doc/memory-map/settings-block.md and doc/memory-map/model-block.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "codes.h"
#include "radio_image.h"

namespace zr518 {

// The hardware variant, stored as an ASCII digit.
enum class ModelCode : std::uint8_t { Vhf = '1', Uhf = '2' };
// The model a stored digit names, or nothing for any other byte.
constexpr std::optional<ModelCode> ModelCodeOf(std::uint8_t stored) {
  for (const ModelCode code : {ModelCode::Vhf, ModelCode::Uhf})
    if (stored == static_cast<std::uint8_t>(code)) return code;
  return std::nullopt;
}
// Scrambler and compander of a channel or the VFO (record byte 12 bits 3-2); a stored 3 reads Off.
enum class ChannelOption : std::uint8_t { Off = 0, Compand = 1, Scramble = 2 };

// Scan mode is kept in two bytes: Time in one bit, Seek in another, Carrier in neither. The values
// are the positions of the options dialog's list.
enum class ScanMode { Time = 0, Carrier = 1, Seek = 2 };
enum class KeyLock : std::uint8_t { KeyAndUpDown = 0, PttLock = 1, Key = 2, All = 3 };
enum class Lamp : std::uint8_t { Off = 0, On = 1, Auto = 2 };
enum class MessageMode : std::uint8_t { Off = 0, Dc = 1, Msg = 2 };
enum class WorkMode : std::uint8_t { Vfo = 0, Memory = 1, Channel = 2 };
enum class ChannelDisplay : std::uint8_t { Frequency = 0, Name = 1 };

// Band limits in whole MHz.
struct BandLimits {
  int lower = 136;
  int upper = 174;
  friend bool operator==(const BandLimits&, const BandLimits&) = default;
};

// The layout: byte addresses, bit fields (address, highest bit, lowest bit) and fixed-length texts.
namespace settings {
struct Bits {
  Address address;
  int hi;
  int lo;
};
struct Text {
  Address address;
  int length;  // bytes; a shorter text ends at a 0xFF
};

// The options bytes 0xC90..0xC9A and what the optional features dialog keeps in them.
inline constexpr Address kFirst = 0xC90;
inline constexpr Address kSquelchLevel = 0xC90;  // 0..9
inline constexpr Bits kBatterySave{0xC91, 0, 0};
inline constexpr Bits kScanTime{0xC91, 1, 1};
inline constexpr Bits kBeepTone{0xC91, 2, 2};
inline constexpr Bits kRogerTone{0xC91, 3, 3};
inline constexpr Bits kVoxInhibitOnReceive{0xC91, 4, 4};
inline constexpr Bits kWorkMode{0xC91, 6, 5};
inline constexpr Bits kChannelDisplay{0xC91, 7, 7};
inline constexpr Bits kReceiverInhibit{0xC92, 0, 0};
inline constexpr Bits kLamp{0xC92, 2, 1};
inline constexpr Bits kPassword{0xC92, 3, 3};
inline constexpr Bits kMessageMode{0xC92, 5, 4};
inline constexpr Bits kSpareOfC92{0xC92, 7, 6};             // no setting; written 0
inline constexpr Address kTimeOutTimer = 0xC93;             // 0 off, 1..7 minutes
inline constexpr Address kAutoPowerOff = 0xC94;             // 0 off, 1..15 hours
inline constexpr Address kVoxGain = 0xC95;                  // 0..7
inline constexpr Address kVoxDelay = 0xC96;                 // 0..3 seconds less one
inline constexpr Address kKeyLock = 0xC97;                  // KeyLock
inline constexpr Address kCurrentBroadcastChannel = 0xC98;  // 0..24
inline constexpr Address kReserved = 0xC99;                 // 0 in a new image; nothing reads it
inline constexpr Bits kSpareOfC9A{0xC9A, 0, 0};             // written 0 by the optional features
inline constexpr Bits kManual{0xC9A, 1, 1};                 // the main window's "Manual" option
inline constexpr Bits kScanSeek{0xC9A, 2, 2};
inline constexpr Bits kKeptOfC9A{0xC9A, 7, 3};  // nothing writes them but a new image
inline constexpr Address kLast = 0xC9A;
// The password row 0xCA0..0xCAF: pin, power-on message, the rest 0xFF.
inline constexpr Address kPasswordRow = 0xCA0;
inline constexpr Text kPin{0xCA0, 4};
inline constexpr Text kPowerOnMessage{0xCA4, 5};
inline constexpr Address kScramblerGroup = 0xFF2;  // 0..7, in the row the radio is never sent

// The model block.
inline constexpr Text kModelIdent{0xD00, 6};  // "ZR 530"
inline constexpr Address kModelCode = 0xD06;  // ModelCode
inline constexpr Address kBandCode = 0xD07;   // 0..4
// The radio answers its identification request with these 8 bytes.
inline constexpr Address kIdentAnswer = 0xD00;
inline constexpr int kIdentAnswerLength = 8;
// Of these, the identification and the model digit must match before a radio is written.
inline constexpr int kIdentMatchLength = 7;

// Band edges: lower and upper edge, two BCD bytes each; written together at all three places,
// read from the first only.
inline constexpr Address kBandLow = 0xD08;
inline constexpr Address kBandHigh = 0xD0A;
inline constexpr std::array<Address, 3> kBandEdgeCopies = {0xD08, 0x990, 0xFDC};

// The broadcast receiver's 25 preset channels, one BcdFreq each, and the embedded message.
inline constexpr Address kBroadcastChannels = 0x9A0;
inline constexpr int kBroadcastChannelSize = 4;
inline constexpr Text kEmbeddedMessage{0xD10, 16};
}  // namespace settings

inline constexpr std::string_view kModelIdent = "ZR 530";

// The settings of an image. Image is RadioImage or const RadioImage; the setters exist only on
// the mutable form. Readers give a small code as its enum, or nothing when the stored value has
// none (the caller decides what stands in for it); numbers come as stored.
template <class Image>
class BasicSettingsRecord {
  static constexpr bool kMutable = !std::is_const_v<Image>;

 public:
  explicit BasicSettingsRecord(Image& image) : image_(&image) {}

  int bits(settings::Bits f) const { return image_->bits(f.address, f.hi, f.lo); }
  bool bit(settings::Bits f) const { return bits(f) != 0; }
  // The characters of a text up to its first 0xFF, one per byte.
  std::string text(settings::Text t) const {
    std::string out;
    for (int i = 0; i < t.length && image_->byte(t.address + i) != 0xFF; ++i)
      out.push_back(static_cast<char>(image_->byte(t.address + i)));
    return out;
  }

  // --- Options ---
  int squelchLevel() const { return image_->byte(settings::kSquelchLevel); }
  int timeOutTimer() const { return image_->byte(settings::kTimeOutTimer); }
  int autoPowerOff() const { return image_->byte(settings::kAutoPowerOff); }
  int voxGain() const { return image_->byte(settings::kVoxGain); }
  int voxDelay() const { return image_->byte(settings::kVoxDelay); }
  int scramblerGroup() const { return image_->byte(settings::kScramblerGroup); }
  std::optional<KeyLock> keyLock() const {
    return Code<KeyLock>(image_->byte(settings::kKeyLock), KeyLock::All);
  }
  bool batterySave() const { return bit(settings::kBatterySave); }
  bool beepTone() const { return bit(settings::kBeepTone); }
  bool rogerTone() const { return bit(settings::kRogerTone); }
  bool voxInhibitOnReceive() const { return bit(settings::kVoxInhibitOnReceive); }
  std::optional<WorkMode> workMode() const {
    return Code<WorkMode>(bits(settings::kWorkMode), WorkMode::Channel);
  }
  ChannelDisplay channelDisplay() const {
    return bit(settings::kChannelDisplay) ? ChannelDisplay::Name : ChannelDisplay::Frequency;
  }
  // Time wins over Seek when both bits are set.
  ScanMode scanMode() const {
    if (bit(settings::kScanTime)) return ScanMode::Time;
    return bit(settings::kScanSeek) ? ScanMode::Seek : ScanMode::Carrier;
  }
  bool receiverInhibit() const { return bit(settings::kReceiverInhibit); }
  std::optional<Lamp> lamp() const { return Code<Lamp>(bits(settings::kLamp), Lamp::Auto); }
  bool password() const { return bit(settings::kPassword); }
  std::optional<MessageMode> messageMode() const {
    return Code<MessageMode>(bits(settings::kMessageMode), MessageMode::Msg);
  }
  bool manual() const { return bit(settings::kManual); }
  std::string pin() const { return text(settings::kPin); }
  std::string powerOnMessage() const { return text(settings::kPowerOnMessage); }

  // --- Model block and band edges ---
  // The identification as stored, all six bytes.
  std::string identification() const {
    std::string out;
    for (int i = 0; i < settings::kModelIdent.length; ++i)
      out.push_back(static_cast<char>(image_->byte(settings::kModelIdent.address + i)));
    return out;
  }
  std::array<std::uint8_t, settings::kIdentAnswerLength> identAnswer() const {
    std::array<std::uint8_t, settings::kIdentAnswerLength> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = image_->byte(settings::kIdentAnswer + i);
    return out;
  }
  // The identification and the model digit, as a radio to be written must answer them.
  std::string identAndModel() const {
    const auto answer = identAnswer();
    return std::string(answer.begin(), answer.begin() + settings::kIdentMatchLength);
  }
  std::uint8_t modelCodeByte() const { return image_->byte(settings::kModelCode); }
  std::optional<ModelCode> modelCode() const { return ModelCodeOf(modelCodeByte()); }
  std::uint8_t bandCode() const { return image_->byte(settings::kBandCode); }
  // The edges at the first place, or nothing when they hold non-decimal digits.
  std::optional<BandLimits> bandEdges() const {
    const auto lower =
        DecodeBandEdge(image_->byte(settings::kBandLow), image_->byte(settings::kBandLow + 1));
    const auto upper =
        DecodeBandEdge(image_->byte(settings::kBandHigh), image_->byte(settings::kBandHigh + 1));
    if (!lower || !upper) return std::nullopt;
    return BandLimits{*lower, *upper};
  }

  // --- Broadcast channels and the embedded message ---
  int currentBroadcastChannel() const { return image_->byte(settings::kCurrentBroadcastChannel); }
  // Preset index 0..24; 0 for an empty one.
  Freq broadcastFreq(int index) const { return ReadBcdFreq(*image_, BroadcastAddress(index)); }
  // Byte i (0..15) of the embedded message.
  std::uint8_t embeddedMessageByte(int i) const {
    return image_->byte(settings::kEmbeddedMessage.address + i);
  }

  // --- Setters ---
  void setBits(settings::Bits f, unsigned v) requires kMutable {
    image_->setBits(f.address, f.hi, f.lo, v);
  }
  void setBit(settings::Bits f, bool on) requires kMutable { setBits(f, on ? 1u : 0u); }
  // Up to t.length characters, the rest of the field 0xFF.
  void setText(settings::Text t, std::string_view s) requires kMutable {
    for (int i = 0; i < t.length; ++i) {
      const auto at = static_cast<std::size_t>(i);
      image_->setByte(t.address + at,
                      at < s.size() ? static_cast<std::uint8_t>(s[at]) : std::uint8_t{0xFF});
    }
  }
  void setSquelchLevel(int v) requires kMutable { setByte(settings::kSquelchLevel, v); }
  void setTimeOutTimer(int v) requires kMutable { setByte(settings::kTimeOutTimer, v); }
  void setAutoPowerOff(int v) requires kMutable { setByte(settings::kAutoPowerOff, v); }
  void setVoxGain(int v) requires kMutable { setByte(settings::kVoxGain, v); }
  void setVoxDelay(int v) requires kMutable { setByte(settings::kVoxDelay, v); }
  void setScramblerGroup(int v) requires kMutable { setByte(settings::kScramblerGroup, v); }
  void setKeyLock(KeyLock k) requires kMutable { setByte(settings::kKeyLock, static_cast<int>(k)); }
  void setBatterySave(bool on) requires kMutable { setBit(settings::kBatterySave, on); }
  void setBeepTone(bool on) requires kMutable { setBit(settings::kBeepTone, on); }
  void setRogerTone(bool on) requires kMutable { setBit(settings::kRogerTone, on); }
  void setVoxInhibitOnReceive(bool on) requires kMutable {
    setBit(settings::kVoxInhibitOnReceive, on);
  }
  void setWorkMode(WorkMode m) requires kMutable {
    setBits(settings::kWorkMode, static_cast<unsigned>(m));
  }
  void setChannelDisplay(ChannelDisplay d) requires kMutable {
    setBits(settings::kChannelDisplay, static_cast<unsigned>(d));
  }
  void setScanMode(ScanMode m) requires kMutable {
    setBit(settings::kScanTime, m == ScanMode::Time);
    setBit(settings::kScanSeek, m == ScanMode::Seek);
  }
  void setReceiverInhibit(bool on) requires kMutable { setBit(settings::kReceiverInhibit, on); }
  void setLamp(Lamp l) requires kMutable { setBits(settings::kLamp, static_cast<unsigned>(l)); }
  void setPassword(bool on) requires kMutable { setBit(settings::kPassword, on); }
  void setMessageMode(MessageMode m) requires kMutable {
    setBits(settings::kMessageMode, static_cast<unsigned>(m));
  }
  void setManual(bool on) requires kMutable { setBit(settings::kManual, on); }
  // The whole password row 0xCA0..0xCAF to 0xFF: no pin, no message.
  void clearPasswordRow() requires kMutable {
    for (std::size_t i = 0; i < kRowSize; ++i) image_->setByte(settings::kPasswordRow + i, 0xFF);
  }
  void setPin(std::string_view pin) requires kMutable { setText(settings::kPin, pin); }
  void setPowerOnMessage(std::string_view m) requires kMutable {
    setText(settings::kPowerOnMessage, m);
  }

  void setIdentification(std::string_view ident) requires kMutable {
    for (std::size_t i = 0; i < ident.size() && i < settings::kModelIdent.length; ++i)
      image_->setByte(settings::kModelIdent.address + i, static_cast<std::uint8_t>(ident[i]));
  }
  void setModelCode(ModelCode code) requires kMutable {
    setModelCodeByte(static_cast<std::uint8_t>(code));
  }
  // Any byte, as a settings store or a radio gave it (repaired later by CheckModelBlock).
  void setModelCodeByte(std::uint8_t b) requires kMutable {
    image_->setByte(settings::kModelCode, b);
  }
  void setBandCode(std::uint8_t code) requires kMutable {
    image_->setByte(settings::kBandCode, code);
  }
  // The edges into all three places.
  void setBandEdges(BandLimits limits) requires kMutable {
    const auto [low0, low1] = EncodeBandEdge(limits.lower);
    const auto [high0, high1] = EncodeBandEdge(limits.upper);
    for (const Address base : settings::kBandEdgeCopies) {
      image_->setByte(base, low0);
      image_->setByte(base + 1, low1);
      image_->setByte(base + 2, high0);
      image_->setByte(base + 3, high1);
    }
  }

  void setCurrentBroadcastChannel(int index) requires kMutable {
    setByte(settings::kCurrentBroadcastChannel, index);
  }
  // A frequency, or 0xFF bytes for an empty preset (f = 0).
  void setBroadcastFreq(int index, Freq f) requires kMutable {
    if (f > 0) {
      WriteBcdFreq(*image_, BroadcastAddress(index), f);
      return;
    }
    for (std::size_t i = 0; i < settings::kBroadcastChannelSize; ++i)
      image_->setByte(BroadcastAddress(index) + i, 0xFF);
  }
  void setEmbeddedMessageByte(int i, std::uint8_t b) requires kMutable {
    image_->setByte(settings::kEmbeddedMessage.address + i, b);
  }

 private:
  // A stored code up to last as its enum, nothing above.
  template <class E>
  static std::optional<E> Code(int stored, E last) {
    if (stored < 0 || stored > static_cast<int>(last)) return std::nullopt;
    return static_cast<E>(stored);
  }
  static std::size_t BroadcastAddress(int index) {
    return settings::kBroadcastChannels +
           static_cast<std::size_t>(index) * settings::kBroadcastChannelSize;
  }
  void setByte(Address a, int v) requires kMutable {
    image_->setByte(a, static_cast<std::uint8_t>(v));
  }

  Image* image_;
};

using SettingsRecord = BasicSettingsRecord<RadioImage>;
using ConstSettingsRecord = BasicSettingsRecord<const RadioImage>;

inline SettingsRecord Settings(RadioImage& image) { return SettingsRecord(image); }
inline ConstSettingsRecord Settings(const RadioImage& image) { return ConstSettingsRecord(image); }

}  // namespace zr518
