# Runs "qvtool path" on a drawn map of tests/tools/path over the data in
# DATA, with the options in ARGS (separated by commas).
# With EXPECTED: the output must equal that file.
# With BUDGETS (separated by commas): every budget must give the same result, path,
# corners and moves as the default budget, each in as many runs as the
# budget needs.
# With ERROR: the exit status must be STATUS and the messages must match it.
#   cmake -DQVTOOL=... -DDATA=... -DMAP=... [-DARGS=...]
#         (-DEXPECTED=... | -DBUDGETS=... | -DERROR=... -DSTATUS=N) -P Path_Test.cmake

function(run_path)
  execute_process(COMMAND ${QVTOOL} path --data ${DATA} ${ARGN} ${MAP}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status "${status}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# The lines that say where the walker goes, not how the work was spread.
function(outcome text out)
  string(REGEX MATCHALL "(result|destination|path|corners|command)[^\n]*\n" lines "${text}")
  string(JOIN "" joined ${lines})
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" ARGS "${ARGS}")
string(REPLACE "," ";" BUDGETS "${BUDGETS}")
run_path(${ARGS})
if(DEFINED ERROR)
  if(NOT status EQUAL STATUS)
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n${output}${errors}")
  endif()
  if(NOT errors MATCHES "${ERROR}")
    message(FATAL_ERROR "messages do not match '${ERROR}':\n${errors}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qvtool path failed with ${status}:\n${output}${errors}")
endif()
if(DEFINED EXPECTED)
  file(READ ${EXPECTED} expected)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}")
  endif()
endif()
if(NOT BUDGETS STREQUAL "")
  outcome("${output}" reference)
  if(reference STREQUAL "")
    message(FATAL_ERROR "no outcome:\n${output}")
  endif()
  foreach(budget ${BUDGETS})
    run_path(${ARGS} --budget ${budget})
    outcome("${output}" found)
    if(NOT status EQUAL 0 OR NOT found STREQUAL reference)
      message(FATAL_ERROR "budget ${budget} gives another outcome:\n${output}${errors}")
    endif()
    string(REGEX MATCHALL "\nrun " runs "\n${output}")
    list(LENGTH runs count)
    if(count LESS 2)
      message(FATAL_ERROR "budget ${budget} finished in one run:\n${output}")
    endif()
  endforeach()
endif()
