# Runs "qvtool kw" on one keyworded file placed in the data of a fresh data
# root. With EXPECTED: the output must equal that file, reading the output
# back must give the same text again (the normal form is a fixed point) and
# --check must say "ok". With ERROR: --check must fail with status 1 and a
# message matching that expression.
#   cmake -DQVTOOL=... -DINPUT=... [-DEXPECTED=...] [-DERROR=...] -DWORK=... -P Kw_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data.pmp)
file(COPY ${INPUT} DESTINATION ${WORK}/data.pmp)
get_filename_component(name ${INPUT} NAME)

function(run_kw)
  execute_process(COMMAND ${QVTOOL} kw ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status "${status}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

if(DEFINED ERROR)
  run_kw(--check --data ${WORK} ${name})
  if(NOT status EQUAL 1 OR NOT errors MATCHES "${ERROR}")
    message(FATAL_ERROR "kw --check ${name}: status ${status}, message '${errors}'")
  endif()
  return()
endif()

run_kw(--data ${WORK} ${name})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kw ${name}: status ${status}: ${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "kw ${name} wrote:\n${output}\nexpected:\n${expected}")
endif()

file(WRITE ${WORK}/data.pmp/normal_form.txt "${output}")
run_kw(--data ${WORK} normal_form.txt)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "kw on its own output: status ${status}, wrote:\n${output}")
endif()

run_kw(--check --data ${WORK} ${name})
if(NOT status EQUAL 0 OR NOT output STREQUAL "ok\n")
  message(FATAL_ERROR "kw --check ${name}: status ${status}, '${output}' ${errors}")
endif()
