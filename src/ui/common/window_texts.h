// SPDX-License-Identifier: GPL-3.0-or-later
// Qt-side helpers for the text table: texts as QString, and the few ids the window adds itself.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

#include "model/text_table.h"

namespace zr518 {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString UiText(TextId id, Language language) { return FromUtf8(Text(id, language)); }
inline QString UiText(int id, Language language) {
  const std::string_view text = Text(id, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString ProductName() { return QString::fromLatin1(kProductName.data(), 5); }

// Why a file could not be read or replaced (a reason of safe_file.h) in the language; the
// system's own words only where the text table has none for it.
inline QString FileReasonText(TextId reason, const std::string& detail, Language language) {
  const QString text = UiText(reason, language);
  return reason == TextId::FileSystemError ? text.arg(QString::fromLocal8Bit(detail)) : text;
}

// "\"NAME\" could not be saved: REASON" (sentence FileNotSaved) or "... opened" (FileNotOpened);
// path as the system has it (bytes).
inline QString FileFailureText(TextId sentence, const std::string& path, TextId reason,
                               const std::string& detail, Language language) {
  return UiText(sentence, language)
      .arg(QFile::decodeName(QByteArray::fromStdString(path)),
           FileReasonText(reason, detail, language));
}

}  // namespace zr518
