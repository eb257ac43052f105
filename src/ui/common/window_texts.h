// SPDX-License-Identifier: GPL-3.0-or-later
// Qt-side helpers for the text table: texts as QString, and the few ids the window adds itself.
#pragma once

#include <QString>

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

}  // namespace zr518
