# Sends a level's players requests as their clients would, through
# "qvtool level --request": what a player's own client asks takes effect and
# is answered; what another player's client asks of it changes nothing and
# is answered by nothing; the level heeds only the host's own client (the
# second player's).
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Level_Requests_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})
file(WRITE "${WORK}/data.pmp/Levels/Requests.lvl" [=[
FORMAT SCENARIO
VERSION 1.0
MODE TEXT
GAME_SET "Quellvane Game Set\Messages.gsf"
LEVEL 1 "Skirmish"
    PLAYER 10 "Human Player"
        ITEM "Food" 30
    END_PLAYER 10
    PLAYER 11 "Human Player"
    END_PLAYER 11
    PLAYER 12 "Computer Player"
        ITEM "Food" 1
    END_PLAYER 12
END_LEVEL 1
]=])

# Food is item 1 (16 bits: x:0100); 20.0 is x:0000a041; the camera's
# heading 0.5, 1.5 and position 40, 12, -8.
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Requests.lvl"
                        --request 10 10 26 12 0
                        --request 11 10 26 11 1
                        --request 10 10 183 11 0
                        --request 12 10 183 12 1
                        --request 10 10 169 12 x:0100 x:0000a041
                        --request 11 10 169 12 x:0100 x:0000a040
                        --request 10 10 109 x:0000003f x:0000c03f x:00002042 x:00004041 x:000000c1
                        --request 11 10 109 x:00000000 x:00000000 x:0000803f x:00000040 x:00004040
                        --request 10 1 38 0 0
                        --request 11 1 38 0 0
                        --request 12 1 114 -1 x:00
                        --request 11 1 114 -1 x:00
                        --save requests
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()

# Each request's line, and the replies right after it: 27 and 184 to the
# asking player's client, 169 to the receiver's (client 13 is player 12's).
string(CONCAT expected
  "request 26 from 10 to 10: carried out\n"
  "reply to client 11 for 10: 1b 0c 00 00 00 00 00 00 00\n"
  "request 26 from 11 to 10: refused\n"
  "request 183 from 10 to 10: carried out\n"
  "reply to client 11 for 10: b8 0b 00 00 00 00 00 00 00\n"
  "request 183 from 12 to 10: refused\n"
  "request 169 from 10 to 10: carried out\n"
  "reply to client 13 for 12: a9\n"
  "request 169 from 11 to 10: refused\n"
  "request 109 from 10 to 10: carried out\n"
  "request 109 from 11 to 10: refused\n"
  "request 38 from 10 to 1: refused\n"
  "request 38 from 11 to 1: carried out\n"
  "request 114 from 12 to 1: refused\n"
  "request 114 from 11 to 1: carried out\n")
string(FIND "${output}" "${expected}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "requests and replies not as expected:\n${expected}\nin:\n${output}")
endif()

# What took effect is what the save holds: the status and offer of player
# 10, the food moved, the camera; nothing of the refused requests (the
# default status stays between 10 and 11, no offer to 12).
file(READ "${WORK}/saved/Save_Games/requests.sav" saved)
foreach(line
    "DIPLOMATIC_STATUS_BETWEEN 10 12 \"Allied\""
    "DIPLOMATIC_STATUS_BETWEEN 10 11 \"Enemy\""
    "DIPLOMATIC_OFFER 10 11 \"Allied\""
    "ITEM \"food\" 10"
    "ITEM \"food\" 21"
    "START_CAMERA_POS 40. 12. -8."
    "START_CAMERA_ORIENTATION 0.5 1.5")
  string(FIND "${saved}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no \"${line}\" in the save:\n${saved}")
  endif()
endforeach()
string(FIND "${saved}" "DIPLOMATIC_OFFER 10 12" found)
if(NOT found EQUAL -1)
  message(FATAL_ERROR "a refused offer was saved:\n${saved}")
endif()
