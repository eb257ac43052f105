// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-radio-sim: a ZR518 radio on a pseudo-terminal, for trying the program and the CLI
// without hardware and for the end-to-end tests. Prints the device path on its first line.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/band_setup.h"
#include "sim/pty_server.h"
#include "sim/radio_simulator.h"
#include "storage/data_file.h"
#include "version.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnSignal(int) { g_stop = 1; }

constexpr std::string_view kUsage =
    "usage: zr518-radio-sim [--image FILE.dat | --band CODE] [--ident TEXT] [--baud RATE]\n"
    "                       [--save FILE.dat] [--record FILE] [--fault KIND[@ROW][*TIMES]]...\n"
    "                       [--persist]\n"
    "Serves a simulated ZR518 radio on a pseudo-terminal and prints its device path first.\n"
    "  --image FILE.dat   the radio's memory (default: the default image of --band, 0..4)\n"
    "  --ident TEXT       the identification answer (default: memory 0xD00..0xD07)\n"
    "  --baud RATE        pace every exchange at the wire time of RATE baud (10 bits a byte)\n"
    "  --save FILE.dat    write the radio's memory to a data file on exit\n"
    "  --record FILE      write every byte received from the program to FILE on exit\n"
    "  --fault FAULT      silence, garbage, short, refuse, wrong-ident, break, hangup, or a\n"
    "                     damaged block reply: flip, wrong-address, wrong-header, wrong-length,\n"
    "                     bad-checksum (a write's block then arrives damaged: 0x15); at ROW's\n"
    "                     block exchange (else at the start), TIMES times (default 1, 0 =\n"
    "                     always); wrong-ident@N: the identification of the N-th conversation;\n"
    "                     forget: a block write acknowledged but not stored\n"
    "  --persist          keep serving after the program has closed the port\n"
    "  --help, --version  show this text or the version and exit\n"
    "A tool for trying the software without a radio; see zr518-radio-sim(1).\n";

// A whole decimal number and nothing else ("96OO" is no baud rate).
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

int Usage(std::string_view problem) {
  std::cerr << "zr518-radio-sim: " << problem << "\n" << kUsage;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zr518;
  std::string imagePath, savePath, recordPath, ident;
  bool haveIdent = false;
  int band = 0;
  PtyOptions options;
  std::vector<SimFault> faults;

  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "zr518-radio-sim " << kVersion << "\n";
      return 0;
    } else if (a == "--persist") {
      options.persist = true;
    } else if (!value(v)) {
      return Usage("unknown option or missing value: " + std::string(a));
    } else if (a == "--image") {
      imagePath = v;
    } else if (a == "--band") {
      const auto code = WholeNumber(v);
      if (!code || *code < 0 || *code > 4) return Usage("band code must be 0..4");
      band = *code;
    } else if (a == "--ident") {
      ident = v;
      haveIdent = true;
    } else if (a == "--baud") {
      const auto baud = WholeNumber(v);
      if (!baud || *baud <= 0) return Usage("baud rate must be a positive whole number");
      options.baud = *baud;
    } else if (a == "--save") {
      savePath = v;
    } else if (a == "--record") {
      recordPath = v;
    } else if (a == "--fault") {
      const auto fault = ParseSimFault(v);
      if (!fault) return Usage("bad fault: " + std::string(v));
      faults.push_back(*fault);
    } else {
      return Usage("unknown option: " + std::string(a));
    }
  }

  RadioImage image = DefaultImageForBand(band);
  if (!imagePath.empty()) {
    LoadOutcome loaded = LoadDataFile(imagePath);
    if (!loaded.loaded()) {
      std::cerr << "zr518-radio-sim: cannot load " << imagePath << ": " << loaded.detail << "\n";
      return 2;
    }
    image = *loaded.image;
  }
  RadioSimulator radio(image);
  if (haveIdent) radio.setIdentification(ident);
  for (const SimFault& f : faults) radio.addFault(f);

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  PtyServer server(radio, options);
  std::string error;
  if (!server.open(error)) {
    std::cerr << "zr518-radio-sim: " << error << "\n";
    return 2;
  }
  std::printf("%s\n", server.slavePath().c_str());
  std::fflush(stdout);

  server.run(g_stop);

  int status = 0;
  if (!savePath.empty()) {
    if (const Status saved = SaveDataFile(savePath, radio.image()); !saved) {
      std::cerr << "zr518-radio-sim: cannot save " << savePath << ": " << saved.error().detail
                << "\n";
      status = 2;
    }
  }
  if (!recordPath.empty()) {
    std::ofstream out(recordPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(radio.received().data()),
              static_cast<std::streamsize>(radio.received().size()));
    if (!out) {
      std::cerr << "zr518-radio-sim: cannot write " << recordPath << "\n";
      status = 2;
    }
  }
  return status;
}
