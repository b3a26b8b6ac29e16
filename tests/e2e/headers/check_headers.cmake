cmake_minimum_required(VERSION 3.20)
# Preprocesses SRC with zarn -E under each option set below and compares the
# text, without line markers, with EXPECTED_DIR/<set>.txt:
# the target's headers must follow the options that change a type.
set(option_sets
  "default|"
  "int16|-Qint=16"
  "uchar|-Quchar=yes"
  "uchar_no|-Quchar=yes -uchar=no"
  "longdouble|-Qlongdouble=yes"
  "int16_back|-Qint=16 -Qint=32")
set(problems "")
foreach(entry ${option_sets})
  string(REPLACE "|" ";" fields "${entry}|")
  list(GET fields 0 set_name)
  list(GET fields 1 set_options)
  separate_arguments(options UNIX_COMMAND "${set_options}")
  set(dir ${WORK}/${set_name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  configure_file(${SRC} ${dir}/headers.c COPYONLY)
  execute_process(COMMAND ${ZARN} -E ${options} headers.c
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${dir}/headers.i)
    string(APPEND problems "${set_name}: zarn -E failed (${rc})\n${out}${err}")
    continue()
  endif()
  # The preprocessor keeps columns, so blanks and line breaks are collapsed;
  # each item of the source starts with "@" and begins a line again.
  file(STRINGS ${dir}/headers.i lines)
  set(got "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#")
      string(APPEND got " ${line}")
    endif()
  endforeach()
  string(REGEX REPLACE "[ \t]+" " " got "${got}")
  string(REPLACE " @" "\n" got "${got}")
  string(STRIP "${got}" got)
  string(APPEND got "\n")
  file(READ ${EXPECTED_DIR}/${set_name}.txt want)
  if(NOT got STREQUAL want)
    string(APPEND problems "${set_name}: got\n${got}want\n${want}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
file(REMOVE_RECURSE ${WORK})
