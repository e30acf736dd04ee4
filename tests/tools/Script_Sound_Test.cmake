# What a script makes the process's client play is heard on the game's own
# sound manager, through "qvtool script --player --messages --client": the
# sample's line and its start follow the message that asked for it, and it
# stops when the run ends.
#   cmake -DQVTOOL=... -DFIXTURE=... -DSOUNDS=... -DWORK=... -P Script_Sound_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
file(COPY ${SOUNDS}/python_mono8.wav DESTINATION "${WORK}/data.pmp/Quellvane Game Set/Sounds/Test")
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Script_Sounds.gsf" --player --messages
                        --client --object Singer --run Sing
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
set(name "Quellvane Game Set\\\\Sounds\\\\Test\\\\python_mono8\\.wav")
if(NOT output MATCHES "\nclient reads 10 [0-9]+\nsample \"${name}\" [0-9 ]+\nstart 0\\.00 0 \"${name}\"\n"
   OR NOT output MATCHES "\nstop [0-9.]+ 0 \"${name}\"\n")
  message(FATAL_ERROR "the Singer was not heard:\n${output}\n${errors}")
endif()
