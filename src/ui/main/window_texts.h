// Qt-side helpers for the text table: texts as QString, and the few ids the window adds itself.
#pragma once

#include <QString>

#include "model/text_table.h"

namespace zr518 {

inline QString UiText(TextId id, Language language) {
  const std::string_view text = Text(id, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString UiText(int id, Language language) {
  const std::string_view text = Text(id, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString ProductName() { return QString::fromLatin1(kProductName.data(), 5); }

// Texts of the main window that have no enumerator in the model's TextId (rows of
// resources/texts.tsv in the 172x range).
namespace ui_text {
// "The stored setting \"%1\" = %2 is out of range; the default %3 is used."
inline constexpr int kSettingOutOfRange = 1720;
// "Other port: %1" — the checked entry for a device path typed by the user.
inline constexpr int kOtherPortChosen = 1721;
// "The help pages could not be opened."
inline constexpr int kHelpUnavailable = 1722;
}  // namespace ui_text

}  // namespace zr518
