# Conformance programs (tests/conform): self-checking C programs, one per
# area of the language and library. Each prints a line per failed check and
# "<name>: ok" when all pass. Included by tests/e2e/CMakeLists.txt, whose
# option sets, environment and runner they share; every test carries the
# label "conform" (ctest -L conform).
set(conform_dir ${CMAKE_SOURCE_DIR}/tests/conform)
set(conform_programs lexical trigraphs preproc preproc_options decl init arith_conv compound operators functions
  bitfield_ops floating libstring libstdlib libstdio libmisc printf_table strtod_table torture float_torture frames pointers aggregates misc fpu_compare
  char_division conversions struct_values calls library_rounds control float_assign step_assign linkage
  literals float_convert scopes expr_eval bits bignum heap dispatch matrix textfmt constops digests records lisp longdouble sorting macros)
# Options a program needs beyond its option set.
set(conform_options_trigraphs "-trigraphs")
set(conform_options_preproc_options "-DVALUE=42 -DFLAG -UMC68000 -D SPACED=7")
set(conform_options_float_assign "-Qlongdouble=yes")
set(conform_options_longdouble "-Qlongdouble=yes")
# Files compiled and linked with a program's own.
set(conform_sources_linkage "${conform_dir}/linkage_b.c ${conform_dir}/linkage_c.c")
# Programs run under other option sets than QL_CONFORM_SETS.
set(conform_sets_fpu_compare "target_68040_fpu")
set(conform_sets_bitfield_ops "default;O;target_68020")
# Programs that call no library function taking an int also run with a
# 16-bit int (the library itself is built with a 32-bit one).
set(conform_sets_conversions "default;O;int16")
set(conform_sets_struct_values "default;O;int16")
set(conform_sets_control "default;O;int16")
set(conform_sets_scopes "default;O;int16")
set(conform_sets_bits "default;O;int16;target_68020")
set(conform_sets_bignum "default;O;int16")
set(conform_sets_dispatch "default;O;int16;regtemp_two")
set(conform_sets_heap "default;O;datamodel_small")
set(conform_sets_matrix "default;O;target_68040_fpu")
set(conform_sets_constops "default;O;int16;target_68020")
set(conform_sets_digests "default;O;int16;regtemp_two")
set(conform_sets_calls "default;O;regtemp_two")
set(conform_sets_step_assign "default;O;int16;target_68020;target_68040_fpu")
set(conform_sets_float_assign "default;O;target_68040_fpu")
set(conform_sets_float_convert "default;O;target_68040_fpu")
set(conform_sets_longdouble "default;O;target_68040_fpu")
# The option sets (by name, from e2e_option_sets) every program runs under.
set(QL_CONFORM_SETS "default;O" CACHE STRING "End-to-end option sets the conformance programs run under")
# Programs that show a known, open fault: they still run, and CTest reports
# them as expected failures until the fault is mended.
set(conform_known_failing)

foreach(set_entry ${e2e_option_sets})
  string(REPLACE "|" ";" fields "${set_entry}|")
  list(GET fields 0 set_name)
  list(GET fields 1 set_options)
  list(GET fields 2 cpu_variable)
  set(qlrun_options "${QL_E2E_QLRUN_OPTIONS}")
  if(cpu_variable)
    string(APPEND qlrun_options " ${${cpu_variable}}")
  endif()
  foreach(prog ${conform_programs})
    if(DEFINED conform_sets_${prog})
      set(prog_sets ${conform_sets_${prog}})
    else()
      set(prog_sets ${QL_CONFORM_SETS})
    endif()
    if(NOT set_name IN_LIST prog_sets)
      continue()
    endif()
    set(expected ${CMAKE_CURRENT_BINARY_DIR}/conform/expected/${prog}.out)
    file(WRITE ${expected} "${prog}: ok\n")
    add_test(NAME conform.${set_name}.${prog}
      COMMAND ${CMAKE_COMMAND} -DZARN=$<TARGET_FILE:zarn> -DQLRUN=$<TARGET_FILE:qlrun>
        -DSRC=${conform_dir}/${prog}.c "-DEXTRA_SRC=${conform_sources_${prog}}" -DEXPECTED=${expected} -DSTATUS=0
        "-DOPTIONS=${set_options} ${conform_options_${prog}}" "-DQLRUN_OPTIONS=${qlrun_options}"
        -DLIMIT=${QL_E2E_LIMIT} -DINCLUDE=${conform_dir}
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/conform/${set_name}/${prog}
        -P ${e2e_dir}/run_program.cmake)
    set_tests_properties(conform.${set_name}.${prog} PROPERTIES LABELS conform ENVIRONMENT "${e2e_env}")
    if(prog IN_LIST conform_known_failing)
      set_tests_properties(conform.${set_name}.${prog} PROPERTIES WILL_FAIL TRUE)
    endif()
  endforeach()
endforeach()
