// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-radio-sim: ZR518 radios on pseudo-terminals, for trying the program and the CLI without
// hardware and for the end-to-end tests. Prints the device paths first, one a line.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/band_setup.h"
#include "sim/pty_server.h"
#include "sim/radio_simulator.h"
#include "storage/data_file.h"
#include "version.h"

namespace {

// Turns the command line into a SimOptions, prepares one memory image and serves copies of it as
// separate radios. main reads the options through Apply, picks the image, installs the signal
// handlers and hands over to Serve, which opens every pseudo-terminal before it prints a path and
// then runs one thread per server. g_stop joins the signal handler to those threads: each server
// loop reads it by reference and ends once it is non-zero. Memories and recordings are written
// after all threads have been joined. The exit status is 1 for a usage error and 2 for a failure
// while loading, opening or saving.
volatile std::sig_atomic_t g_stop = 0;

// Does nothing but set the flag, since little else is allowed in a signal handler. The server
// loops wait at most 200 ms in their poll, so they notice it soon after.
extern "C" void OnSignal(int) { g_stop = 1; }

// Bounds both --radios and the "N:" prefix of a fault. The usage text and the message in Apply
// spell the 64 out, so they have to change with it.
constexpr int kMaxRadios = 64;

constexpr std::string_view kUsage =
    "usage: zr518-radio-sim [--image FILE.dat | --band CODE] [--ident TEXT] [--baud RATE]\n"
    "                       [--save FILE.dat] [--record FILE] [--fault "
    "[N:]KIND[@ROW][*TIMES]]...\n"
    "                       [--once] [--radios N] [--link-dir DIR]\n"
    "Serves a simulated ZR518 radio on a pseudo-terminal and prints its device path first.\n"
    "Like a radio in programming mode it answers one program after another until it is\n"
    "stopped (Ctrl+C, SIGTERM); a conversation ends only with End, so a \"PROGRAM\" in the\n"
    "middle of one is taken as requests.\n"
    "  --image FILE.dat   the radio's memory (default: the default image of --band, 0..4)\n"
    "  --ident TEXT       the identification answer (default: memory 0xD00..0xD07)\n"
    "  --baud RATE        pace every exchange at the wire time of RATE baud (10 bits a byte)\n"
    "  --save FILE.dat    write the radio's memory to a data file on exit\n"
    "  --record FILE      write every byte received from the program to FILE on exit\n"
    "  --fault FAULT      silence, garbage, short, refuse, refuse-write (a block write only),\n"
    "                     wrong-ident, break, hangup, or a damaged block reply: flip,\n"
    "                     wrong-address, wrong-header, wrong-length,\n"
    "                     bad-checksum (a write's block then arrives damaged: 0x15); at ROW's\n"
    "                     block exchange (else at the start), TIMES times (default 1, 0 =\n"
    "                     always); wrong-ident@N: the identification of the N-th conversation;\n"
    "                     forget: a block write acknowledged but not stored; chatter: a stray\n"
    "                     byte every 0.45 s instead of the reply, for 30 s; N: radio N only\n"
    "  --once             exit once a program has used the port and closed it (--persist,\n"
    "                     serving on, is still accepted and changes nothing)\n"
    "  --radios N         serve N independent radios (1..64), each on its own pseudo-terminal\n"
    "                     with its own memory; the paths come one a line, --save and --record\n"
    "                     files get the radio's number before their extension (radio-2.dat)\n"
    "  --link-dir DIR     also make DIR/radio1, DIR/radio2, ... point at the pseudo-terminals\n"
    "  --help, --version  show this text or the version and exit\n"
    "A tool for trying the software without a radio; see zr518-radio-sim(1).\n";

// A whole decimal number and nothing else ("96OO" is no baud rate).
std::optional<int> WholeNumber(std::string_view text) {
  // from_chars skips no blanks and takes no plus sign, but it does take a minus, so callers check
  // the range themselves. For "96OO" it stops at the first letter, end is not the end of the text,
  // and the result is nullopt; a number too large for int gives an error code and the same result.
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Returns the exit status so that main can leave with "return Usage(...)".
int Usage(std::string_view problem) {
  std::cerr << "zr518-radio-sim: " << problem << "\n" << kUsage;
  return 1;
}

struct RadioFault {
  int radio = 0;  // 0: every radio
  zr518::SimFault fault;
};

// Filled by main and Apply, read-only from then on. An empty path means that the option was not
// given and the step belonging to it is skipped.
struct SimOptions {
  std::string imagePath, savePath, recordPath, ident, linkDir;
  bool haveIdent = false;
  int band = 0;
  int radios = 1;
  zr518::PtyOptions options;
  // In command-line order, which matters: of several faults that fit the same moment, the
  // simulator takes the first one that is not used up.
  std::vector<RadioFault> faults;
};

// "2:silence@0x40": the fault of radio 2 only; without "N:" every radio's.
std::optional<RadioFault> ParseRadioFault(std::string_view text) {
  RadioFault out;
  // "2:silence@0x40" gives radio 2 and leaves "silence@0x40" for ParseSimFault. The number is
  // checked against kMaxRadios and not against the chosen count, because --radios may still follow
  // on the command line.
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const auto radio = WholeNumber(text.substr(0, colon));
    if (!radio || *radio < 1 || *radio > kMaxRadios) return std::nullopt;
    out.radio = *radio;
    text = text.substr(colon + 1);
  }
  const auto fault = zr518::ParseSimFault(text);
  if (!fault) return std::nullopt;
  out.fault = *fault;
  return out;
}

// An option with its value; a problem for the usage message, or nothing.
std::optional<std::string> Apply(SimOptions& s, std::string_view a, std::string_view v) {
  // A repeated option overwrites its earlier value, except --fault, which adds to the list.
  if (a == "--image") {
    s.imagePath = v;
  } else if (a == "--band") {
    const auto code = WholeNumber(v);
    if (!code || *code < 0 || *code > 4) return "band code must be 0..4";
    s.band = *code;
  } else if (a == "--ident") {
    s.ident = v;
    s.haveIdent = true;
  } else if (a == "--baud") {
    const auto baud = WholeNumber(v);
    if (!baud || *baud <= 0) return "baud rate must be a positive whole number";
    s.options.baud = *baud;
  } else if (a == "--save") {
    s.savePath = v;
  } else if (a == "--record") {
    s.recordPath = v;
  } else if (a == "--link-dir") {
    s.linkDir = v;
  } else if (a == "--radios") {
    const auto n = WholeNumber(v);
    if (!n || *n < 1 || *n > kMaxRadios) return "the number of radios must be 1..64";
    s.radios = *n;
  } else if (a == "--fault") {
    const auto fault = ParseRadioFault(v);
    if (!fault) return "bad fault: " + std::string(v);
    s.faults.push_back(*fault);
  } else {
    return "unknown option: " + std::string(a);
  }
  return std::nullopt;
}

// "radio.dat" -> "radio-2.dat" for radio 2 of several; one radio keeps the name as given.
std::string Numbered(const std::string& path, int radio, int radios) {
  if (path.empty() || radios == 1) return path;
  // A dot counts as the start of an extension only in the last path component: "out.d/radio"
  // becomes "out.d/radio-2", not "out-2.d/radio".
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::size_t at = hasExtension ? dot : path.size();
  return path.substr(0, at) + "-" + std::to_string(radio) + path.substr(at);
}

// What one radio leaves behind as it ends: its memory and what it heard. 0, or 2 on a failure.
int SaveRadio(const zr518::RadioSimulator& radio, const std::string& savePath,
              const std::string& recordPath) {
  // The two files are independent: a failed save is remembered here and the recording is still
  // attempted.
  int status = 0;
  if (!savePath.empty()) {
    if (const zr518::Status saved = zr518::SaveDataFile(savePath, radio.image()); !saved) {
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

// Serves every radio, each on its own thread, until each line is done or a signal comes.
int Serve(const SimOptions& s, const zr518::RadioImage& image) {
  // Each server keeps a reference to its simulator, so both live on the heap, where their
  // addresses stay the same while the vectors grow. radios is declared first and is therefore
  // destroyed after servers.
  std::vector<std::unique_ptr<zr518::RadioSimulator>> radios;
  std::vector<std::unique_ptr<zr518::PtyServer>> servers;
  for (int n = 1; n <= s.radios; ++n) {
    auto radio = std::make_unique<zr518::RadioSimulator>(image);
    if (s.haveIdent) radio->setIdentification(s.ident);
    for (const RadioFault& f : s.faults) {
      // Every radio gets its own copy with its own strike count: "silence*2" without a prefix
      // strikes twice on each radio, not twice in total.
      if (f.radio == 0 || f.radio == n) radio->addFault(f.fault);
    }
    auto server = std::make_unique<zr518::PtyServer>(*radio, s.options);
    std::string error;
    if (!server->open(error)) {
      std::cerr << "zr518-radio-sim: " << error << "\n";
      return 2;
    }
    if (!s.linkDir.empty()) {
      // symlink fails when the name exists, so a link left by an earlier run is removed first. The
      // result of unlink is not looked at; if the name is still taken, symlink reports it.
      const std::string link = s.linkDir + "/radio" + std::to_string(n);
      ::unlink(link.c_str());
      if (::symlink(server->slavePath().c_str(), link.c_str()) != 0) {
        std::cerr << "zr518-radio-sim: cannot make " << link << ": " << std::strerror(errno)
                  << "\n";
        return 2;
      }
    }
    radios.push_back(std::move(radio));
    servers.push_back(std::move(server));
  }
  // Printed only when all radios are open, so a reader gets either the full list or, after a
  // failure, no path at all.
  for (const auto& server : servers) std::printf("%s\n", server->slavePath().c_str());
  // Into a pipe stdout is fully buffered; without the flush a script would wait for the paths
  // while the servers already wait for it.
  std::fflush(stdout);

  std::vector<std::thread> threads;
  for (auto& server : servers) {
    // servers no longer changes from here on, so the captured reference holds until the join
    // below.
    threads.emplace_back([&server] { server->run(g_stop); });
  }
  // A radio whose line has ended does not stop the others; this waits for the last one. Only then
  // are the simulators read below, which is why they need no lock.
  for (std::thread& t : threads) t.join();

  int status = 0;
  for (int n = 1; n <= s.radios; ++n) {
    const int saved =
        SaveRadio(*radios[static_cast<std::size_t>(n - 1)], Numbered(s.savePath, n, s.radios),
                  Numbered(s.recordPath, n, s.radios));
    // Keeps an earlier failure when a later radio saves without trouble.
    if (saved != 0) status = saved;
    if (!s.linkDir.empty()) ::unlink((s.linkDir + "/radio" + std::to_string(n)).c_str());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zr518;
  SimOptions settings;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Options act in the order given, so a bad option before --help is reported instead of the
    // help.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--version") {
      std::cout << "zr518-radio-sim " << kVersion << "\n";
      return 0;
    }
    if (a == "--once") {
      settings.options.persist = false;
      continue;
    }
    if (a == "--persist") {
      // Serving on is what it does anyway; kept for scripts written when it was an option.
      settings.options.persist = true;
      continue;
    }
    // Everything that gets here needs a value. Apply receives the next argument whatever it looks
    // like: "--save --once" names a file "--once".
    if (i + 1 >= args.size()) return Usage("unknown option or missing value: " + std::string(a));
    if (const auto problem = Apply(settings, a, args[++i])) return Usage(*problem);
  }

  // A data file replaces this image as a whole, so --band has no effect together with --image.
  RadioImage image = DefaultImageForBand(settings.band);
  if (!settings.imagePath.empty()) {
    LoadOutcome loaded = LoadDataFile(settings.imagePath);
    if (!loaded.loaded()) {
      std::cerr << "zr518-radio-sim: cannot load " << settings.imagePath << ": " << loaded.detail
                << "\n";
      return 2;
    }
    image = *loaded.image;
  }

  // Installed before Serve prints the paths, so a script may send SIGTERM as soon as it has read
  // them and the files are still saved. A signal interrupts ppoll in the thread that receives it;
  // the others see g_stop when their wait runs out.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // If the reader of the paths closes its pipe early, the write just fails instead of ending the
  // process before it can save.
  std::signal(SIGPIPE, SIG_IGN);
  return Serve(settings, image);
}
