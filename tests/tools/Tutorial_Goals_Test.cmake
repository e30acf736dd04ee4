# Plays the demo's tutorial levels with their goals nearly met, as the
# player would meet them, and reads the game's events: each goal met is
# counted on the human player (11), and the last one ends the level (1) as
# won. Basic Economy: the Farm a blow from raised, a Peasant bringing a
# hundred wood, the Manor training two Peasants. Basic Military: the
# Barracks training three Spearmen, two Spearmen ordered onto the two
# Wolves, each a blow from its end. A goal only the level's own work, only
# one Wolf's death or only two soldiers trained would meet stays open, and
# the level goes on; a fourth soldier meets its goal no second time. The
# levels are written into a copy of the demo data's saved area.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DSTAGE=.../data-staging -DWORK=... -P Tutorial_Goals_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)

function(orders output_variable order unit count)
  set(text "\nORDER_CONFIGURATION\nUNIQUE_ORDER_ID ${count}")
  math(EXPR last "${count} - 1")
  foreach(id RANGE ${last})
    string(APPEND text "\nORDER \"${order}\"\nPROCESS_STATE 0\nORDER_ID ${id}\nTASK \"Train\"\n"
                       "SPAWN_BLUEPRINT CHARACTER \"${unit}\"\nPROCESS_STATE 0\nTASK_ID 0\nEND_TASK\n"
                       "CURRENT_TASK 0\nEND_ORDER")
  endforeach()
  set(${output_variable} "${text}\nEND_ORDER_CONFIGURATION" PARENT_SCOPE)
endfunction()

# A Spearman of the player at (X, 90) attacking the unit TARGET.
function(spearman output_variable id x target)
  string(CONCAT text
         "CHARACTER ${id} \"Spearman\"\nPOSITION ${x} 10 90\nORIENTATION 0 0 0\nAPPEARANCE \"Default\" \"Default\"\n"
         "ORDER_CONFIGURATION\nUNIQUE_ORDER_ID 1\nORDER \"Attack\"\nPROCESS_STATE 0\nORDER_ID 0\nTASK \"Attack\"\n"
         "TARGET ${target}\nPROXIMITY 2\nPROCESS_STATE 0\nTASK_ID 0\nEND_TASK\nCURRENT_TASK 0\nEND_ORDER\n"
         "END_ORDER_CONFIGURATION\nEND_CHARACTER ${id}\n")
  set(${output_variable} "${text}" PARENT_SCOPE)
endfunction()

# The building's block gets the orders after its APPEARANCE line.
function(add_orders level_variable building orders)
  string(REGEX REPLACE "(BUILDING [0-9]+ \"${building}\"\n[^\n]*\n[^\n]*\n[^\n]*APPEARANCE[^\n]*)" "\\1${orders}"
                       level "${${level_variable}}")
  set(${level_variable} "${level}" PARENT_SCOPE)
endfunction()

file(READ "${STAGE}/Save_Games/Basic Economy.lvl" economy)
set(mark "ITEM \"Set By The Level\" 1")
string(REPLACE "${mark}" "" economy "${economy}")
string(REPLACE "BUILDING 130 \"Farm Foundation\"" "BUILDING 130 \"Farm Foundation\"\nITEM \"Hit Points\" 80"
       economy "${economy}")
string(REPLACE "CHARACTER 104 \"Peasant\"" "CHARACTER 104 \"Peasant\"\nITEM \"Carried Wood\" 100" economy "${economy}")
orders(training "Spawn Peasant" "Peasant" 2)
add_orders(economy "Manor" "${training}")
file(WRITE ${WORK}/saved/Save_Games/Economy.lvl "${economy}")
# The hundred wood is the level's Peasant's.
string(REPLACE "CHARACTER 104 \"Peasant\"" "CHARACTER 104 \"Peasant\"\n${mark}" economy "${economy}")
file(WRITE ${WORK}/saved/Save_Games/Economy_Level_Wood.lvl "${economy}")

file(READ "${STAGE}/Save_Games/Basic Military.lvl" level)
# Two soldiers trained are one short of the goal; the fourth meets it no
# second time. No Wolf is near enough to be seen from the Barracks.
foreach(count 2 4)
  orders(training "Spawn Spearman" "Spearman" ${count})
  set(military "${level}")
  add_orders(military "Barracks" "${training}")
  file(WRITE ${WORK}/saved/Save_Games/Military_Trains_${count}.lvl "${military}")
endforeach()
orders(training "Spawn Spearman" "Spearman" 3)
set(military "${level}")
add_orders(military "Barracks" "${training}")
string(REGEX REPLACE "(CHARACTER 14[01] \"Wolf\")" "\\1\nITEM \"Hit Points\" 1" military "${military}")
spearman(first 150 72 140)
spearman(second 151 78 141)
string(REPLACE "    END_PLAYER 11" "${first}${second}    END_PLAYER 11" both "${military}")
file(WRITE ${WORK}/saved/Save_Games/Military.lvl "${both}")
# Only the first Wolf is attacked; the second one stands far out of the
# sight of its slayer, which would otherwise turn on it next.
string(REGEX REPLACE "(CHARACTER 141 \"Wolf\"\n[^\n]*\n *POSITION) [^\n]*" "\\1 200 10 60" one "${military}")
string(REPLACE "    END_PLAYER 11" "${first}    END_PLAYER 11" one "${one}")
file(WRITE ${WORK}/saved/Save_Games/Military_One_Wolf.lvl "${one}")

# level;ticks;goals met;whether the level ends
foreach(case "Economy;150;3;1" "Economy_Level_Wood;150;2;0" "Military;150;2;1" "Military_One_Wolf;150;1;0"
        "Military_Trains_2;150;0;0" "Military_Trains_4;150;1;0")
  list(GET case 0 level)
  list(GET case 1 ticks)
  list(GET case 2 goals)
  list(GET case 3 ends)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\${level}.lvl" --play ${ticks} --events
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${level}: status ${status}: ${output}${errors}")
  endif()
  string(REGEX MATCHALL "\nevent [0-9.]+ 11 \"Tutorial Goal Met\"\n" met "${output}")
  list(LENGTH met met_count)
  if(NOT met_count EQUAL goals)
    message(FATAL_ERROR "${level}: ${met_count} goals met, not ${goals}:\n${output}")
  endif()
  string(CONCAT end_pattern "\nevent [0-9.]+ 11 \"Tutorial Goal Met\"\nevent [0-9.]+ 1 \"Tutorial Goals Met\"\n"
                "event [0-9.]+ 1 \"On Termination\"\n(.*\n)?level ended after [0-9]+ ticks\n")
  if(ends AND NOT output MATCHES "${end_pattern}")
    message(FATAL_ERROR "${level}: its last goal met did not end the level:\n${output}")
  endif()
  if(NOT ends AND output MATCHES "(Tutorial Goals Met|level ended)")
    message(FATAL_ERROR "${level}: the level ended with a goal open:\n${output}")
  endif()
endforeach()
