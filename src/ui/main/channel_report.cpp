// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/channel_report.h"

#include <QPagedPaintDevice>
#include <QTextDocument>
#include <utility>
#include <vector>

#include "edit/option_features.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "model/settings_record.h"
#include "ui/common/window_texts.h"

namespace zr518 {
namespace {

// A menu or check box caption without its keyboard mnemonic.
QString Plain(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Skips the marker and copies whatever follows it, so "&Scan" gives "Scan" and a doubled "&&"
    // leaves one "&". A lone "&" at the very end is kept as text.
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out.trimmed();
}

// The text is escaped, so "<" or "&" in a channel name prints as itself instead of being read as
// markup. The tag goes in unescaped and must be a plain element name. Both values are filled in by
// a single arg() call, so a "%1" inside the text is not replaced in turn.
QString Cell(const QString& text, const char* tag = "td") {
  return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(tag), text.toHtmlEscaped());
}

// Builds the whole table as one HTML string. An image with no channel in use still gives a valid
// table, holding just the header row.
QString ChannelTable(const RadioImage& image, Language language) {
  auto text = [language](TextId id) { return Plain(UiText(id, language)); };
  QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
  // These nine headings must stay in the same order as the nine cells joined for each channel
  // below; adding or moving a column means changing both places.
  for (const TextId id :
       {TextId::ChannelShort, TextId::Name, TextId::RxFreq, TextId::TxFreq, TextId::Decode,
        TextId::Encode, TextId::TxPower, TextId::WideNarrow, TextId::Scan}) {
    html += Cell(text(id), "th");
  }
  html += QStringLiteral("</tr>");
  for (int n = 1; n <= kChannelCount; ++n) {
    // Empty channels are left out but the others keep their own numbers, so with only channels 1
    // and 5 in use the rows are labelled 1 and 5.
    if (!IsChannelInUse(image, n)) continue;
    const ChannelRowTexts row = ChannelRow(image, n, language);
    // The name is read as Latin-1 while the row texts are UTF-8, hence the two conversions. The
    // row texts do not include the bandwidth, which is taken from the channel record and set
    // between row[4] and row[5] to fall under its heading.
    html += QStringLiteral("<tr>") + Cell(QString::number(n)) +
            Cell(QString::fromLatin1(ChannelName(image, n))) + Cell(FromUtf8(row[0])) +
            Cell(FromUtf8(row[1])) + Cell(FromUtf8(row[2])) + Cell(FromUtf8(row[3])) +
            Cell(FromUtf8(row[4])) +
            Cell(text(Channel(image, n).narrow() ? TextId::Narrow : TextId::Wide)) +
            Cell(FromUtf8(row[5])) + QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

// Returns label and value pairs in the order they are printed. The values are plain text in the
// chosen language; escaping is left to Cell() when BuildChannelReport() turns each pair into a
// table row.
std::vector<std::pair<QString, QString>> SettingRows(const Document& document, Language language) {
  auto text = [language](TextId id) { return Plain(UiText(id, language)); };
  const RadioImage& image = document.image();
  const OptionFeatures f = ReadOptionFeatures(image);
  const QString off = text(TextId::Off);
  auto onOff = [&](bool on) { return on ? text(TextId::On) : off; };
  // For settings where zero means switched off: 0 prints the word for off without a suffix, while
  // 3 prints "3" followed by the unit.
  auto count = [&](int value, const QString& suffix) {
    return value == 0 ? off : QString::number(value) + suffix;
  };
  // Each of these lists is indexed by the numeric value of its setting, as are keyLocks and
  // kDuplex below, so the order of the entries must follow the enum values. Reordering a list
  // would print the wrong word without any error.
  static constexpr TextId kScanModes[] = {TextId::Time, TextId::Carrier, TextId::Seek};
  static constexpr TextId kLamps[] = {TextId::Off, TextId::On, TextId::Auto};
  static constexpr TextId kMessageModes[] = {TextId::Off, TextId::Dc, TextId::Msg};
  // Built on each call, unlike the static lists around it, because it holds finished texts that
  // depend on the language rather than text ids.
  const QString keyLocks[] = {text(TextId::KeyAndUpDown),
                              QStringLiteral("PTT") + text(TextId::Lock), text(TextId::Key),
                              text(TextId::All)};
  const ConstChannelRecord vfo = Vfo(image);
  const BandLimits limits = document.bandLimits();
  static constexpr TextId kDuplex[] = {TextId::DuplexOff, TextId::Plus, TextId::Minus};
  // The scrambler group, VOX gain and VOX delay count from zero in the features and are printed
  // one higher, so a stored 0 shows as 1. The squelch level is printed as it stands.
  return {
      {text(TextId::MenuModelInfo),
       QStringLiteral("%1 [%2-%3 MHz]")
           .arg(QString::fromLatin1(Settings(image).identification()),
                QString::number(limits.lower), QString::number(limits.upper))},
      {text(TextId::Vfo) + QLatin1Char(' ') + text(TextId::RxFreq),
       FromUtf8(FormatMHz(vfo.rxFreq()))},
      {text(TextId::Vfo) + QLatin1Char(' ') + text(TextId::OffsetFreq),
       FromUtf8(FormatMHz(vfo.offsetFreq()))},
      {text(TextId::Vfo) + QLatin1Char(' ') + text(TextId::Duplex),
       text(kDuplex[static_cast<int>(VfoDuplex(image))])},
      {text(TextId::Vfo) + QLatin1Char(' ') + text(TextId::Step),
       FromUtf8(kStepList[static_cast<std::size_t>(VfoStep(image))])},
      {text(TextId::Vfo) + QLatin1Char(' ') + text(TextId::Decode),
       FromUtf8(ToneText(ToneIndex(vfo.decode()), language))},
      {text(TextId::Vfo) + QLatin1Char(' ') + text(TextId::Encode),
       FromUtf8(ToneText(ToneIndex(vfo.encode()), language))},
      {text(TextId::Manual), onOff(Settings(image).manual())},
      {text(TextId::SquelchLevel), QString::number(f.squelchLevel)},
      {text(TextId::TimeOutTimer), count(f.timeOutTimer, text(TextId::MinuteSuffix))},
      {text(TextId::Apo), count(f.autoPowerOff, text(TextId::Hours))},
      {text(TextId::ScanModes), text(kScanModes[static_cast<int>(f.scanMode)])},
      {text(TextId::KeyLockMode), keyLocks[static_cast<int>(f.keyLock)]},
      {text(TextId::ScramblerNo), QString::number(f.scramblerGroup + 1)},
      {text(TextId::VoxGainLevel), QString::number(f.voxGain + 1)},
      {text(TextId::VoxDelayTime), QString::number(f.voxDelay + 1) + text(TextId::Seconds)},
      {text(TextId::VoxInhibitOnReceive), onOff(f.voxInhibitOnReceive)},
      {text(TextId::BatterySave), onOff(f.batterySave)},
      {text(TextId::BeepTone), onOff(f.beepTone)},
      {text(TextId::RogerTime), onOff(f.rogerTone)},
      {text(TextId::Lamp), text(kLamps[static_cast<int>(f.lamp)])},
      {text(TextId::ChannelDisplay),
       text(f.channelDisplay == ChannelDisplay::Name ? TextId::Name : TextId::Frequency)},
      {text(TextId::InhibitReceiverWhenRadioWorking), onOff(f.receiverInhibit)},
      {text(TextId::MsgMode), text(kMessageModes[static_cast<int>(f.messageMode)])},
      {text(TextId::PowerOnMsg), QString::fromLatin1(f.powerOnMessage)},
      // The password is the owner's secret: paper says only whether one is set.
      {text(TextId::RadioPassword), onOff(f.password)},
  };
}

}  // namespace

// Joins caption, channel table and settings table into one HTML page and lets Qt parse it. The
// headings do not pass through Cell(), so each one escapes its own text here. The caller owns the
// returned document.
std::unique_ptr<QTextDocument> BuildChannelReport(const Document& document, Language language) {
  QString html =
      QStringLiteral("<html><body><h2>%1</h2>").arg(FromUtf8(document.caption()).toHtmlEscaped());
  html += QStringLiteral("<h3>%1</h3>").arg(UiText(TextId::ChannelList, language).toHtmlEscaped());
  html += ChannelTable(document.image(), language);
  html +=
      QStringLiteral("<h3>%1</h3>").arg(UiText(TextId::RadioSettings, language).toHtmlEscaped());
  html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
  // The label is written as a header cell, which sets it apart from the value in the same row.
  for (const auto& [label, value] : SettingRows(document, language)) {
    html += QStringLiteral("<tr>") + Cell(label, "th") + Cell(value) + QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table></body></html>");
  auto report = std::make_unique<QTextDocument>();
  report->setHtml(html);
  return report;
}

// No page size is set on the document, so print() breaks it into pages to suit the device. The
// temporary report lives until print() returns.
void PrintChannelReport(const Document& document, Language language, QPagedPaintDevice& device) {
  BuildChannelReport(document, language)->print(&device);
}

}  // namespace zr518
