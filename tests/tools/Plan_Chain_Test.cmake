# Chains of plans embedding one another, read by "qvtool gameset": sixteen
# links load, even with each plan embedding the next twice; a longer chain
# fails the load naming the plan whose line closed it, also one of 20000
# links in either order, without exhausting the stack or the memory.
#   cmake -DQVTOOL=... -DPACK=... -DWORK=... -P Plan_Chain_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY "${WORK}/saved/Quellvane Game Set")
file(COPY ${PACK} DESTINATION ${WORK})

# links, embeddings of the next per plan, bottom first, the plan named by the failure (or "loads")
foreach(case "16;2;0;loads" "17;1;0;Link 16" "17;1;1;Link 0" "24;2;0;Link 16" "20000;1;0;Link 16"
             "20000;1;1;Link 19983")
  list(GET case 0 links)
  list(GET case 1 embeds)
  list(GET case 2 bottom_first)
  list(GET case 3 failing)
  # Written a plan at a time: a string or list of 20000 plans grown in
  # place would be copied whole at each step.
  set(chain "${WORK}/saved/Quellvane Game Set/Chain.gsf")
  file(WRITE "${chain}" "VERSION 3.1\nNAME \"Chain\"\n")
  foreach(j RANGE ${links})
    set(i ${j})
    if(bottom_first)
      math(EXPR i "${links} - ${j}")
    endif()
    math(EXPR next "${i} + 1")
    set(plan "PLAN \"Link ${i}\"\n")
    if(i LESS links)
      foreach(e RANGE 1 ${embeds})
        string(APPEND plan "\tEMBEDDED_PLAN \"Link ${next}\"\n")
      endforeach()
    endif()
    file(APPEND "${chain}" "${plan}\tWAIT_FOR CONSTANT 1\nEND_PLAN\n")
  endforeach()
  execute_process(COMMAND ${QVTOOL} gameset --data ${WORK} "Quellvane Game Set\\Chain.gsf" TIMEOUT 120
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(failing STREQUAL "loads")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${case}: status ${status}: ${errors}")
    endif()
  elseif(NOT status EQUAL 1 OR NOT errors MATCHES "the definition of \"${failing}\" is invalid")
    message(FATAL_ERROR "${case}: status ${status}, expected a failure naming \"${failing}\": ${errors}")
  endif()
endforeach()
