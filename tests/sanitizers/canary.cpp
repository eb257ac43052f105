// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the one fault named on its command line, for the sanitizer build's own tests: each fault
// must be reported by the check that watches for it, with the options the asan preset runs with.
#include <unistd.h>

#include <array>
#include <climits>
#include <csignal>
#include <cstddef>
#include <string_view>

namespace {

int* volatile g_lost = nullptr;

int* AddressOfALocal(int value) {
  int local = value;
  int* volatile address = &local;
  return address;
}

struct Record {
  std::array<unsigned char, 16> bytes{};
  unsigned char after = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // The reports end in abort() (abort_on_error, a failed assertion); ctest fails a test that dies
  // by a signal whatever it printed, so the abort becomes a plain failure status.
  std::signal(SIGABRT, [](int) { _exit(134); });
  const std::string_view fault = argv[1];
  const int two = argc;  // a value the compiler cannot see through
  if (fault == "heap-buffer-overflow") {
    int* block = new int[two]{};
    const int past = block[two];
    delete[] block;
    return past;
  }
  if (fault == "leak") {
    g_lost = new int[two];
    g_lost = nullptr;
    return 0;
  }
  if (fault == "stack-use-after-return") return *AddressOfALocal(two);
  if (fault == "signed-integer-overflow") {
    volatile int largest = INT_MAX;
    return largest + two;
  }
  if (fault == "array-index") {
    Record record;
    const std::size_t index = record.bytes.size() + static_cast<std::size_t>(two) - 2;
    return record.bytes[index];
  }
  return 2;
}
