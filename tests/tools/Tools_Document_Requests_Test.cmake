# The tools document's examples of client requests, run as they are written
# there (the data folder given first), do what the document says: the
# Manor of Basic Economy trains a Peasant, which is then sent to gather,
# and the player's Farm Foundation is placed beside the level's own. They
# name their blueprints by kind and name, so they stay right however the
# game set grows. The same runs naming a blueprint of another kind, or one
# the game set lacks, end with status 1, say so and send nothing; a word
# that is no kind and name is a usage error.
#   cmake -DQVTOOL=... -DDOCUMENT=... -DDATA=... -DWORK=... -P Tools_Document_Requests_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DATA}/data.pmp DESTINATION ${WORK})
file(READ ${DOCUMENT} document)

# A code line of qvtool level with the lines its backslashes join to it.
string(REGEX MATCHALL "\n +build/tools/qvtool/qvtool level (\\\\\n|[^\n])*" examples "${document}")
list(FILTER examples INCLUDE REGEX "--request")

# Runs "qvtool level" with the words of the example as a shell reads them
# (the doubled backslash inside the quotes is one).
function(run_level example)
  string(REGEX REPLACE "^\n *build/tools/qvtool/qvtool level " "" example "${example}")
  string(REGEX REPLACE "\\\\\n *" " " example "${example}")
  separate_arguments(words UNIX_COMMAND "${example}")
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${words} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status ${status} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

set(played "")
set(placed "")
foreach(example IN LISTS examples)
  run_level("${example}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${example}\nstatus ${status}: ${output}${errors}")
  endif()
  if(example MATCHES "--play")
    # The first object the game makes after the level's own, as the
    # document names it: the trained Peasant, gathering.
    if(NOT output MATCHES "\ntask 5167 \"Collect\" Object Reference active\n")
      message(FATAL_ERROR "${example}\nno Peasant was trained and sent to gather:\n${output}${errors}")
    endif()
    set(played "${example}")
  else()
    # The level's own foundation is 130; the placed one has a new id.
    string(REGEX MATCHALL "[0-9]+ BUILDING \"Farm Foundation\" owner 11" found "${output}")
    list(FILTER found EXCLUDE REGEX "^130 ")
    if(NOT found)
      message(FATAL_ERROR "${example}\nno Farm Foundation was placed:\n${output}${errors}")
    endif()
    set(placed "${example}")
  endif()
endforeach()
if(NOT played OR NOT placed)
  message(FATAL_ERROR "${DOCUMENT} lacks the training or the placement example:\n${examples}")
endif()

# example;word in it;word in its place;what standard error says
foreach(case "played; CHARACTER:Peasant ; \"CHARACTER:Stands Idle\" ;no CHARACTER \"Stands Idle\" \\(it names EQUATION [0-9]+\\)"
             "placed; \"BUILDING:Farm Foundation\" ; BUILDING:Peasant ;no BUILDING \"Peasant\" \\(it names CHARACTER [0-9]+\\)"
             "placed; \"BUILDING:Farm Foundation\" ; \"BUILDING:No Such Farm\" ;no BUILDING \"No Such Farm\"\n")
  list(GET case 0 which)
  list(GET case 1 word)
  list(GET case 2 replacement)
  list(GET case 3 said)
  string(REPLACE "${word}" "${replacement}" example "${${which}}")
  run_level("${example}")
  if(NOT status EQUAL 1 OR NOT errors MATCHES "level: the game set has ${said}" OR
     output MATCHES "client sends|\nrequest ")
    message(FATAL_ERROR "${replacement}: status ${status}, expected 1 and nothing sent:\n${output}${errors}")
  endif()
endforeach()

# Words that are neither a number, x:HEX nor KIND:NAME.
foreach(replacement " CHARACTER: " " :Peasant " " Building:Farm ")
  string(REPLACE " \"BUILDING:Farm Foundation\" " "${replacement}" example "${placed}")
  run_level("${example}")
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "${replacement}: status ${status}, expected the usage error:\n${output}${errors}")
  endif()
endforeach()
