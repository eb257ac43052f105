// SPDX-License-Identifier: GPL-3.0-or-later
// The contract between zr518-cli's dispatcher and its commands: parsed arguments, exit statuses
// and the two ways a command reports a problem.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/display_text.h"

namespace zr518::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFailure = 2;
// diff: the files differ. diff's usage errors are failures (2), as with diff(1).
inline constexpr int kExitDifferent = 1;

inline constexpr std::string_view kProgram = "zr518-cli";

class CommandArgs;

// One entry of the command table.
struct Command {
  std::string_view name;
  std::string_view synopsis;               // "new --band CODE --output FILE.dat"
  std::string_view description;            // one line for --help
  std::vector<std::string_view> options;   // options that take a value ("--band")
  std::vector<std::string_view> required;  // those of them that must be given
  int minOperands = 0;
  int maxOperands = 0;
  bool needsEventLoop = false;  // a QCoreApplication is created before run
  int (*run)(const CommandArgs&) = nullptr;
  std::string_view details = {};                  // operands and options, shown by "COMMAND --help"
  std::vector<std::string_view> flags = {};       // options that take no value ("--verify")
  int usageStatus = kExitUsage;                   // the exit status of a usage error
  std::vector<std::string_view> repeatable = {};  // options of these that may come more than once
};

class CommandArgs {
 public:
  using Lists = std::map<std::string, std::vector<std::string>, std::less<>>;
  CommandArgs(const Command& command, std::map<std::string, std::string, std::less<>> options,
              std::vector<std::string> operands, Lists lists = {})
      : command_(&command),
        options_(std::move(options)),
        operands_(std::move(operands)),
        lists_(std::move(lists)) {}

  const Command& command() const { return *command_; }
  std::optional<std::string> option(std::string_view name) const {
    const auto it = options_.find(name);
    if (it == options_.end()) return std::nullopt;
    return it->second;
  }
  const std::vector<std::string>& operands() const { return operands_; }
  bool flag(std::string_view name) const { return options_.find(name) != options_.end(); }
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> values(std::string_view name) const {
    const auto it = lists_.find(name);
    return it == lists_.end() ? std::vector<std::string>() : it->second;
  }

 private:
  const Command* command_;
  std::map<std::string, std::string, std::less<>> options_;
  std::vector<std::string> operands_;
  Lists lists_;
};

// A message as it goes to standard error: whatever it quotes (a file name with a line break, a
// field of a file), it stays one line.
inline std::string OneLine(std::string_view message) {
  return DisplayText(message, Escape::Controls);
}

// One line on standard error; returns the failure status.
inline int Fail(std::string_view message) {
  const std::string line = OneLine(message);
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
               line.c_str());
  return kExitFailure;
}

// The problem and the command's usage line on standard error; returns the usage status.
inline int UsageError(const Command& command, std::string_view message) {
  const std::string line = OneLine(message);
  std::fprintf(stderr, "%.*s: %s\nusage: %.*s %.*s\n", static_cast<int>(kProgram.size()),
               kProgram.data(), line.c_str(), static_cast<int>(kProgram.size()), kProgram.data(),
               static_cast<int>(command.synopsis.size()), command.synopsis.data());
  return command.usageStatus;
}
inline int UsageError(const CommandArgs& args, std::string_view message) {
  return UsageError(args.command(), message);
}

}  // namespace zr518::cli
