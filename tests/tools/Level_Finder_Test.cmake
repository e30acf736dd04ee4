# Loads the fixture level, with finder definitions added to its game set, and
# asks "qvtool level --on ID --finder NAME" what each finder finds.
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
]=])

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Fixture.lvl"
                        --on 10 --finder Self --finder Player --finder Level --finder Workers
                        --finder "Disabled Workers" --finder "Players Twice" --on 20 --finder "Guarded By"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
foreach(line "Self: 10" "Player: 2" "Level: 1" "Workers:\n" "Disabled Workers: 11\n" "Players Twice: 2 2\n"
             "Guarded By: 10\n")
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
