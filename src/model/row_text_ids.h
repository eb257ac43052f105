// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of working on rows at once (resources/texts.tsv 1970..1983): the Edit menu's block
// commands and pasting channels from the clipboard.
#pragma once

#include "model/text_ids.h"

namespace zr518::row_text {

inline constexpr TextId kMenuCut{1970};
inline constexpr TextId kMenuCopy{1971};
inline constexpr TextId kMenuPaste{1972};
inline constexpr TextId kMenuClear{1973};
inline constexpr TextId kMenuDelete{1974};
inline constexpr TextId kMenuInsert{1975};
inline constexpr TextId kMenuMoveUp{1976};
inline constexpr TextId kMenuMoveDown{1977};
inline constexpr TextId kMenuSortByFrequency{1978};
inline constexpr TextId kMenuSortByName{1979};
inline constexpr TextId kPastePastLastChannel{1980};  // "Paste needs channels %1 to %2, ..."
inline constexpr TextId kPasteSource{1981};           // "Clipboard", as a file's name in a summary
inline constexpr TextId kPasteNotAChannelList{1982};
inline constexpr TextId kPasteQuestion{1983};

}  // namespace zr518::row_text
