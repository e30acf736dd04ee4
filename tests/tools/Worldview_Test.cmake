# Runs "qvtool worldview" headless on the demo map Meadowmere and checks
# regions of its pictures: the southern grass is green, the sky shows above
# the horizon only with the sky box on, a camera looking up draws no tiles,
# no ground is drawn with landscape rendering off, the fog of war darkens
# what no viewer sees, a decal shows red, and bad command lines fail
# naming what is wrong without a picture.
#   cmake -DQVTOOL=... -DWORK=... -P Worldview_Test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Png_Pixel.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(map "Maps\\Meadowmere\\Meadowmere.scn")
# The engine's clear colour where nothing is drawn.
set(clear "000099")

# Draws the map with the arguments into png; the printed lines go to out.
function(worldview png out)
  execute_process(COMMAND ${QVTOOL} worldview --map ${map} --size 640x480 --png ${png} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/${png})
    message(FATAL_ERROR "worldview ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The mean red, green and blue of every step-th pixel of the rectangle
# [x0, x1) x [y0, y1).
function(region_mean file x0 y0 x1 y1 step out_red out_green out_blue)
  set(red 0)
  set(green 0)
  set(blue 0)
  set(count 0)
  math(EXPR last_x "${x1} - 1")
  math(EXPR last_y "${y1} - 1")
  foreach(y RANGE ${y0} ${last_y} ${step})
    foreach(x RANGE ${x0} ${last_x} ${step})
      png_pixel(${WORK}/${file} ${x} ${y} colour)
      string(SUBSTRING ${colour} 0 2 r)
      string(SUBSTRING ${colour} 2 2 g)
      string(SUBSTRING ${colour} 4 2 b)
      math(EXPR red "${red} + 0x${r}")
      math(EXPR green "${green} + 0x${g}")
      math(EXPR blue "${blue} + 0x${b}")
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
  math(EXPR red "${red} / ${count}")
  math(EXPR green "${green} / ${count}")
  math(EXPR blue "${blue} / ${count}")
  set(${out_red} ${red} PARENT_SCOPE)
  set(${out_green} ${green} PARENT_SCOPE)
  set(${out_blue} ${blue} PARENT_SCOPE)
endfunction()

# How many of every step-th pixel of the rectangle have the colour.
function(region_count file x0 y0 x1 y1 step colour out)
  set(count 0)
  math(EXPR last_x "${x1} - 1")
  math(EXPR last_y "${y1} - 1")
  foreach(y RANGE ${y0} ${last_y} ${step})
    foreach(x RANGE ${x0} ${last_x} ${step})
      png_pixel(${WORK}/${file} ${x} ${y} found)
      if(found STREQUAL colour)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# The whole map from the south, with everything it prints.
worldview(whole.png output)
if(NOT output MATCHES "landscape 64 x 64 tiles\ncamera [-0-9.e+]+ [-0-9.e+]+ [-0-9.e+]+ look [-0-9.e+]+ [-0-9.e+]+ [-0-9.e+]+\nsky Maps.Sky Textures.Bright Cloudy Blue Sky.\ntiles ([0-9]+) buckets ([0-9]+)\nlod factor ([0-9.e+-]+)\n")
  message(FATAL_ERROR "worldview printed: ${output}")
endif()
if(CMAKE_MATCH_1 LESS 1000 OR CMAKE_MATCH_2 LESS 1 OR CMAKE_MATCH_3 STREQUAL "0")
  message(FATAL_ERROR "the whole map draws too few tiles or no level of detail: ${output}")
endif()

# Looking down on the southern grass: green above red and blue.
worldview(grass.png output --camera 180,60,31 --look 180,10,30)
region_mean(grass.png 80 60 560 420 32 red green blue)
if(NOT green GREATER red OR NOT green GREATER blue)
  message(FATAL_ERROR "the southern grass is ${red} ${green} ${blue}, not mostly green")
endif()
# Another camera on the northern plateau's rock sees something else.
worldview(rock.png output --camera 40,80,240 --look 40,30,250)
region_mean(rock.png 80 60 560 420 32 rock_red rock_green rock_blue)
if(rock_red EQUAL red AND rock_green EQUAL green AND rock_blue EQUAL blue)
  message(FATAL_ERROR "two cameras drew the same: ${red} ${green} ${blue}")
endif()

# Level with the ground looking north: sky above the horizon, the clear
# colour there without the sky box.
worldview(horizon.png output --camera 140,30,-40 --look 140,30,100)
region_count(horizon.png 0 0 640 80 16 ${clear} bare)
if(NOT bare EQUAL 0)
  message(FATAL_ERROR "${bare} pixels above the horizon show no sky")
endif()
worldview(no_sky.png output --camera 140,30,-40 --look 140,30,100 --set enable_sky_cube=0)
region_count(no_sky.png 0 0 640 80 16 ${clear} bare)
if(NOT bare EQUAL 200)
  message(FATAL_ERROR "without the sky box only ${bare} of 200 pixels above the horizon are clear")
endif()

# Looking straight up: no tiles.
worldview(up.png output --camera 140,30,140 --look 140,100,141)
if(NOT output MATCHES "\ntiles 0 buckets 0\n")
  message(FATAL_ERROR "looking up drew tiles: ${output}")
endif()

# Without landscape rendering (and sky) nothing is drawn.
worldview(no_ground.png output --camera 180,60,31 --look 180,10,30 --set enable_landscape_rendering=0
          --set enable_sky_cube=0)
region_count(no_ground.png 0 0 640 480 32 ${clear} bare)
if(NOT bare EQUAL 300 OR NOT output MATCHES "\ntiles 0 buckets 0\n")
  message(FATAL_ERROR "with landscape rendering off ${bare} of 300 pixels are clear: ${output}")
endif()

# The fog of war: darker than revealed, but lit round a viewer.
worldview(fog.png output --camera 180,60,31 --look 180,10,30 --fog)
region_mean(fog.png 80 60 560 420 32 fog_red fog_green fog_blue)
math(EXPR revealed "${red} + ${green} + ${blue}")
math(EXPR fogged "${fog_red} + ${fog_green} + ${fog_blue}")
if(NOT fogged LESS revealed)
  message(FATAL_ERROR "the fog of war (${fogged}) is not darker than the revealed ground (${revealed})")
endif()
worldview(viewer.png output --camera 180,60,31 --look 180,10,30 --fog --viewer 180,30,3)
region_mean(viewer.png 280 200 360 280 16 seen_red seen_green seen_blue)
math(EXPR seen "${seen_red} + ${seen_green} + ${seen_blue}")
if(NOT seen GREATER fogged)
  message(FATAL_ERROR "the viewer's place (${seen}) is no lighter than the fog (${fogged})")
endif()

# A decal under the middle of the view shows red.
worldview(decal.png output --camera 180,60,31 --look 180,10,30 --decal 180,30,20,20)
region_mean(decal.png 280 200 360 280 16 decal_red decal_green decal_blue)
if(NOT decal_red GREATER decal_green OR NOT decal_red GREATER decal_blue)
  message(FATAL_ERROR "the decal is ${decal_red} ${decal_green} ${decal_blue}, not red")
endif()

# Levels of detail off: the factor is 0.
worldview(no_lod.png output --set enable_lod=0)
if(NOT output MATCHES "\nlod factor 0\n")
  message(FATAL_ERROR "with enable_lod 0: ${output}")
endif()

# Bad command lines and a missing map: an error naming it, no picture.
foreach(case "--map;Maps\\Nowhere\\Nowhere.scn;1;Nowhere" "--size;0x480;2;--size" "--size;640;2;--size"
             "--camera;1,2;2;--camera" "--look;1,2,x;2;--look" "--viewer;1,2,-1;2;--viewer"
             "--decal;1,2,3;2;--decal" "--set;no_such_option=1;2;no_such_option")
  list(GET case 0 option)
  list(GET case 1 value)
  list(GET case 2 expected)
  list(GET case 3 named)
  file(REMOVE ${WORK}/bad.png)
  if(option STREQUAL "--map")
    set(arguments --map ${value})
  else()
    set(arguments --map ${map} ${option} ${value})
  endif()
  if(option STREQUAL "--viewer")
    list(APPEND arguments --fog)
  endif()
  execute_process(COMMAND ${QVTOOL} worldview ${arguments} --png bad.png WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT status EQUAL expected OR NOT errors MATCHES "${named}" OR EXISTS ${WORK}/bad.png)
    message(FATAL_ERROR "worldview ${option} ${value}: status ${status}, not ${expected}: ${errors}")
  endif()
endforeach()
