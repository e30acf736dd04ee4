# Plays the demo's "Advanced Military" level with the computer player's
# doings listed: over ten game minutes (3000 ticks of 0.2 s) its Peasants
# get gathering orders in the first two, it founds a building, trains a unit
# and its units attack. Saved at tick 1500, the computer player's block holds
# its controller, master plan, settlement controller and work orders, and
# the human player's block none; that save played on keeps ordering and
# attacking and saves the block again; loaded and saved at once, the block
# keeps its shape. The demo data is copied so that the saves stay out of the
# build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Advanced_Military_AI_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
set(saves ${WORK}/saved/Save_Games)
# The level's computer player and human player.
set(rival 12)
set(human 11)

function(play output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# The game time of the first listed line of the rival's that matches what
# follows the player's id; fails naming the line when there is none.
function(first_time listing pattern output_variable)
  if(NOT listing MATCHES "\nai ([0-9.]+) ${rival} ${pattern}")
    message(FATAL_ERROR "no line \"ai <time> ${rival} ${pattern}\" in:\n${listing}")
  endif()
  set(${output_variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Fails unless one of the soldiers the rival trained attacks by the given
# game second: its Peasants' errands may take them to an enemy's object too.
function(expect_soldier_attack listing seconds)
  string(REGEX MATCHALL "\nai [0-9.]+ ${rival} trained [0-9]+ \"(Spearman|Archer)\"" trained "${listing}")
  foreach(line ${trained})
    string(REGEX REPLACE ".* trained ([0-9]+) .*" "\\1" soldier "${line}")
    if(listing MATCHES "\nai ([0-9.]+) ${rival} attack ${soldier} [0-9]+ \"")
      if(NOT CMAKE_MATCH_1 GREATER seconds)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "no soldier the rival trained attacked by ${seconds} s:\n${listing}")
endfunction()

function(expect_by listing pattern seconds)
  first_time("${listing}" "${pattern}" time)
  if(time GREATER seconds)
    message(FATAL_ERROR "the first \"${pattern}\" came at ${time} s, after ${seconds} s:\n${listing}")
  endif()
endfunction()

# The lines of a player's block in a save, from its PLAYER line to its
# END_PLAYER line.
function(player_block file player output_variable)
  file(READ ${file} saved)
  string(FIND "${saved}" "PLAYER ${player} \"" begin)
  string(FIND "${saved}" "END_PLAYER ${player}" end)
  if(begin EQUAL -1 OR end LESS begin)
    message(FATAL_ERROR "${file} has no block of player ${player}:\n${saved}")
  endif()
  math(EXPR length "${end} - ${begin}")
  string(SUBSTRING "${saved}" ${begin} ${length} block)
  set(${output_variable} "${block}" PARENT_SCOPE)
endfunction()

function(expect_controller_block file)
  player_block(${file} ${rival} block)
  foreach(word AI_CONTROLLER MASTER_PLAN SETTLEMENT_CONTROLLER ACTIVE_WORK_ORDER END_AI_CONTROLLER)
    if(NOT block MATCHES "\n *${word} ")
      message(FATAL_ERROR "the computer player's block in ${file} has no ${word}:\n${block}")
    endif()
  endforeach()
endfunction()

# The computer player's block as its words alone, numbers left out: a
# loaded work order takes a fresh time slot.
function(controller_shape file output_variable)
  player_block(${file} ${rival} block)
  string(FIND "${block}" "AI_CONTROLLER" begin)
  string(FIND "${block}" "END_AI_CONTROLLER" end)
  math(EXPR length "${end} - ${begin}")
  string(SUBSTRING "${block}" ${begin} ${length} controller)
  string(REGEX REPLACE "-?[0-9]+(\\.[0-9]+)?(e[-+][0-9]+)?" "N" shape "${controller}")
  set(${output_variable} "${shape}" PARENT_SCOPE)
endfunction()

play(whole "Save_Games\\Advanced Military.lvl" --play 3000 --ai)
expect_by("${whole}" "order [0-9]+ \"Gather\" [1-9]" 120)
first_time("${whole}" "founded [0-9]+ \"" founded)
# Its own Peasants raise what it founded, not the player object.
if(NOT whole MATCHES "\nai [0-9.]+ ${rival} founded ([0-9]+) \"")
  message(FATAL_ERROR "no founding listed:\n${whole}")
endif()
first_time("${whole}" "order [0-9]+ \"Build\" ${CMAKE_MATCH_1}\n" built)
first_time("${whole}" "trained [0-9]+ \"" trained)
expect_soldier_attack("${whole}" 600)
if(NOT whole MATCHES "\nai ${rival} totals orders [1-9][0-9]* founded [1-9][0-9]* trained [1-9][0-9]* attacks [1-9]")
  message(FATAL_ERROR "the totals do not count every kind of doing:\n${whole}")
endif()

play(first "Save_Games\\Advanced Military.lvl" --play 1500 --ai --save Mid)
expect_controller_block(${saves}/Mid.sav)
player_block(${saves}/Mid.sav ${human} human_block)
if(human_block MATCHES "AI_CONTROLLER|SETTLEMENT_CONTROLLER|ACTIVE_WORK_ORDER")
  message(FATAL_ERROR "the human player's block holds a computer player:\n${human_block}")
endif()

play(second "Save_Games\\Mid.sav" --play 1500 --ai --save Late)
first_time("${second}" "order [0-9]+ \"" ordered)
expect_soldier_attack("${second}" 600)
expect_controller_block(${saves}/Late.sav)

play(again "Save_Games\\Mid.sav" --play 0 --save Again)
expect_controller_block(${saves}/Again.sav)
controller_shape(${saves}/Mid.sav mid_shape)
controller_shape(${saves}/Again.sav again_shape)
if(NOT again_shape STREQUAL mid_shape)
  message(FATAL_ERROR "the computer player's block changed shape on a load and save:\n${mid_shape}\nbecame\n${again_shape}")
endif()
