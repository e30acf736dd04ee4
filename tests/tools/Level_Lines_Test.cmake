# "qvtool level" on levels of the fixture's game set with lines no writer
# writes: each one fails the load with status 1, naming the file, the line
# and why; beside each, the nearest line that loads. Then a save whose
# objects refer to each other comes back referring to the same objects.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Level_Lines_Test.cmake

# Empty fields of the cases below are kept.
cmake_policy(SET CMP0007 NEW)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})

# A level of two players, the second owning prop 30, with the lines given
# inside that player's block and after the players.
function(write_level name owned level_wide)
  file(WRITE "${WORK}/data.pmp/Levels/${name}.lvl"
       "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n"
       "LEVEL 1 \"Skirmish\"\nPLAYER 2 \"Human\"\nEND_PLAYER 2\nPLAYER 3 \"Human\"\nPROP 30 \"Rock\"\nEND_PROP 30\n"
       "${owned}END_PLAYER 3\n${level_wide}END_LEVEL 1\n")
endfunction()

function(run_level expected_status output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "level ${ARGN}: status ${status}, not ${expected_status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}${errors}" PARENT_SCOPE)
endfunction()

# Name, lines in the player's block, lines after the players, the error.
set(top 2147483647)
set(refusals
    "alias_past_its_ids||ALIAS \"Work Site\" ${top} 143\n|Hostile.lvl'(12) : ALIAS \"Work Site\" ${top} 143 : the ALIAS line counts ${top} ids and holds 1"
    "last_network_id|PROP ${top} \"Rock\"\nEND_PROP ${top}\n||Hostile.lvl'(11) : PROP ${top} \"Rock\" : network id ${top} is the last one"
    "infinite_heading|PROP 31 \"Rock\"\nORIENTATION 0 inf 0\nEND_PROP 31\n||Hostile.lvl'(12) : ORIENTATION 0 inf 0 : the angles of an orientation must be finite numbers"
    "place_no_number|CHARACTER 31 \"Peasant\"\nPOSITION nan 0 0\nEND_CHARACTER 31\n||Hostile.lvl'(12) : POSITION nan 0 0 : the coordinates of a position must be finite numbers")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(GET fields 0 name)
  list(GET fields 1 owned)
  list(GET fields 2 level_wide)
  list(GET fields 3 error)
  write_level(Hostile "${owned}" "${level_wide}")
  run_level(1 output "Levels\\Hostile.lvl")
  string(FIND "${output}" "${error}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: the load did not fail with\n${error}\nbut with:\n${output}")
  endif()
endforeach()

# The nearest lines that load: the id below the largest, an alias counting
# exactly its ids, finite angles and places.
write_level(Edge "PROP 2147483646 \"Rock\"\nORIENTATION 0 1e30 0\nEND_PROP 2147483646\nCHARACTER 31 \"Peasant\"\nPOSITION 1 2 3\nEND_CHARACTER 31\n"
            "ALIAS \"Work Site\" 1 30\n")
run_level(0 output "Levels\\Edge.lvl" --save Edge)
if(NOT output MATCHES "\n2147483646 PROP \"Rock\" owner 3 " OR NOT output MATCHES "\n31 CHARACTER \"Peasant\" owner 3 ")
  message(FATAL_ERROR "the edge level loaded as:\n${output}")
endif()
file(READ "${WORK}/saved/Save_Games/Edge.sav" saved)
if(NOT saved MATCHES "\n *NEXT_UNIQUE_ID 2147483647 \n")
  message(FATAL_ERROR "the edge level's next id is not the last one:\n${saved}")
endif()

# Objects that refer to each other: the fixture's peasant names a worker and
# a guard, and its save loaded again names the same objects.
run_level(0 first "Levels\\Fixture.lvl" --save References)
run_level(0 again "Save_Games\\References.sav")
foreach(output IN ITEMS "${first}" "${again}")
  if(NOT output MATCHES "\n10 CHARACTER \"Peasant\"[^\n]*\n  associate \"Guards\": 20\n  associate \"Workers\": 11\n")
    message(FATAL_ERROR "the peasant's associates did not come back:\n${output}")
  endif()
endforeach()
