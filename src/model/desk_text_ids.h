// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of View > All Columns and of Program > Back-ups... and its window
// (resources/texts.tsv 2000..2013).
#pragma once

#include "model/text_ids.h"

namespace zr518::desk_text {

inline constexpr TextId kMenuView{2000};
inline constexpr TextId kMenuAllColumns{2001};
inline constexpr TextId kMenuBackUps{2002};
inline constexpr TextId kBackUps{2003};
inline constexpr TextId kDate{2004};
inline constexpr TextId kModel{2005};
inline constexpr TextId kChannelsInUse{2006};
inline constexpr TextId kFile{2007};
inline constexpr TextId kCompareWithDocument{2008};
inline constexpr TextId kNoBackUps{2009};
inline constexpr TextId kSameAsDocument{2010};
inline constexpr TextId kComparedWithDocument{2011};
inline constexpr TextId kBackUpToDocument{2012};
inline constexpr TextId kUnreadable{2013};

}  // namespace zr518::desk_text
