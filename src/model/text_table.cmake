# SPDX-License-Identifier: GPL-3.0-or-later
# The text table compiled in: resources/texts.tsv (id, name, English, Chinese) becomes the table's
# data (text_table_data.cpp) and the TextId enumeration (model/text_ids.h), both in the build tree.
# Run at configure time; the table is a configure dependency, so an edit of it reruns this. Both
# files are written only when their content changes: a changed text recompiles the data alone, and
# only a new or renamed id recompiles what includes the ids.

# Reads TSV's rows "id<TAB>name<TAB>..." into ${OUT_ENUMERATORS} ("  Name = id,\n" each) and the
# lowest and highest id into ${OUT_FIRST} and ${OUT_LAST}. Every row needs a name; a name or id
# given twice stops the configuration.
function(zr518_text_ids tsv OUT_ENUMERATORS OUT_FIRST OUT_LAST)
  file(READ ${tsv} table)
  # Only ids and names are matched: the texts (with their ; and [ ]) never become list items.
  string(REGEX MATCHALL "\n[0-9]+\t" rows "\n${table}")
  string(REGEX MATCHALL "\n[0-9]+\t[A-Za-z][A-Za-z0-9_]*\t" named "\n${table}")
  set(enumerators "")
  set(ids "")
  set(names "")
  foreach(row IN LISTS named)
    string(REGEX MATCH "([0-9]+)\t([A-Za-z0-9_]+)" _ "${row}")
    set(id ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(id IN_LIST ids)
      message(FATAL_ERROR "${tsv}: id ${id} is given twice")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "${tsv}: the name ${name} is given twice (id ${id})")
    endif()
    list(APPEND ids ${id})
    list(APPEND names ${name})
    string(APPEND enumerators "  ${name} = ${id},\n")
    if(NOT DEFINED first OR id LESS first)
      set(first ${id})
    endif()
    if(NOT DEFINED last OR id GREATER last)
      set(last ${id})
    endif()
  endforeach()
  foreach(row IN LISTS rows)
    string(STRIP "${row}" id)
    if(NOT id IN_LIST ids)
      message(FATAL_ERROR "${tsv}: the row of id ${id} has no name (the second column)")
    endif()
  endforeach()
  if(NOT ids)
    message(FATAL_ERROR "${tsv}: no texts")
  endif()
  set(${OUT_ENUMERATORS} "${enumerators}" PARENT_SCOPE)
  set(${OUT_FIRST} ${first} PARENT_SCOPE)
  set(${OUT_LAST} ${last} PARENT_SCOPE)
endfunction()

# Writes GENERATED_DIR/model/text_ids.h and GENERATED_DIR/text_table_data.cpp from TSV.
function(zr518_generate_text_table tsv generated_dir)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tsv})
  zr518_text_ids(${tsv} ZR518_TEXT_ID_ENUMERATORS ZR518_FIRST_TEXT_ID ZR518_LAST_TEXT_ID)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/text_ids.h.in
                 ${generated_dir}/model/text_ids.h @ONLY)
  file(READ ${tsv} ZR518_TEXT_TABLE)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/text_table_data.cpp.in
                 ${generated_dir}/text_table_data.cpp @ONLY)
endfunction()
