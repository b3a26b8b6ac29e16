cmake_minimum_required(VERSION 3.20)
# One end-to-end case: compiles SRC with zarn (options OPTIONS, blank-
# separated), runs the executable under qlrun (options QLRUN_OPTIONS, at most
# LIMIT instructions) and compares its standard output with the file EXPECTED
# and its exit status with STATUS. Works in the directory WORK. Optional:
# INPUT, a file given as standard input; EXTRA_SRC, more source files
# (blank-separated) compiled and linked with SRC; LEFT, the files (sorted, blank-
# separated) that must be in WORK afterwards besides the program and its
# source; CROSS_CORE set (runs on the 68000): the program runs on the Unicorn
# engine too (qlrun -u), which must give the same output, status and
# instruction count. On a mismatch it says what differed, line by line, and
# fails.
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
separate_arguments(qlrun_options UNIX_COMMAND "${QLRUN_OPTIONS}")
get_filename_component(name ${SRC} NAME_WE)
set(what "${name} [${OPTIONS}]")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# zarn leaves the object beside the source: a copy in WORK keeps runs of the
# same program under different options apart.
# The source's own directory stays on the include path for its local headers.
get_filename_component(src_name ${SRC} NAME)
get_filename_component(src_dir ${SRC} DIRECTORY)
file(COPY ${SRC} DESTINATION ${WORK})
separate_arguments(extra_sources UNIX_COMMAND "${EXTRA_SRC}")
set(extra_names)
foreach(extra ${extra_sources})
  file(COPY ${extra} DESTINATION ${WORK})
  get_filename_component(extra_name ${extra} NAME)
  list(APPEND extra_names ${extra_name})
endforeach()
execute_process(COMMAND ${ZARN} ${options} -I ${INCLUDE} -I ${src_dir} -o prog ${src_name} ${extra_names}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${what}: zarn failed (${rc})\n${out}${err}")
endif()

set(input_option)
if(INPUT)
  set(input_option INPUT_FILE ${INPUT})
endif()
set(count_option "")
if(CROSS_CORE)
  set(count_option "-i")
endif()
execute_process(COMMAND ${QLRUN} -l ${LIMIT} ${count_option} ${qlrun_options} prog
  WORKING_DIRECTORY ${WORK} ${input_option}
  RESULT_VARIABLE status OUTPUT_VARIABLE got ERROR_VARIABLE err)
file(READ ${EXPECTED} want)

set(problems "")
if(CROSS_CORE)
  # The count lines of -i end the error output; the rest must be empty.
  string(REGEX MATCH "qlrun: [0-9]+ instructions\n" count "${err}")
  string(REGEX REPLACE "qlrun: [0-9]+ instructions\n.*$" "" err "${err}")
  execute_process(COMMAND ${QLRUN} -u -l ${LIMIT} -i ${qlrun_options} prog
    WORKING_DIRECTORY ${WORK} ${input_option}
    RESULT_VARIABLE engine_status OUTPUT_VARIABLE engine_got ERROR_VARIABLE engine_err)
  string(REGEX MATCH "qlrun: [0-9]+ instructions\n" engine_count "${engine_err}")
  if(NOT engine_status STREQUAL status OR NOT engine_got STREQUAL got)
    string(APPEND problems "the Unicorn engine's run differs: status ${engine_status}, output:\n${engine_got}\n")
  endif()
  if(NOT count OR NOT engine_count STREQUAL count)
    string(APPEND problems "instruction counts differ: own core '${count}', Unicorn '${engine_count}'\n")
  endif()
endif()
if(NOT status STREQUAL STATUS)
  string(APPEND problems "exit status ${status}, want ${STATUS}\n")
endif()
if(err)
  string(APPEND problems "qlrun said: ${err}")
endif()
if(LEFT)
  file(GLOB left RELATIVE ${WORK} ${WORK}/*)
  list(REMOVE_ITEM left prog ${src_name} ${extra_names})
  list(SORT left)
  string(REPLACE ";" " " left "${left}")
  if(NOT left STREQUAL LEFT)
    string(APPEND problems "files left: \"${left}\", want \"${LEFT}\"\n")
  endif()
endif()
if(NOT got STREQUAL want)
  # Lines as lists: brackets and semicolons would split them, so they are
  # replaced first.
  foreach(v got want)
    string(REPLACE ";" "<semicolon>" ${v}_lines "${${v}}")
    string(REPLACE "[" "<" ${v}_lines "${${v}_lines}")
    string(REPLACE "]" ">" ${v}_lines "${${v}_lines}")
    string(REPLACE "\n" ";" ${v}_lines "${${v}_lines}")
    list(LENGTH ${v}_lines ${v}_count)
  endforeach()
  set(shown 0)
  set(n ${got_count})
  if(want_count GREATER n)
    set(n ${want_count})
  endif()
  math(EXPR n "${n} - 1")
  foreach(i RANGE 0 ${n})
    set(g "(nothing)")
    set(w "(nothing)")
    if(i LESS got_count)
      list(GET got_lines ${i} g)
    endif()
    if(i LESS want_count)
      list(GET want_lines ${i} w)
    endif()
    if(NOT g STREQUAL w AND shown LESS 20)
      math(EXPR line "${i} + 1")
      string(APPEND problems "line ${line}: got  ${g}\nline ${line}: want ${w}\n")
      math(EXPR shown "${shown} + 1")
    endif()
  endforeach()
  string(APPEND problems "output differs (${got_count} lines, want ${want_count})\n")
endif()
if(problems)
  message(FATAL_ERROR "${what}:\n${problems}")
endif()
file(REMOVE_RECURSE ${WORK})
