# Plays the look-about level over the demo data: six soldiers of the human
# player come to a stop, each with a foe straight ahead, and nobody orders
# them on. A Spearman turns on a Wolf 24.9 units away, within the 25 it
# sees, and not on one 25.1 away; an Archer shoots at one 29.9 away, within
# its 30, and not at one 30.1 away. Neither turns on a foe that is no Wolf
# 10 units away: an idle army does not go after every foe at each stop.
# The demo data is copied so that the saves stay out of the build's data
# folder; the level goes where saved games are found.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DFIXTURE=.../look_about.lvl -DWORK=... -P Look_About_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
file(COPY_FILE ${FIXTURE} "${WORK}/saved/Save_Games/Look About.lvl")

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Look About.lvl" --play 30 --events
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()

# soldier;its attack;whether it takes it up
foreach(case "120;Attack;1" "121;Attack;0" "122;Shoot Arrows;1" "123;Shoot Arrows;0" "124;Attack;0"
             "125;Shoot Arrows;0")
  list(GET case 0 soldier)
  list(GET case 1 attack)
  list(GET case 2 engages)
  if(NOT output MATCHES "\nevent [0-9.]+ ${soldier} \"On Idle\"\n")
    message(FATAL_ERROR "${soldier} never came to a stop:\n${output}")
  endif()
  if(output MATCHES "\ntask ${soldier} \"${attack}\" Object Reference active\n")
    set(engaged 1)
  else()
    set(engaged 0)
  endif()
  if(NOT engaged EQUAL engages)
    message(FATAL_ERROR "${soldier}: \"${attack}\" taken up ${engaged}, expected ${engages}:\n${output}")
  endif()
endforeach()
