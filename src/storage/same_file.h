// SPDX-License-Identifier: GPL-3.0-or-later
// Whether two file names given to a command lead to the same file, so that a command can refuse
// to write over what it is reading before it reads or sends anything.
#pragma once

#include <string>

namespace zr518 {

// True when a and b name the same file: the same path written differently ("x.dat",
// "./x.dat", "d/../x.dat"), a symbolic link to it or a hard link (the same file on the same
// device). A name that does not exist yet is the same as another when both lead, after their
// symbolic links, to the same place in the same folder. File names are bytes, as the system
// has them.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace zr518
