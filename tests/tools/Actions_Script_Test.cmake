# Runs the fixture's order-control, creation, formation and placement scripts
# with "qvtool script": every action, the sequences of the orders and tasks
# they steer, the objects they make and where everything stands afterwards
# make one log, the expected one line for line. Definitions that give no
# order or name no controller fail the load with their reason.
#   cmake -DQVTOOL=... -DFIXTURE=... -DEXPECTED=... -DWORK=... -P Actions_Script_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
set(root "Quellvane Game Set\\Actions.gsf")
# Each run: its name, then its arguments, "@" between them; WALKER stands
# for a walker made as a character of its own.
set(runs
    "cancel the first of three@--object@Walker@--run@Queue Three@--run@Cancel First@--save"
    "resume every suspended@--object@Walker@--run@Suspend Two@--run@Resume"
    "end the order from its task@--object@Walker@--run@End From Task"
    "a task ends itself@WALKER@WALKER@WALKER@--run@Task Ends Itself@--seconds@1"
    "no task to end@--object@Walker@--run@No Task To End"
    "nothing to re-evaluate, no formation to attack with@--object@Walker@--run@One Then Two First@--run@Reevaluate@--run@Attack As Formation@--run@Terminate"
    "do first@--object@Walker@--run@One Then Two First@--save"
    "do last@--object@Walker@--run@One Then Two Last@--save"
    "do last, set up now@--object@Walker@--run@One Then Two Set Up@--save"
    "forget everything else@--object@Walker@--run@One Then Two Alone@--save"
    "create@WALKER@--player@--run@Create"
    "formations of seven and eight@WALKER@WALKER@WALKER@WALKER@WALKER@WALKER@WALKER@WALKER@--player@--run@Form Seven@--run@Form Eight"
    "place and face@WALKER@WALKER@WALKER@WALKER@--run@Place")
set(log "")
foreach(run IN LISTS runs)
  string(REPLACE "WALKER" "--world-object@Walker" run "${run}")
  string(REPLACE "@" ";" arguments "${run}")
  list(POP_FRONT arguments name)
  execute_process(COMMAND ${QVTOOL} script --data ${WORK} ${root} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: status ${status}: ${errors}")
  endif()
  string(APPEND log "run ${name}\n${output}")
endforeach()
file(READ ${EXPECTED} expected)
if(NOT log STREQUAL expected)
  message(FATAL_ERROR "log:\n${log}\nexpected:\n${expected}")
endif()

# Without a player nothing controls the rocks: the run says so, naming the
# creation and what it lacked, once, then what the run needs, and fails.
execute_process(COMMAND ${QVTOOL} script --data ${WORK} ${root} --world-object Walker --run Create
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX MATCHALL "Object creation \"Three Rocks\" made no object: its CONTROLLER finds none to take it\." told
       "${errors}")
list(LENGTH told told_count)
if(NOT status EQUAL 1 OR NOT told_count EQUAL 1 OR output MATCHES "\ncreated "
   OR NOT errors MATCHES "the run \"Create\" created no object: [^\n]*give --player\n")
  message(FATAL_ERROR "create without a player: status ${status}: ${output}${errors}")
endif()
# A run that makes nothing fails with a player too, without the advice;
# one that makes some of what it asks passes (the runs above).
file(READ "${FIXTURE}/Quellvane Game Set/Actions.gsf" fixture)
file(WRITE "${WORK}/data.pmp/Quellvane Game Set/Nowhere.gsf"
     "${fixture}\nACTION_SEQUENCE \"Nowhere\"\n\tACTION CREATE_OBJECT_VIA \"Rock Of Nowhere\" FINDER_PLAYER\nEND_ACTION_SEQUENCE\n")
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Nowhere.gsf" --world-object Walker --player
                        --run Nowhere
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "the run \"Nowhere\" created no object\n")
  message(FATAL_ERROR "a run that makes nothing with a player: status ${status}: ${output}${errors}")
endif()

# A definition that cannot do its work fails the load, naming itself.
foreach(case "ORDER_ASSIGNMENT@END_ORDER_ASSIGNMENT@gives no order"
             "OBJECT_CREATION@END_OBJECT_CREATION@is invalid: it names no CONTROLLER")
  string(REPLACE "@" ";" case "${case}")
  list(GET case 0 block)
  list(GET case 1 block_end)
  list(GET case 2 reason)
  file(WRITE "${WORK}/data.pmp/Quellvane Game Set/Broken.gsf"
       "VERSION 3.1\nPROP \"Rock\" \"Rock\\\\\"\nEND_PROP\n${block} \"Broken\"\n\tTYPE_TO_CREATE PROP \"Rock\"\n${block_end}\n")
  execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Broken.gsf"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(status EQUAL 0 OR NOT errors MATCHES "\"Broken\" ${reason}" OR NOT errors MATCHES "definition of \"Broken\" is invalid")
    message(FATAL_ERROR "${block}: status ${status}: ${output}${errors}")
  endif()
endforeach()

# One creation makes at most 1000 objects: each takes a network id for good.
foreach(case "1000@1000@0" "1001@1000@1")
  string(REPLACE "@" ";" case "${case}")
  list(GET case 0 asked)
  list(GET case 1 made)
  list(GET case 2 warned)
  # The fixture's own game set, with the one creation added.
  file(READ "${FIXTURE}/Quellvane Game Set/Actions.gsf" fixture)
  file(WRITE "${WORK}/data.pmp/Quellvane Game Set/Many.gsf"
       "${fixture}\nOBJECT_CREATION \"Many\"\n\tCONTROLLER FINDER_PLAYER\n"
       "\tTYPE_TO_CREATE PROP \"Rock\"\n\tNUMBER_TO_CREATE ${asked}\n"
       "\tCREATE_AT OFFSET_FROM FINDER_SELF CONSTANT 3 CONSTANT 0 CONSTANT 4\nEND_OBJECT_CREATION\n"
       "ACTION_SEQUENCE \"Create Many\"\n\tACTION CREATE_OBJECT_VIA \"Many\" FINDER_SELF\nEND_ACTION_SEQUENCE\n")
  execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Many.gsf" --world-object Walker
                          --player --run "Create Many"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(REGEX MATCHALL "created [0-9]+ \"Rock\"" created "${output}")
  list(LENGTH created count)
  string(FIND "${output}${errors}" "\"Many\" makes ${asked} objects at a time, cut to 1000" warning)
  if(NOT status EQUAL 0 OR NOT count EQUAL made OR (warned AND warning EQUAL -1) OR (NOT warned AND NOT warning EQUAL -1))
    message(FATAL_ERROR "NUMBER_TO_CREATE ${asked}: status ${status}, ${count} made: ${output}${errors}")
  endif()
endforeach()
