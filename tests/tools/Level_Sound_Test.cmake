# The client of "qvtool level --play N --client" is heard on the game's own
# sound manager: Basic Economy plays "Peace" for its human player at the
# start, so the track's start line is printed and its music fills the WAV
# file; --wav without the client, or a WAV file that cannot be written, is
# refused.
#   cmake -DQVTOOL=... -DDATA=... -DWORK=... -P Level_Sound_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(level "Save_Games\\Basic Economy.lvl")

execute_process(COMMAND ${QVTOOL} level --data ${DATA} ${level} --play 10 --client --wav ${WORK}/heard.wav
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
if(NOT output MATCHES "\nstart 0\\.[0-9][0-9] music \"Quellvane Game Set\\\\Sounds\\\\Music\\\\peace_1\\.mp2\"\n")
  message(FATAL_ERROR "the level's music was not heard:\n${output}")
endif()
# The mix holds more than silence: some 16-bit sample is far from 0.
file(READ ${WORK}/heard.wav bytes OFFSET 44 LIMIT 200000 HEX)
if(NOT bytes MATCHES "([0-9a-f][0-9a-f][1-6][0-9a-f]|[0-9a-f][0-9a-f][9a-e][0-9a-f])")
  message(FATAL_ERROR "the WAV file is silent")
endif()

execute_process(COMMAND ${QVTOOL} level --data ${DATA} ${level} --play 1 --wav ${WORK}/alone.wav
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 2 OR EXISTS ${WORK}/alone.wav)
  message(FATAL_ERROR "--wav without --client: status ${status}")
endif()
execute_process(COMMAND ${QVTOOL} level --data ${DATA} ${level} --play 1 --client --wav ${WORK}/no/such/folder.wav
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(status EQUAL 0)
  message(FATAL_ERROR "a WAV file that cannot be written passed: ${errors}")
endif()
