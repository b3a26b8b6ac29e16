cmake_minimum_required(VERSION 3.20)
# Compiles SRC to an object with zarn, links it with zarn and MODE (-Xa, -Xc
# or -Xt, which name their own libraries), runs the program under QLRUN and
# fails unless it prints "done" and ends with status 0. Works in WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(src_dir ${SRC} DIRECTORY)
get_filename_component(name ${SRC} NAME_WE)
file(COPY ${SRC} DESTINATION ${WORK})
execute_process(COMMAND ${ZARN} -c -I ${INCLUDE} -I ${src_dir} ${name}.c WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zarn -c failed (${rc})\n${out}${err}")
endif()
execute_process(COMMAND ${ZARN} ${MODE} -o prog ${name}.o WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zarn ${MODE} link failed (${rc})\n${out}${err}")
endif()
execute_process(COMMAND ${QLRUN} prog WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE got ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT got STREQUAL "done\n")
  message(FATAL_ERROR "the program linked with ${MODE} ended with ${rc}: ${got}${err}")
endif()
