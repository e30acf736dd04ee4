# Runs the fixture game set's scripts with "qvtool script" twice: both logs
# are the expected one, line for line. Then the command's refusals: unknown
# names run nothing, object counts outside 1 to 100000 are a usage error,
# objects a script ends leave the run whole, and a sequence that runs
# itself stops at the nesting limit with a warning.
#   cmake -DQVTOOL=... -DFIXTURE=... -DEXPECTED=... -DWORK=... -P Script_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
set(root "Quellvane Game Set\\Scripts.gsf")

function(run_script result_status result_output result_errors)
  execute_process(COMMAND ${QVTOOL} script --data ${WORK} ${root} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${result_status} ${status} PARENT_SCOPE)
  set(${result_output} "${output}" PARENT_SCOPE)
  set(${result_errors} "${errors}" PARENT_SCOPE)
endfunction()

file(READ ${EXPECTED} expected)
foreach(attempt first second)
  run_script(status output errors --objects 3 --run Everything --condition always --condition "Has An Id"
             --condition Never --list Everything)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "${attempt} run: status ${status}, errors:\n${errors}\nlog:\n${output}\nexpected:\n${expected}")
  endif()
endforeach()

# Any unknown name stops everything before it runs.
run_script(status output errors --run Greet --run Nowhere --condition Nothing)
if(status EQUAL 0 OR NOT output STREQUAL "" OR NOT errors MATCHES "no action sequence \"Nowhere\""
   OR NOT errors MATCHES "no condition \"Nothing\"")
  message(FATAL_ERROR "unknown names: status ${status}: ${output}${errors}")
endif()

foreach(case "0@2" "1@0" "100000@0" "100001@2" "2x@2")
  string(REPLACE "@" ";" case "${case}")
  list(GET case 0 count)
  list(GET case 1 expected_status)
  run_script(status output errors --objects ${count} --run Greet)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "--objects ${count}: status ${status}, not ${expected_status}: ${errors}")
  endif()
endforeach()

# Objects a script ends are the server's to delete: the command ends
# normally.
run_script(status output errors --objects 3 --run "End Others")
if(NOT status EQUAL 0 OR NOT output MATCHES "TERMINATE")
  message(FATAL_ERROR "ending objects: status ${status}: ${output}${errors}")
endif()

# Every item-bearing kind starts with its blueprint's items, made as a
# scripted object or as its own kind of object (a building site too); a
# prop bears none.
set(kinds Walker Hut Sack Stone Flag Host Line Capital Village Human Skirmish Field Plot Rock)
set(arguments "")
foreach(option --object --world-object)
  foreach(kind IN LISTS kinds)
    list(APPEND arguments ${option} ${kind})
  endforeach()
endforeach()
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Bearers.gsf" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected_items "")
set(id 100)
foreach(amount 1 2 3 4 5 6 7 8 9 10 11 12 14 0 1 2 3 4 5 6 7 8 9 10 11 12 14)
  string(APPEND expected_items "item ${id} \"food\" ${amount}\n")
  math(EXPR id "${id} + 1")
endforeach()
# Then where each of those standing in the world stands.
foreach(id 114 115 116 117 118 119 120 121 122 126 127)
  string(APPEND expected_items "place ${id} 0 0 0 0\n")
endforeach()
if(NOT status EQUAL 0 OR NOT output STREQUAL expected_items)
  message(FATAL_ERROR "item bearers: status ${status}: ${output}${errors}")
endif()

# The outermost run and 256 nested ones, then one warning; the command ends
# normally.
run_script(status output errors --run Runaway)
string(REGEX MATCHALL "EXECUTE_SEQUENCE\n" runs "${output}")
list(LENGTH runs count)
string(REGEX MATCHALL "nested deeper than 256" warnings "${errors}")
list(LENGTH warnings warning_count)
if(NOT status EQUAL 0 OR NOT count EQUAL 257 OR NOT warning_count EQUAL 1)
  message(FATAL_ERROR "runaway: status ${status}, ${count} runs, ${warning_count} warnings: ${errors}")
endif()

# Orders are assessed for object 100 with the conditions that decided, in
# the order given; an unknown order runs nothing.
run_script(status output errors --assess Blocked --assess warned --assess Free)
set(expected_assessments "assess \"Blocked\" 100 2 \"Never\"\nassess \"Warned\" 100 3 \"Never\" \"Never\"\nassess \"Free\" 100 4\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected_assessments)
  message(FATAL_ERROR "assessments: status ${status}, errors:\n${errors}\nlog:\n${output}")
endif()
run_script(status output errors --assess Free --assess Nowhere)
if(status EQUAL 0 OR NOT output STREQUAL "" OR NOT errors MATCHES "no order \"Nowhere\"")
  message(FATAL_ERROR "unknown order: status ${status}: ${output}${errors}")
endif()
