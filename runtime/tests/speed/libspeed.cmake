cmake_minimum_required(VERSION 3.20)
# Instructions per call of library operations on typical operands: the
# program is run under qlrun -i with 0 and with COUNT rounds of each
# operation, and the difference, less that of an empty round, is divided by
# COUNT. Prints a line per operation; fails when one exceeds its limit
# (OPS is a list of op=name=limit).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${ZARN} -I ${INCLUDE} -o prog ${SRC}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zarn failed (${rc})\n${out}${err}")
endif()

function(count op rounds result)
  execute_process(COMMAND ${QLRUN} -i prog ${op} ${rounds}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE got ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err MATCHES "qlrun: ([0-9]+) instructions")
    message(FATAL_ERROR "${op} ${rounds}: status ${status}\n${got}${err}")
  endif()
  set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

count(n 0 empty0)
count(n ${COUNT} empty)
math(EXPR loop "${empty} - ${empty0}")
set(failed "")
foreach(entry ${OPS})
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 op)
  list(GET parts 1 name)
  list(GET parts 2 limit)
  count(${op} 0 base)
  count(${op} ${COUNT} total)
  math(EXPR per "(${total} - ${base} - ${loop}) / ${COUNT}")
  message(STATUS "${name}: ${per} instructions per call")
  if(per GREATER limit OR per LESS 10)
    string(APPEND failed "${name}: ${per} instructions per call, expected 10 to ${limit}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
