// SPDX-License-Identifier: GPL-3.0-or-later
// Errors as values: a failure carries the id of the text the user will read and some context.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "model/text_ids.h"

namespace zr518 {

struct Error {
  TextId text;
  std::string detail;  // extra context (a system error description, a path); may be empty
};

// A value or an Error, in the spirit of std::expected (not yet in this compiler's library).
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}      // NOLINT: implicit on purpose
  Result(Error error) : v_(std::move(error)) {}  // NOLINT
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

struct Ok {};
using Status = Result<Ok>;

}  // namespace zr518
