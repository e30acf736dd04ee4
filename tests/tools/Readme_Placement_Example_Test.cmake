# The placement example of the tools' document, run as it is written there
# (the data folder given first): the Basic Economy player's Farm Foundation
# stands beside the one the level holds.
#   cmake -DQVTOOL=... -DDOCUMENT=... -DDATA=... -DWORK=... -P Readme_Placement_Example_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DATA}/data.pmp DESTINATION ${WORK})
file(READ ${DOCUMENT} document)
string(REGEX MATCH "qvtool level \"Save_Games[^\n]*\\\\\n[^\n]*--save B" example "${document}")
if(NOT example)
  message(FATAL_ERROR "${DOCUMENT} has no placement example")
endif()
string(REGEX REPLACE "^qvtool level " "" example "${example}")
string(REGEX REPLACE "\\\\\n *" " " example "${example}")
# Read as a shell reads it: the doubled backslash inside the quotes is one.
separate_arguments(words UNIX_COMMAND "${example}")
execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${words}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${output}${errors}")
endif()
# The level's own foundation is 130; the placed one has a new id.
string(REGEX MATCHALL "[0-9]+ BUILDING \"Farm Foundation\" owner 11" found "${output}")
list(FILTER found EXCLUDE REGEX "^130 ")
if(NOT found)
  message(FATAL_ERROR "no Farm Foundation was placed:\n${output}")
endif()
