cmake_minimum_required(VERSION 3.20)
# One example as a test: builds SRC with zarn in the directory WORK (with the
# files named in FILES copied there), runs it under qlrun with that directory
# granted (-d) and the words of ARGS as its arguments, and checks:
#   - its standard output: the file EXPECTED, followed by lines matching the
#     regular expression TAIL when that is given (for output that varies,
#     such as times);
#   - its exit status: 0;
#   - with SAME_FILES "a;b": that the program left file b equal to file a.
# An example that uses library parts not written yet (the symbols in PENDING
# undefined at the link, or a missing header in PENDING_HEADERS) prints
# "SKIPPED: ..." and passes: the test marks it skipped.
separate_arguments(args UNIX_COMMAND "${ARGS}")
get_filename_component(name ${SRC} NAME_WE)
get_filename_component(src_name ${SRC} NAME)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SRC} ${FILES} DESTINATION ${WORK})

execute_process(COMMAND ${ZARN} -o prog ${src_name}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  set(said "${out}${err}")
  # Skipped only when everything missing is in the pending lists.
  foreach(header ${PENDING_HEADERS})
    if(said MATCHES "fatal error: ${header}: No such file")
      message(STATUS "SKIPPED: ${name}: <${header}> is not in the library yet")
      return()
    endif()
  endforeach()
  string(REGEX MATCHALL "Undefined Symbol: '[^']*'" undefined "${said}")
  set(unknown "")
  foreach(u ${undefined})
    string(REGEX REPLACE "Undefined Symbol: '_?([^']*)'" "\\1" sym "${u}")
    string(TOLOWER "${sym}" sym)
    if(NOT sym IN_LIST PENDING)
      list(APPEND unknown ${sym})
    endif()
  endforeach()
  if(undefined AND NOT unknown)
    message(STATUS "SKIPPED: ${name}: the library has no ${PENDING} yet")
    return()
  endif()
  message(FATAL_ERROR "${name}: zarn failed (${rc})\n${said}")
endif()

execute_process(COMMAND ${QLRUN} -d ${WORK} prog ${args}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE got ERROR_VARIABLE err)
file(READ ${EXPECTED} want)
set(problems "")
if(NOT status STREQUAL "0")
  string(APPEND problems "exit status ${status}, want 0\n")
endif()
if(err)
  string(APPEND problems "it said on stderr: ${err}")
endif()
string(LENGTH "${want}" want_length)
string(SUBSTRING "${got}" 0 ${want_length} got_head)
if(NOT got_head STREQUAL want)
  string(APPEND problems "output:\n${got}\nwant it to start with:\n${want}")
elseif(DEFINED TAIL)
  string(SUBSTRING "${got}" ${want_length} -1 got_tail)
  if(NOT got_tail MATCHES "^${TAIL}$")
    string(APPEND problems "output ends with:\n${got_tail}\nwhich does not match: ${TAIL}\n")
  endif()
elseif(NOT got STREQUAL want)
  string(APPEND problems "output:\n${got}\nwant:\n${want}")
endif()
if(SAME_FILES)
  list(GET SAME_FILES 0 from)
  list(GET SAME_FILES 1 to)
  if(NOT EXISTS ${WORK}/${to})
    string(APPEND problems "it left no ${to}\n")
  else()
    file(SHA256 ${WORK}/${from} a)
    file(SHA256 ${WORK}/${to} b)
    if(NOT a STREQUAL b)
      string(APPEND problems "${to} differs from ${from}\n")
    endif()
  endif()
endif()
if(problems)
  message(FATAL_ERROR "${name}:\n${problems}")
endif()
file(REMOVE_RECURSE ${WORK})
