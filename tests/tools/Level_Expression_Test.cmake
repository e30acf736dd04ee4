# Loads the expressions fixture (placed and faced objects, associations, an
# alias, a building) and asks "qvtool level" what its equations come to,
# what its finders find and where its positions lie.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Level_Expression_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})

function(run_level)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Expressions.lvl" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status ${status} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(expect_lines)
  foreach(line ${ARGN})
    string(FIND "${output}" "${line}\n" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "no line \"${line}\" in:\n${output}")
    endif()
  endforeach()
endfunction()

# Peasant 10 stands at (50, 0, 50) facing -z: 11 is 10.5 behind it, 12 ten
# ahead, 14 three above, 15 at 45 degrees ahead to its right, the Rock at
# 135 degrees; the Barn is 20 away along x. 20 (Neutral) stands 10.5 away
# along x, 40 (Enemy) 25 away along z. The level has no map: no ground or
# building stands between 10 and what it looks at, but a player has no body
# to be seen.
set(equations
  "Angle To Behind@0" "Angle To Ahead@1" "Angle To Above@0" "Height To Above@3" "Distance To Behind@10.5"
  "Behind Is Behind@1" "Ahead Is In Front@1" "Quarter Of Behind@2" "Quarter Of Diagonal@1" "Quarter Of Rock@2"
  "Ahead In Forward Arc@1" "Behind In Forward Arc@0" "Mixed Are Characters@0" "Own Are Characters@1"
  "Rural Barn@1" "Named Aldo@1" "Named In Lower Case@0" "Idle Pair@1" "Same Order Pair@1" "Mixed Count@3"
  "Workers Of Holders@5" "Workers Counted@5" "Own Is Subset Of Mixed@1" "Self Holds Behind@1"
  "Same Player As Barn@1" "Same Player As Rock@0" "Rock Owner At Least Neutral@1" "Players Remaining@3"
  "Left Click@1" "Game Time@0" "Distance To Barn Walls@20" "Sees Ahead@1" "Sees Player@0")
set(finders "Near@ 15 11 12 14" "Near Enemies@ 40" "Near Own Buildings@ 13" "Nearest Of Mixed@ 12"
            "Nearest Including Self@ 10" "Guards@ 11 20" "Workers@ 11 12 14")
set(arguments --on 10)
set(expected)
foreach(pair ${equations})
  string(REPLACE "@" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  list(APPEND arguments --equation "${name}")
  list(APPEND expected "${name}: ${value}")
endforeach()
foreach(pair ${finders})
  string(REPLACE "@" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 ids)
  list(APPEND arguments --finder "${name}")
  list(APPEND expected "${name}:${ids}")
endforeach()
list(APPEND arguments --position "LOCATION_OF FINDER_SPECIFIC_ID 13"
                      --position "POSITION_BETWEEN FINDER_SELF FINDER_SPECIFIC_ID 13 CONSTANT 0.5"
                      --position "BEHIND FINDER_SELF CONSTANT 10" --position "IN_FRONT_OF FINDER_SELF CONSTANT 10"
                      --position "DESTINATION_OF FINDER_SPECIFIC_ID 13"
                      --position "IN_FRONT_OF FINDER_SELF CONSTANT 0"
                      --position "AWAY_FROM FINDER_SELF FINDER_SPECIFIC_ID 13 CONSTANT 0"
                      --position "AWAY_FROM FINDER_SELF FINDER_SELF CONSTANT 5"
                      --position "TOWARDS FINDER_SELF FINDER_SELF CONSTANT 5"
                      --position "POSITION_BETWEEN FINDER_SELF FINDER_SPECIFIC_ID 13 CONSTANT 1.5")
list(APPEND expected "position \"LOCATION_OF FINDER_SPECIFIC_ID 13\": 70 0 50 0 0"
                     "position \"POSITION_BETWEEN FINDER_SELF FINDER_SPECIFIC_ID 13 CONSTANT 0.5\": 60 0 50 0 7.85398"
                     "position \"BEHIND FINDER_SELF CONSTANT 10\": 50 0 60 0 3.14159"
                     "position \"IN_FRONT_OF FINDER_SELF CONSTANT 10\": 50 0 40 0 0"
                     "position \"DESTINATION_OF FINDER_SPECIFIC_ID 13\": none"
                     # Distance 0 is the place itself; AWAY_FROM then leaves the direction unset.
                     "position \"IN_FRONT_OF FINDER_SELF CONSTANT 0\": 50 0 50 0 0"
                     "position \"AWAY_FROM FINDER_SELF FINDER_SPECIFIC_ID 13 CONSTANT 0\": 50 0 50 0 0"
                     # Two objects at one place have no way between them: the place, heading 2 pi.
                     "position \"AWAY_FROM FINDER_SELF FINDER_SELF CONSTANT 5\": 50 0 50 0 6.28319"
                     "position \"TOWARDS FINDER_SELF FINDER_SELF CONSTANT 5\": 50 0 50 0 6.28319"
                     # A fraction past 1 lies beyond the second object.
                     "position \"POSITION_BETWEEN FINDER_SELF FINDER_SPECIFIC_ID 13 CONSTANT 1.5\": 80 0 50 0 7.85398")
run_level(${arguments})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
expect_lines(${expected})

# A text that is no position expression, or has words left over, fails the
# command naming it.
foreach(text "NOWHERE FINDER_SELF" "LOCATION_OF FINDER_SELF EXTRA" "LOCATION_OF")
  run_level(--on 10 --position "${text}")
  if(status EQUAL 0 OR NOT errors MATCHES "no position expression \"${text}\"")
    message(FATAL_ERROR "${text}: status ${status}: ${errors}")
  endif()
endforeach()

# An operand whose argument does not read fails the game set, naming the
# equation.
file(APPEND "${WORK}/data.pmp/Quellvane Game Set/Expressions.gsf" "
EQUATION \"Unreadable Category\"
	ENODE NUM_ASSOCIATES \"Nobody's\" FINDER_SELF
END_EQUATION
")
run_level()
if(status EQUAL 0 OR NOT "${output}${errors}" MATCHES "Unreadable Category")
  message(FATAL_ERROR "an unreadable argument: status ${status}: ${output}${errors}")
endif()

# "qvtool script --target ID": the assessments and orders after it have
# object ID as their target, which FINDER_TARGET finds; before it they have
# none.
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Target_Orders.gsf" --objects 2
                        --assess Mark --order Mark --target 101 --assess Mark --order Mark
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected "assess \"Mark\" 100 1\nassess \"Mark\" 100 4\norder \"Mark\" issued\naction 100 EXECUTE_SEQUENCE\n"
             "order \"Mark\" issued\naction 100 EXECUTE_SEQUENCE\n  action 101 TRACE \"touched\"\n")
string(CONCAT expected ${expected})
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "script --target: status ${status}:\n${output}${errors}\nexpected:\n${expected}")
endif()
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Target_Orders.gsf" --target 0 --order Mark
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0)
  message(FATAL_ERROR "script --target 0 is no object: status ${status}")
endif()
