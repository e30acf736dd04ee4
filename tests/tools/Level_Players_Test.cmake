# Loads a level of three players with statuses, offers and start cameras and
# checks what "qvtool level" prints of each player's diplomacy and camera.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Level_Players_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})
file(WRITE "${WORK}/data.pmp/Levels/Diplomacy.lvl" [=[
FORMAT SCENARIO
VERSION 1.0
MODE TEXT
GAME_SET "Quellvane Game Set\Players.gsf"
LEVEL 1 "Skirmish"
    PLAYER 10 "Human Player"
        COLOUR_INDEX 3
        START_CAMERA_ORIENTATION 0.25 1.5
        START_CAMERA_POS 40 12 -8
    END_PLAYER 10
    PLAYER 11 "Computer Player"
    END_PLAYER 11
    PLAYER 12 "Computer Player"
        COLOUR_INDEX 9
    END_PLAYER 12
    DIPLOMATIC_STATUS_BETWEEN 10 11 "Peace"
    DIPLOMATIC_STATUS_BETWEEN 10 12 "War"
    DIPLOMATIC_STATUS_BETWEEN 11 12 "Allied"
    DIPLOMATIC_OFFER 10 11 "Allied"
    DIPLOMATIC_OFFER 12 10 "Peace"
END_LEVEL 1
]=])

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Diplomacy.lvl"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
# The default status (War) is no entry; each player's lines follow its own.
foreach(line
    "10 PLAYER \"Human Player\" owner 0 controller 1 name \"\" disable 0\n  colour 3 start camera 40 12 -8 heading 0.25 1.5\n  status toward 11 \"Peace\"\n  offer to 11 \"Allied\"\n"
    "11 PLAYER \"Computer Player\" owner 0 controller 1 name \"\" disable 0\n  colour 0 start camera 0 0 0 heading 0 0\n  status toward 10 \"Peace\"\n  status toward 12 \"Allied\"\n"
    "12 PLAYER \"Computer Player\" owner 0 controller 1 name \"\" disable 0\n  colour 0 start camera 0 0 0 heading 0 0\n  status toward 11 \"Allied\"\n  offer to 10 \"Peace\"\n")
  string(FIND "${output}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no lines \"${line}\" in:\n${output}")
  endif()
endforeach()
