// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace zr518 {

namespace {

using Clock = std::chrono::steady_clock;

struct Scheduled {
  Clock::time_point due;
  std::vector<std::uint8_t> bytes;
  bool hangUp = false;
  bool lastOfReply = false;
};

// Waking from a timed wait can take a few tenths of a millisecond here; the last byte of a
// reply decides when the program may go on, so the simulator wakes that much early for it and
// waits out the rest actively, keeping the radio's timing exact for the benchmarks.
constexpr auto kEarlyWake = std::chrono::microseconds(400);

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the other side is gone; the poll loop notices
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

PtyServer::PtyServer(RadioSimulator& radio, PtyOptions options)
    : radio_(radio), options_(options) {}

PtyServer::~PtyServer() {
  if (ownSlave_ >= 0) ::close(ownSlave_);
  if (master_ >= 0) ::close(master_);
}

bool PtyServer::open(std::string& error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ::ptsname(master_);
  if (name == nullptr) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  slavePath_ = name;
  ownSlave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (ownSlave_ < 0) {
    error = "cannot open " + slavePath_ + ": " + std::strerror(errno);
    return false;
  }
  // A serial line carries bytes unchanged: no echo, no line editing, no CR/LF translation, even
  // before the program has set the line up itself.
  termios tio{};
  if (::tcgetattr(ownSlave_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(ownSlave_, TCSANOW, &tio);
  }
  return true;
}

void PtyServer::run(const volatile std::sig_atomic_t& stop) {
  // Wake up on the due time, not up to 50 us later: paced replies are due every millisecond.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  std::deque<Scheduled> queue;
  Clock::time_point lineFree{};
  const auto byteTime = options_.baud > 0 ? std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(10.0 / options_.baud))
                                          : Clock::duration::zero();
  std::vector<std::uint8_t> buffer(4096);

  while (stop == 0) {
    timespec ts{0, 200'000'000};  // wake now and then to notice a stop request
    if (!queue.empty()) {
      const auto wake =
          queue.front().lastOfReply ? queue.front().due - kEarlyWake : queue.front().due;
      const auto wait = std::max(Clock::duration::zero(), wake - Clock::now());
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
      if (ns < 200'000'000) ts = timespec{0, static_cast<long>(ns)};
    }
    pollfd pfd{master_, POLLIN, 0};
    const int rc = ::ppoll(&pfd, 1, &ts, nullptr);
    if (rc < 0 && errno != EINTR) return;

    while (!queue.empty() && queue.front().due <= Clock::now()) {
      if (queue.front().hangUp) return;
      WriteAll(master_, queue.front().bytes);
      queue.pop_front();
    }
    if (rc <= 0) continue;

    if (pfd.revents & POLLIN) {
      const ssize_t n = ::read(master_, buffer.data(), buffer.size());
      if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return;  // the other side has closed the line
      }
      const auto now = Clock::now();
      if (ownSlave_ >= 0 && !options_.persist) {
        ::close(ownSlave_);
        ownSlave_ = -1;
      }
      const auto answers =
          radio_.feed(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
      for (const SimAnswer& a : answers) {
        // The request travelled the line before the radio could act on it, and the reply
        // travels byte by byte after it.
        const auto start = std::max(now, lineFree);
        const auto replyStart = start + static_cast<int>(a.requestLength) * byteTime +
                                std::chrono::milliseconds(a.pauseMs);
        if (a.hangUp) {
          queue.push_back({replyStart, {}, true});
          lineFree = replyStart;
          continue;
        }
        // A chattering line sends its bytes far apart; a reply comes at line speed.
        const auto gap = a.byteGapMs > 0 ? std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::milliseconds(a.byteGapMs))
                                         : byteTime;
        if (gap == Clock::duration::zero()) {
          if (!a.reply.empty()) queue.push_back({replyStart, a.reply, false});
        } else {
          for (std::size_t k = 0; k < a.reply.size(); ++k) {
            queue.push_back({replyStart + static_cast<int>(k + 1) * gap,
                             {a.reply[k]},
                             false,
                             k + 1 == a.reply.size()});
          }
        }
        lineFree = replyStart + static_cast<int>(a.reply.size()) * gap;
      }
    } else if (pfd.revents & (POLLHUP | POLLERR)) {
      return;  // the other side has closed the line
    }
  }
}

}  // namespace zr518
