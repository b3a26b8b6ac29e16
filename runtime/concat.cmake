# Writes the files IN (separated by "|") one after the other into OUT, byte for byte.
string(REPLACE "|" ";" IN "${IN}")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${IN} OUTPUT_FILE ${OUT}.tmp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot concatenate ${IN}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
