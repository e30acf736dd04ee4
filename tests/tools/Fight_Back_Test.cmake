# Plays the fight-back level over the demo data: two idle Spearmen of the
# human player, one struck by a rival Spearman and one shot at by a rival
# Archer, each turn on their attacker though nobody ordered them to. No
# foe comes into sight there: only the blows set them going. The demo data
# is copied so that the saves stay out of the build's data folder; the
# level goes where saved games are found.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DFIXTURE=.../fight_back.lvl -DWORK=... -P Fight_Back_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
file(COPY_FILE ${FIXTURE} "${WORK}/saved/Save_Games/Fight Back.lvl")

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Fight Back.lvl" --play 60 --events --save F
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/F.sav saved)

# Struck, each human Spearman is told who struck it and takes up an attack
# on its attacker: the Spearman 140 beside 120, the Archer 141 ten units
# from 121.
foreach(pair "120;140" "121;141")
  list(GET pair 0 struck)
  list(GET pair 1 attacker)
  if(NOT output MATCHES "\nevent [0-9.]+ ${struck} \"Non Specific Attack\"\n")
    message(FATAL_ERROR "${struck} was not told of the blow:\n${output}")
  endif()
  if(NOT output MATCHES "\ntask ${struck} \"Attack\" Object Reference active\n")
    message(FATAL_ERROR "${struck} did not turn on its attacker:\n${output}")
  endif()
endforeach()
# The Spearman 120 fights the Spearman 140 to the death of one of them, and
# the one of 121 walks to the Archer and strikes it.
if(NOT output MATCHES "\nevent [0-9.]+ 141 \"Non Specific Attack\"\n")
  message(FATAL_ERROR "the Archer was never struck back:\n${output}")
endif()
set(fallen 0)
foreach(fighter 120 140)
  if(output MATCHES "\nevent [0-9.]+ ${fighter} \"Die\"\n")
    math(EXPR fallen "${fallen} + 1")
  endif()
endforeach()
if(NOT fallen EQUAL 1)
  message(FATAL_ERROR "${fallen} of the Spearmen 120 and 140 fell:\n${output}")
endif()
