# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets: each NAME has NAME_fuzz.cpp and a seed corpus in corpus/NAME, and needs the
# plain C++ libraries named here (no Qt).
set(ZR518_FUZZ_TARGETS codec csv link)
set(codec_FUZZ_SOURCE ${CMAKE_CURRENT_LIST_DIR}/codec_fuzz.cpp)
set(codec_FUZZ_LIBS zr518_storage)
set(csv_FUZZ_SOURCE ${CMAKE_CURRENT_LIST_DIR}/csv_fuzz.cpp)
set(csv_FUZZ_LIBS zr518_storage zr518_edit)
set(link_FUZZ_SOURCE ${CMAKE_CURRENT_LIST_DIR}/link_fuzz.cpp)
set(link_FUZZ_LIBS zr518_link_engine)
