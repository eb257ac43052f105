# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the table of targets in doc/architecture.md (between its "targets" markers) with the
# one the build makes from the CMake files (build/architecture-targets.md). With -DUPDATE=ON it
# writes the build's table into the document instead:
#   cmake -DDOC=doc/architecture.md -DTABLE=build/architecture-targets.md -DUPDATE=ON \
#         -P tests/architecture_doc.cmake
file(READ ${DOC} doc)
file(READ ${TABLE} table)
set(begin "<!-- targets: made from the CMake files, checked by ctest -->\n")
set(end "<!-- targets end -->")
string(FIND "${doc}" "${begin}" first)
string(FIND "${doc}" "${end}" last)
if(first EQUAL -1 OR last EQUAL -1 OR last LESS first)
  message(FATAL_ERROR "${DOC}: no table of targets between \"${begin}\" and \"${end}\"")
endif()
string(LENGTH "${begin}" length)
math(EXPR start "${first} + ${length}")
math(EXPR count "${last} - ${start}")
string(SUBSTRING "${doc}" ${start} ${count} written)
if(written STREQUAL table)
  return()
endif()
if(UPDATE)
  string(SUBSTRING "${doc}" 0 ${start} head)
  string(SUBSTRING "${doc}" ${last} -1 tail)
  file(WRITE ${DOC} "${head}${table}${tail}")
  message(STATUS "${DOC}: table of targets updated")
  return()
endif()
message(FATAL_ERROR "${DOC}: the table of targets differs from the build's; the build's is\n"
  "${table}\nUpdate it with\n  cmake -DDOC=${DOC} -DTABLE=${TABLE} -DUPDATE=ON -P "
  "${CMAKE_CURRENT_LIST_FILE}\nand make the text and the picture above it say the same.")
