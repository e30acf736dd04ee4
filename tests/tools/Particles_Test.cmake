# Runs "qvtool particles" headless on one of the demo's systems:
#   cmake -DQVTOOL=... -DWORK=... -DSYSTEM=Smoke -DSTEADY=50 -DMAX_AGE=4 -DCAPACITY=120 -P Particles_Test.cmake
# A run that never stops fills up to about STEADY particles (its emissions
# a second times MAX_AGE), never more than CAPACITY, and its last frame shows them on the background; a run
# stopped at 1 s is empty MAX_AGE later. With Smoke, a missing system and a
# refused one also exit 1 naming them.

include(${CMAKE_CURRENT_LIST_DIR}/Png_Pixel.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The counts printed, one "t <seconds> particles <count>" line a frame, as
# two lists.
function(read_frames output out_times out_counts)
  string(REGEX MATCHALL "t [0-9.]+ particles [0-9]+\n" lines "${output}")
  set(times "")
  set(counts "")
  foreach(line ${lines})
    string(REGEX MATCH "t ([0-9.]+) particles ([0-9]+)" found "${line}")
    list(APPEND times ${CMAKE_MATCH_1})
    list(APPEND counts ${CMAKE_MATCH_2})
  endforeach()
  set(${out_times} ${times} PARENT_SCOPE)
  set(${out_counts} ${counts} PARENT_SCOPE)
endfunction()

# Milliseconds of a printed time.
function(to_ms seconds out)
  string(REPLACE "." "" digits "${seconds}")
  math(EXPR ms "${digits}")
  set(${out} ${ms} PARENT_SCOPE)
endfunction()

set(path "Quellvane Game Set\\Particle_Systems\\${SYSTEM}.PSystem")
math(EXPR filled_ms "${MAX_AGE} * 1000 + 1000")
math(EXPR filled_seconds "${filled_ms} / 1000")

# Filling up, with a picture of the last frame.
execute_process(COMMAND ${QVTOOL} particles ${SYSTEM} --seconds ${filled_seconds} --size 320x240 --png filled.png
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "particles ${SYSTEM}: status ${status}: ${output}${errors}")
endif()
string(REPLACE "\\" "\\\\" path_pattern "${path}")
if(NOT output MATCHES "^system \"${path_pattern}\" store Sprites capacity ${CAPACITY} max-age ${MAX_AGE}\n")
  message(FATAL_ERROR "particles ${SYSTEM} printed: ${output}")
endif()
read_frames("${output}" times counts)
list(LENGTH counts frames)
math(EXPR expected_frames "${filled_ms} / 40")
if(NOT frames EQUAL expected_frames)
  message(FATAL_ERROR "particles ${SYSTEM}: ${frames} frames, not ${expected_frames}: ${output}")
endif()
list(GET counts -1 settled)
math(EXPR low "${STEADY} * 8 / 10")
math(EXPR high "${STEADY} * 12 / 10")
if(settled LESS low OR settled GREATER high)
  message(FATAL_ERROR "particles ${SYSTEM}: ${settled} particles at the end, not about ${STEADY}: ${output}")
endif()
foreach(count ${counts})
  if(count GREATER CAPACITY)
    message(FATAL_ERROR "particles ${SYSTEM}: ${count} particles in a store of ${CAPACITY}: ${output}")
  endif()
endforeach()

# The background is the colour of the picture's corner; the particles
# cover part of the middle rows.
png_size(${WORK}/filled.png width height)
png_pixel(${WORK}/filled.png 0 0 background)
set(covered 0)
foreach(eighth 3 4 5 6 7)
  math(EXPR y "${height} * ${eighth} / 8 - 20")
  count_row_pixels(${WORK}/filled.png ${y} 0 ${width} ${background} plain)
  math(EXPR covered "${covered} + ${width} - ${plain}")
endforeach()
if(covered LESS 10)
  message(FATAL_ERROR "particles ${SYSTEM}: only ${covered} pixels of five rows differ from the background")
endif()

# Stopped at 1 s: particles until then, none a maximum age later.
math(EXPR stopped_seconds "${MAX_AGE} + 2")
execute_process(COMMAND ${QVTOOL} particles ${SYSTEM} --seconds ${stopped_seconds} --stop-at 1
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "particles ${SYSTEM} --stop-at 1: status ${status}: ${output}${errors}")
endif()
read_frames("${output}" times counts)
math(EXPR empty_from "1000 + ${MAX_AGE} * 1000")
list(LENGTH times frames)
math(EXPR last "${frames} - 1")
foreach(i RANGE ${last})
  list(GET times ${i} time)
  list(GET counts ${i} count)
  to_ms(${time} ms)
  if(ms EQUAL 1000 AND count EQUAL 0)
    message(FATAL_ERROR "particles ${SYSTEM} --stop-at 1: no particles at the stop: ${output}")
  endif()
  if(NOT ms LESS empty_from AND NOT count EQUAL 0)
    message(FATAL_ERROR "particles ${SYSTEM} --stop-at 1: ${count} particles at ${time} s: ${output}")
  endif()
endforeach()

# A name that is not in the folder.
if(NOT SYSTEM STREQUAL "Smoke")
  return()
endif()
execute_process(COMMAND ${QVTOOL} particles Nowhere --seconds 1 WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "Particle_Systems\\\\Nowhere\\.PSystem")
  message(FATAL_ERROR "a missing system gave status ${status}: ${output}${errors}")
endif()

# A file of the data that the reader refuses: an error naming it.
file(WRITE ${WORK}/refused/data.pmp/Refused.PSystem "Particles
{
	Max_Particles 100001
	Max_Age_Range 1 2
	Sprites \"Quellvane Game Set\\Particle_Systems\\Textures\\Puff.tga\"
}
Generation_Decision
{
	Interval 0.04
}
")
execute_process(COMMAND ${QVTOOL} particles --data ${WORK}/refused Refused.PSystem --seconds 1
                WORKING_DIRECTORY ${WORK}/refused RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "Refused\\.PSystem" OR NOT errors MATCHES "100001")
  message(FATAL_ERROR "a refused system gave status ${status}: ${output}${errors}")
endif()

# A system of meshes takes its mesh through the model caches the game gives
# it; the dust mesh hangs the Dust system from its point, which is read too.
set(mesh_data "${WORK}/mesh/data.pmp")
foreach(staged "Quellvane Game Set/Effects/Dust/Default.Mesh3" "Quellvane Game Set/Particle_Systems/Dust.PSystem"
               "Quellvane Game Set/Particle_Systems/Textures/Puff.tga")
  get_filename_component(folder "${mesh_data}/${staged}" DIRECTORY)
  file(COPY "${STAGE}/${staged}" DESTINATION "${folder}")
endforeach()
file(WRITE ${mesh_data}/Meshes.PSystem "Particles
{
	Max_Particles 20
	Max_Age_Range 1 2
	Colour_Fn
	{
		Static
		{
			Colour 255 255 255 255
		}
	}
	Mesh \"Quellvane Game Set\\Effects\\Dust\\Default.Mesh3\"
	Rotations_Per_Second 0 0
	Gradient
	{
		Time 0
		Scale 1
	}
}
Generation_Decision
{
	Detail_Level 2
	Interval 0.1
}
State_Generation
{
	Position
	{
		XZ_Circle 0
	}
	Velocity
	{
		Magnitude_Range 0 0
		Direction
		{
			World_Relative
			Any
		}
	}
}
")
execute_process(COMMAND ${QVTOOL} particles --data ${WORK}/mesh Meshes.PSystem --seconds 1
                WORKING_DIRECTORY ${WORK}/mesh RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output MATCHES "^system \"Meshes\\.PSystem\" store Mesh capacity 20 ")
  message(FATAL_ERROR "a system of meshes gave status ${status}: ${output}${errors}")
endif()
