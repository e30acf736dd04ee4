# Loads the fixture level, with finder and equation definitions added to its
# game set, and asks "qvtool level --on ID --finder NAME --equation NAME" what
# each finder finds and what each equation comes to.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Level_Finder_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})
file(APPEND "${WORK}/data.pmp/Quellvane Game Set/Objects.gsf" [=[

OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Player"
	FINDER_PLAYER
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Level"
	FINDER_LEVEL
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Workers"
	FINDER_ASSOCIATES "Workers"
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Disabled Workers"
	FINDER_DISABLED_ASSOCIATES "Workers"
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Guarded By"
	FINDER_ASSOCIATORS "Guards"
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Players Twice"
	FINDER_CHAIN 2
		FINDER_UNION
			FINDER_SELF
			FINDER_SPECIFIC_ID 12
		FINDER_RESULTS "Player"
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Self And Player"
	FINDER_UNION
		FINDER_SELF
		FINDER_PLAYER
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Candidate"
	FINDER_CANDIDATE
END_OBJECT_FINDER_DEFINITION
EQUATION "Candidate's Gold"
	ENODE ITEM_VALUE "Gold" FINDER_CANDIDATE
END_EQUATION
OBJECT_FINDER_DEFINITION "Players With Gold"
	FINDER_PLAYERS "Candidate's Gold"
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Peasants Among"
	FINDER_SUBORDINATES BY_BLUEPRINT "Peasant" OF_CLASS CHARACTER
		FINDER_UNION 3
			FINDER_SELF
			FINDER_SPECIFIC_ID 12
			FINDER_DISABLED_ASSOCIATES "Workers"
END_OBJECT_FINDER_DEFINITION
EQUATION "Own Hit Points"
	ENODE ITEM_VALUE "Hit Points" FINDER_RESULTS "Self"
END_EQUATION
EQUATION "Barn Integrity"
	ENODE ITEM_VALUE "Structural Integrity" FINDER_SPECIFIC_ID 12
END_EQUATION
EQUATION "Gold With Player"
	ENODE TOTAL_ITEM_VALUE "Gold" FINDER_RESULTS "Self And Player"
END_EQUATION
]=])

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Fixture.lvl"
                        --on 10 --finder Self --finder Player --finder Level --finder Workers
                        --finder "Disabled Workers" --equation "Own Hit Points" --finder "Players Twice"
                        --equation "Barn Integrity" --equation "Gold With Player" --on 20 --finder "Guarded By"
                        --equation "Own Hit Points" --finder "Players With Gold" --on 10 --finder "Peasants Among"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
# Each line in the order asked; the Peasant's hit points are the level's 7,
# its gold the blueprint's 2.5 beside its player's 100, and the Rock bears no
# hit points. Of the players only the first has gold; of Peasant 10, Barn 12
# and the disabled Peasant 11 only the first is a live Peasant.
foreach(line "Self: 10\nPlayer: 2\nLevel: 1\nWorkers:\nDisabled Workers: 11\nOwn Hit Points: 7\nPlayers Twice: 2 2\n"
             "Barn Integrity: 60.5\nGold With Player: 102.5\nGuarded By: 10\nOwn Hit Points: 0\n"
             "Players With Gold: 2\nPeasants Among: 10\n")
  string(FIND "${output}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no line \"${line}\" in:\n${output}")
  endif()
endforeach()

# A finder the game set does not define fails the command.
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Fixture.lvl" --on 10 --finder Nobody
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "no finder \"Nobody\"")
  message(FATAL_ERROR "an undefined finder: status ${status}: ${errors}")
endif()

# So do an equation the game set does not define, a finder's name asked as an
# equation, and an object the level does not hold.
foreach(case "--on;10;--equation;Nothing@no equation \"Nothing\"" "--on;10;--equation;Self@no equation \"Self\""
             "--on;98;--equation;Own Hit Points@no object 98")
  string(REPLACE "@" ";" case "${case}")
  list(POP_BACK case expected)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Fixture.lvl" ${case}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(status EQUAL 0 OR NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "${case}: status ${status}: ${errors}")
  endif()
endforeach()
