# A level of one player holding a Warband army, a Line formation, a New Town
# and a New City, each with its children: the listing shows every child
# controlled by its group, the in-process client holds the four replicas
# with their members and the level's diplomacy, and a save of that play
# plays again the same way. The demo data is copied so that the saves stay
# out of the build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DFIXTURE=... -DWORK=... -P Groups_Level_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
file(COPY_FILE ${FIXTURE} ${WORK}/saved/Save_Games/Groups.lvl)

function(run output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${ARGN} WORKING_DIRECTORY ${WORK} TIMEOUT 240
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}:\n${text}")
  endif()
endfunction()

# The four groups and their children, each child controlled by its group.
# Each entry: the group's head line, "|", its children.
set(groups "200 ARMY \"Warband\"|201 202" "300 FORMATION \"Line\"|301 302" "400 TOWN \"New Town\"|401 402"
           "500 CITY \"New City\"|501")

function(expect_listing text)
  foreach(group IN LISTS groups)
    string(REPLACE "|" "\n" group "${group}")
    string(REGEX MATCH "^[0-9]+" group_id "${group}")
    string(REGEX REPLACE "^[^\n]*\n" "" children "${group}")
    string(REGEX REPLACE "\n.*" "" head "${group}")
    expect("${text}" "\n${head} owner 11 controller 11 " "${head} is not listed as the player's")
    expect("${text}" "\n${head}[^\n]*\n(  [^\n]*\n)*  members: ${children}\n" "${head} does not list ${children}")
    string(REPLACE " " ";" children "${children}")
    foreach(child IN LISTS children)
      expect("${text}" "\n${child} [A-Z_]+ \"[^\"]*\" owner [0-9]+ controller ${group_id} "
             "${child} is not controlled by ${group_id}")
    endforeach()
  endforeach()
endfunction()

function(expect_client text)
  foreach(group IN LISTS groups)
    string(REPLACE "|" "\n" group "${group}")
    string(REGEX MATCH "^[0-9]+" group_id "${group}")
    string(REGEX REPLACE "^[^\n]*\n" "" children "${group}")
    string(REGEX REPLACE "\n.*" "" head "${group}")
    expect("${text}" "\nclient ${head} owner 11 controller 11\n" "the client holds no ${head}")
    expect("${text}" "\nclient members ${group_id}: ${children}\n" "the client's ${group_id} lacks ${children}")
  endforeach()
  expect("${text}" "\nclient diplomacy 11 12 \"Neutral\"\n" "the client's 11 is not neutral toward 12")
  expect("${text}" "\nclient diplomacy 12 11 \"Neutral\"\n" "the client's 12 is not neutral toward 11")
  expect("${text}" "\nclient diplomacy 10 11 \"Enemy\"\n" "the client's 10 is not at the default toward 11")
endfunction()

run(listed "Save_Games\\Groups.lvl")
expect_listing("${listed}")

run(played "Save_Games\\Groups.lvl" --play 5 --client --save G)
set(order "client plays 12\nclient plays 22\nclient plays 158\nclient plays 88\nclient plays 16\n"
          "client plays 154\nclient plays 15\nclient plays 193\n")
string(JOIN "" order ${order})
string(REGEX REPLACE "client plays 24\n" "" start "${played}")
string(REGEX REPLACE "(client )?task [^\n]*\n" "" start "${start}")
expect("${start}" "^${order}" "the game did not start as a game of one machine")
expect_client("${played}")

run(saved_listing "Save_Games\\G.sav")
expect_listing("${saved_listing}")
run(replayed "Save_Games\\G.sav" --play 5 --client)
expect_client("${replayed}")
