# Lists with "qvtool gameset" a game set one of whose markers names a model
# that is not there: the listing still shows every blueprint, the model is
# named on the error output and the status is 1.
#   cmake -DQVTOOL=... -DSTAGE=... -DWORK=... -P Gameset_Missing_Model_Test.cmake

file(REMOVE_RECURSE ${WORK})
set(root "${WORK}/data.pmp/Quellvane Game Set")
file(MAKE_DIRECTORY ${root})
# Every game set needs the fallback model, which the demo data's build makes.
file(COPY "${STAGE}/Quellvane Game Set/Last Resort" DESTINATION ${root})
file(WRITE "${root}/Missing_Model.gsf" [=[
VERSION 3.1
NAME "Missing Model"

MARKER "Lost Flag"
	REPRESENT_AS "Nowhere\Idle.Anim3"
END_MARKER

MARKER "Plain Post"
END_MARKER
]=])

execute_process(COMMAND ${QVTOOL} gameset --data ${WORK} "Quellvane Game Set\\Missing_Model.gsf"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "model not loaded: \"[^\n]*Nowhere[^\n]*Idle.Anim3\"")
  message(FATAL_ERROR "status ${status}, errors:\n${errors}")
endif()
foreach(expected "game set \"Quellvane Game Set\\Missing_Model.gsf\"" "\"Lost Flag\"" "\"Plain Post\"" "models loaded: ")
  string(FIND "${output}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the listing lacks ${expected}:\n${output}")
  endif()
endforeach()
