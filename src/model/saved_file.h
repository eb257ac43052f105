// SPDX-License-Identifier: GPL-3.0-or-later
// A file written as a value: where it went, or where it was to go and why it could not.
#pragma once

#include <optional>
#include <string>

#include "model/result.h"

namespace zr518 {

struct SavedFile {
  std::string path;
  std::optional<Error> error;
  bool ok() const { return !error; }
};

}  // namespace zr518
