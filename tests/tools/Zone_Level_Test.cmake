# Plays a level with a terrain zone of 120 tiles and a body in its corpse
# list. Of the two characters standing in the zone, the one the file lists
# as a member enters without events and the other enters with them; the body
# lies its 50 s and is removed. The zone saves its tiles in lines of 50, 50
# and 20 and both members, and the corpse list, saved before the body goes,
# survives loading and saving again. The run goes past the thousandth tick.
#   cmake -DQVTOOL=... -DDATA=... -DFIXTURE=... -P Zone_Level_Test.cmake

set(saves ${DATA}/saved/Save_Games)
file(REMOVE ${saves}/ZoneA.sav ${saves}/ZoneB.sav ${saves}/ZoneC.sav)
file(COPY_FILE ${FIXTURE} ${saves}/zone.lvl)

function(play output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${DATA} ${ARGN} TIMEOUT 240
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

play(traced "Save_Games\\zone.lvl" --play 1100 --events --save ZoneA)
string(REGEX MATCHALL "event [0-9.]+ [0-9]+ \"On (Enter Zone|Object Enters|Exit Zone|Object Exits)\"" zone_events
       "${traced}")
string(REGEX REPLACE "event [0-9.]+ " "" zone_events "${zone_events}")
if(NOT zone_events STREQUAL "102 \"On Enter Zone\";5 \"On Object Enters\"")
  message(FATAL_ERROR "the zone's events were: ${zone_events}\n${traced}")
endif()
if(NOT traced MATCHES "\nremoved (5[0-9]\\.[0-9]+) 103\n")
  message(FATAL_ERROR "the body was not removed after its 50 s:\n${traced}")
endif()
if(CMAKE_MATCH_1 LESS_EQUAL 50 OR CMAKE_MATCH_1 GREATER 50.4)
  message(FATAL_ERROR "the body was removed at ${CMAKE_MATCH_1} s")
endif()

file(READ ${saves}/ZoneA.sav saved)
if(NOT saved MATCHES "\nUPDATE_ID 1100 \n")
  message(FATAL_ERROR "ZoneA.sav does not hold 1100 ticks")
endif()
string(REGEX MATCHALL "\n +TILES [0-9]+" tile_lines "${saved}")
string(REGEX REPLACE "\n +TILES " "" tile_lines "${tile_lines}")
if(NOT tile_lines STREQUAL "50;50;20" OR NOT saved MATCHES "\n +OBJECTS_IN_ZONE 2 101 102 \n"
   OR saved MATCHES "CORPSE_LIST")
  message(FATAL_ERROR "ZoneA.sav holds the zone as ${tile_lines}:\n${saved}")
endif()
string(REGEX MATCHALL "\n +TILES [^\n]*" written_tiles "${saved}")
file(READ ${FIXTURE} fixture)
string(REGEX MATCHALL "\n +TILES [0-9]+ [^\n]*" fixture_tiles "${fixture}")
string(REGEX REPLACE "\n +TILES [0-9]+ ?" " " written_tiles "${written_tiles}")
string(REGEX REPLACE "\n +TILES [0-9]+ ?" " " fixture_tiles "${fixture_tiles}")
string(REPLACE ";" "" written_tiles "${written_tiles}")
string(REPLACE ";" "" fixture_tiles "${fixture_tiles}")
string(REGEX REPLACE " +" " " written_tiles "${written_tiles}")
string(REGEX REPLACE " +" " " fixture_tiles "${fixture_tiles}")
string(STRIP "${written_tiles}" written_tiles)
string(STRIP "${fixture_tiles}" fixture_tiles)
if(NOT written_tiles STREQUAL fixture_tiles)
  message(FATAL_ERROR "the tiles changed order:\n${fixture_tiles}\n${written_tiles}")
endif()

# Saved before the body goes, loaded and saved again: the entry stays.
play(ignored "Save_Games\\zone.lvl" --play 10 --save ZoneB)
play(ignored "Save_Games\\ZoneB.sav" --play 1 --save ZoneC)
foreach(name ZoneB ZoneC)
  file(READ ${saves}/${name}.sav text)
  if(NOT text MATCHES "\n +CORPSE_LIST 1 0 103 \n")
    message(FATAL_ERROR "${name}.sav lost the body:\n${text}")
  endif()
endforeach()

# Read, not played: the listing names the zone, its members and the body,
# for the level and again for its save read back.
file(REMOVE ${saves}/ZoneR.sav)
play(listing "Save_Games\\zone.lvl" --save ZoneR)
set(kinds "2 LANDSCAPE [^\n]*\n.*5 TERRAIN_ZONE \"Ford\"[^\n]*\n  tiles 120 members: 101\ncorpse 103 died 0\n")
if(NOT listing MATCHES "^1 LEVEL [^\n]*\n${kinds}saved Save_Games.ZoneR.sav\n1 LEVEL [^\n]*\n${kinds}$")
  message(FATAL_ERROR "the listing before and after the save:\n${listing}")
endif()
