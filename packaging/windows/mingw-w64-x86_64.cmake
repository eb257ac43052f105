# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (GCC, POSIX thread model, so
# std::thread and std::mutex exist). Used for the Qt libraries, googletest and the program alike;
# scripts/windows passes it as CMAKE_TOOLCHAIN_FILE. The environment variable
# ZR518_WINDOWS_PREFIXES, a colon-separated list, names the prefixes of what was cross-built for
# Windows (Qt, googletest): packages are searched there, never in the host system.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
set(CMAKE_AR ${mingw_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
if(DEFINED ENV{ZR518_WINDOWS_PREFIXES})
  string(REPLACE ":" ";" windows_prefixes "$ENV{ZR518_WINDOWS_PREFIXES}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${windows_prefixes})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
