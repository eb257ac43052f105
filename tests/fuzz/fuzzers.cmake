# SPDX-License-Identifier: GPL-3.0-or-later
# The libFuzzer binaries NAME_fuzz (clang only; scripts/fuzz configures a build tree with
# ZR518_FUZZER=ON, the sanitizers in the compiler flags and neither Qt nor the tests).
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(target ${ZR518_FUZZ_TARGETS})
  add_executable(${target}_fuzz ${${target}_FUZZ_SOURCE})
  target_link_libraries(${target}_fuzz PRIVATE ${${target}_FUZZ_LIBS})
  target_compile_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
endforeach()
