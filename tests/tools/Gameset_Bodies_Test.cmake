# Loads the fixture game set of orders and tasks with "qvtool gameset" and
# checks that each order's and task's body is printed under its line.
#   cmake -DQVTOOL=... -DFIXTURE=... -DSTAGE=... -DWORK=... -P Gameset_Bodies_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
# Every game set needs the fallback model, which the demo data's build makes.
file(COPY "${STAGE}/Quellvane Game Set/Last Resort" DESTINATION "${WORK}/data.pmp/Quellvane Game Set")

execute_process(COMMAND ${QVTOOL} gameset --data ${WORK} "Quellvane Game Set\\Order_Blocks.gsf"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()

set(expected_bodies
"ORDER \"Patrol\"
      class MOVE category \"War\" flags CYCLE_ORDER CANNOT_INTERRUPT_ORDER OVERRIDE_NON_INTERRUPTIBLE_ORDERS OFFERED_BY_BUILDINGS
      task \"Walk\"
      task \"Hold\"
      task \"Walk\"
      pre-condition \"Holds\"
      impossible \"Always\"
      wait \"Always\"
      warning \"Never\"
      warning \"Also Never\"
      sequence INITIALISATION 1
      sequence START 1
      sequence SUSPENSION 1
      sequence RESUMPTION 1
      sequence CANCELLATION 1
      sequence TERMINATION 2
"
"ORDER \"Train\"
      class SPAWN category \"War\" flags OFFERED_BY_BUILDINGS
"
"TASK \"Walk\"
      class MOVE category \"Walking\" flags TERMINATE_ENTIRE_ORDER_IF_NO_TARGET REJECT_TARGET_IF_IT_IS_TERMINATED USE_PREVIOUS_TASK_TARGET USES_ATTACHMENT_PATH IDENTIFY_TARGET_EACH_CYCLE REQUIRE_CLEAR_LINE_OF_SIGHT PATHFIND_TO_SHORE HAS_PATH_BLOCKED_SEQUENCE REEVALUATE_IF_MOVABLE_TARGET_BLOCKED
      target \"Self\"
      attachment paths ENTRY_EXIT from DELIVERY
      animation selected once to fit
      proximity CONSTANT 2
      filter \"Holds\"
      trigger \"Timer Trigger\" 1
      trigger \"Collision Trigger\" 0
      sequence INITIALISATION 1
"
"TASK \"Hold\"
      class OBJECT_REFERENCE category \"Unspecified\" flags -
      target \"Self\"
      attachment paths POINT_TO_POINT from POINT_TO_POINT
      animation - once to fraction
")
foreach(body IN LISTS expected_bodies)
  string(FIND "${output}" "${body}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the output:\n${body}\noutput:\n${output}")
  endif()
endforeach()
