# Runs "qvtool kw" on one keyworded file placed in the data of a fresh data
# root. With EXPECTED: the output must equal that file, reading the output
# back must give the same text again (the normal form is a fixed point) and
# --check must say "ok". With ERROR: kw must fail with status 1 and a message
# matching that expression, with and without --check, and write nothing.
# The file is INPUT, or made here: NESTED=N blocks each inside the one before
# (with its normal form as EXPECTED), or LONG_LINE=N digits on line 2 before
# its line feed.
#   cmake -DQVTOOL=... (-DINPUT=... | -DNESTED=N | -DLONG_LINE=N)
#         [-DEXPECTED=...] [-DERROR=...] -DWORK=... -P Kw_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data.pmp)
if(DEFINED INPUT)
  file(COPY ${INPUT} DESTINATION ${WORK}/data.pmp)
  get_filename_component(name ${INPUT} NAME)
elseif(DEFINED NESTED)
  set(name nested.txt)
  set(opening "")
  set(closing "")
  set(expected_opening "")
  set(expected_closing "")
  set(indentation "")
  foreach(level RANGE 1 ${NESTED})
    string(APPEND opening "BLOCK\n")
    string(APPEND closing "END_BLOCK\n")
    string(APPEND expected_opening "${indentation}BLOCK \n")
    string(PREPEND expected_closing "${indentation}END_BLOCK \n")
    string(APPEND indentation "    ")
  endforeach()
  file(WRITE ${WORK}/data.pmp/${name} "${opening}${closing}")
  if(NOT DEFINED ERROR)
    set(EXPECTED ${WORK}/nested.expected)
    file(WRITE ${EXPECTED} "${expected_opening}${expected_closing}")
  endif()
elseif(DEFINED LONG_LINE)
  # Digits, so that the line is no keyword line and is left out of the output.
  set(name long_line.txt)
  string(REPEAT "1" ${LONG_LINE} line)
  file(WRITE ${WORK}/data.pmp/${name} "KEY 1\n${line}\nKEY 2\n")
  if(NOT DEFINED ERROR)
    set(EXPECTED ${WORK}/long_line.expected)
    file(WRITE ${EXPECTED} "KEY 1 \nKEY 2 \n")
  endif()
endif()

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
  run_kw(--data ${WORK} ${name})
  if(NOT status EQUAL 1 OR NOT errors MATCHES "${ERROR}" OR NOT output STREQUAL "")
    message(FATAL_ERROR "kw ${name}: status ${status}, message '${errors}', wrote '${output}'")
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
