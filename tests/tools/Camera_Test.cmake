# Runs "qvtool camera" on the demo data: the Meadowmere overview path passes
# its keys, runs straight on its first segment and bends on the inner ones,
# holds or wraps past its end; bad path files fail naming the file; the game
# camera flown over Meadowmere stays inside the map's margin, above the
# ground and below 200, and its picture shows the grass ahead.
#   cmake -DQVTOOL=... -DWORK=... -P Camera_Test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Png_Pixel.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(overview "Quellvane Game Set\\Camera_Paths\\Meadowmere Overview.CPth")

function(camera expected_status out)
  execute_process(COMMAND ${QVTOOL} camera ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "camera ${ARGN}: status ${status}, not ${expected_status}: ${output}${errors}")
  endif()
  set(${out} "${output}${errors}" PARENT_SCOPE)
endfunction()

function(expect_match text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no \"${pattern}\" in:\n${text}")
  endif()
endfunction()

# The path's keys at their own times.
camera(0 keys --path ${overview})
expect_match("${keys}" "^path keys 5 duration 16000\n" "header")
expect_match("${keys}" "\nat 0 40.000 70.000 30.000 heading [0-9.]+ pitch -0.5236\n" "first key")
expect_match("${keys}" "\nat 8000 240.000 55.000 140.000 heading 1.5708 pitch -0.6109\n" "middle key")
expect_match("${keys}" "\nat 16000 200.000 45.000 200.000 heading [0-9.]+ pitch -0.5236\n$" "last key")

# Halfway along the first segment the straight line; halfway along the
# second the spline through 40, 140, 240, 140 bends out to 202.5 where the
# straight line would be at 190.
camera(0 between --path ${overview} --t 6000,2000,20000)
expect_match("${between}" "\nat 2000 90.000 65.000 35.000 " "first segment")
expect_match("${between}" "\nat 6000 202.500 57.18[78] 84.375 " "inner segment")
expect_match("${between}" "\nat 20000 200.000 45.000 200.000 " "past the end")
camera(0 looped --path ${overview} --t 20000 --loop)
expect_match("${looped}" "\nat 20000 140.000 60.000 40.000 " "wrapped once")

# Bad files: missing, another magic, a header cut short.
camera(1 missing --path "Camera_Paths\\Nowhere.CPth")
expect_match("${missing}" "camera path \"Camera_Paths.Nowhere.CPth\": the file cannot be opened" "missing")
file(MAKE_DIRECTORY ${WORK}/data/data.pmp)
file(WRITE ${WORK}/data/data.pmp/Magic.CPth "CPtx and then some more bytes")
file(WRITE ${WORK}/data/data.pmp/Short.CPth "CPth")
camera(1 magic --data ${WORK}/data --path Magic.CPth)
expect_match("${magic}" "camera path \"Magic.CPth\": not a camera path" "magic")
camera(1 short --data ${WORK}/data --path Short.CPth)
expect_match("${short}" "camera path \"Short.CPth\": the file ends inside its header" "short")
camera(2 neither)
camera(2 both --path ${overview} --map Meadowmere)

# Every frame of a flight: inside 20..260 each way (the playable 0..280 less
# the margin), at least 8 up (the lowest ground, 2, and 6 of clearance), at
# most 200. The last frame's line goes to last.
function(check_flight text last)
  string(REGEX MATCHALL "camera [0-9]+ [-0-9.]+ [-0-9.]+ [-0-9.]+" lines "${text}")
  list(LENGTH lines count)
  if(count LESS 2)
    message(FATAL_ERROR "no frames in:\n${text}")
  endif()
  foreach(line ${lines})
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 2 x)
    list(GET fields 3 y)
    list(GET fields 4 z)
    if(x LESS 20 OR x GREATER 260 OR z LESS 20 OR z GREATER 260 OR y LESS 8 OR y GREATER 200)
      message(FATAL_ERROR "frame out of bounds: ${line}")
    endif()
  endforeach()
  list(GET lines -1 final)
  set(${last} "${final}" PARENT_SCOPE)
endfunction()

# 50 units a second at 40 ms a frame: the north-eastern margin within 8 s.
camera(0 north_east --map Meadowmere --push 1,1 --seconds 8 --png north_east.png)
expect_match("${north_east}" "^camera 0 140.000 60.000 70.000 heading 0.0000 pitch -0.5760\ncamera 40 140.000 60.000 70.000 " "start")
check_flight("${north_east}" last)
expect_match("${last}" "^camera 8000 260.000 60.000 260.000$" "north-east corner")
camera(0 down --map Meadowmere --from 100,80,100 --push -1,-1 --wheel -40 --seconds 8)
check_flight("${down}" last)
expect_match("${last}" "^camera 8000 20.000 [0-9.]+ 20.000$" "south-west corner")
camera(0 up --map Meadowmere --wheel 40 --seconds 4)
check_flight("${up}" last)
expect_match("${last}" " 200.000 70.000$" "ceiling")
camera(0 target --map Meadowmere --target 200,200 --seconds 4)
check_flight("${target}" last)
expect_match("${last}" "^camera 4000 200.000 [0-9.]+ 148.420$" "target view 60 back along the heading")

# From the start, looking north and down over the lake, the meadow east of
# it is grass.
camera(0 start_picture --map Meadowmere --seconds 0 --png start.png)
png_pixel(${WORK}/start.png 700 200 colour)
string(SUBSTRING ${colour} 0 2 r)
string(SUBSTRING ${colour} 2 2 g)
string(SUBSTRING ${colour} 4 2 b)
math(EXPR red "0x${r}")
math(EXPR green "0x${g}")
math(EXPR blue "0x${b}")
if(NOT green GREATER red OR NOT green GREATER blue)
  message(FATAL_ERROR "the meadow east of the lake is ${colour}, not green")
endif()
