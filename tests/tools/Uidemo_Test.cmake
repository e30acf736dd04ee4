# Runs "qvtool uidemo" headless in a fresh folder, driven by an input script
# for the case given as CASE, and checks the pictures and what it printed:
#   frame     no script: the skins' opaque colours in the last frame
#   tooltip   the cursor resting on "Ask" shows its tooltip where it entered
#   yes, no   "Ask" opens the 400 x 190 box centred on the screen; its
#             buttons answer 2 and 3
#   drag      the title bar dragged by (80, 40) moves the window by that
#   bad       a bad script line, or one that cannot be played, ends the run
#             naming the line
#   widgets   the third window's tab, popup menu and drop-down list, found
#             by the rectangles a first run prints, clicked in a second
#   cmake -DQVTOOL=... -DWORK=... -DCASE=... -P Uidemo_Test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Png_Pixel.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(GOLD b3a75b)
set(DEFAULT_FACE d4d0c8)
set(EDIT_FACE a5a5a5)
set(BAR 00be00)
set(BAR_BACKGROUND 008200)
set(TOOLTIP 000080)
set(PANEL 00002e)

# Runs the demo with the script's lines (none: no script); sets status,
# output and errors.
function(run_uidemo)
  set(script_option "")
  if(ARGN)
    string(REPLACE ";" "\n" lines "${ARGN}")
    file(WRITE ${WORK}/script.txt "${lines}\n")
    set(script_option --script script.txt)
  endif()
  execute_process(COMMAND ${QVTOOL} uidemo ${script_option} --png last.png
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status "${status}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(expect_success)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "uidemo ${CASE}: status ${status}: ${output}${errors}")
  endif()
  png_size(${WORK}/last.png width height)
  if(NOT width EQUAL 800 OR NOT height EQUAL 600)
    message(FATAL_ERROR "uidemo ${CASE}: last.png is ${width} x ${height}, not 800 x 600")
  endif()
endfunction()

# The "Demo" window's top and left gold border lines, from its top-left
# corner (x, y), clear of the corner ornaments.
function(expect_demo_window_at file x y)
  math(EXPR middle_x "${x} + 200")
  math(EXPR middle_y "${y} + 150")
  expect_pixel(${file} ${middle_x} ${y} ${GOLD} "top border of the game-skin window")
  expect_pixel(${file} ${x} ${middle_y} ${GOLD} "left border of the game-skin window")
endfunction()

# The message box's panel just inside each edge of (200, 205)-(600, 395),
# clear of its border lines, and none just outside (where the screen's
# background or the windows' faces show).
function(expect_centred_box file)
  foreach(point "205;380" "595;380" "300;209" "300;391")
    list(GET point 0 x)
    list(GET point 1 y)
    expect_pixel(${file} ${x} ${y} ${PANEL} "inside the message box")
  endforeach()
  foreach(point "195;380" "605;380" "300;201" "300;399")
    list(GET point 0 x)
    list(GET point 1 y)
    expect_not_pixel(${file} ${x} ${y} ${PANEL} "outside the message box")
  endforeach()
endfunction()

# The rectangle of the first "widget L T R B NAME" line for the name in
# the text, as the list "L;T;R;B"; its centre in centre_x and centre_y.
function(widget_rect text name out)
  if(NOT text MATCHES "widget ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ${name}\n")
    message(FATAL_ERROR "uidemo widgets: no widget line for ${name} in: ${text}")
  endif()
  set(${out} "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_3};${CMAKE_MATCH_4}" PARENT_SCOPE)
  math(EXPR x "(${CMAKE_MATCH_1} + ${CMAKE_MATCH_3}) / 2")
  math(EXPR y "(${CMAKE_MATCH_2} + ${CMAKE_MATCH_4}) / 2")
  set(centre_x ${x} PARENT_SCOPE)
  set(centre_y ${y} PARENT_SCOPE)
endfunction()

function(widgets_case)
  # A first run prints where the tabs, the menu button and the drop-down's
  # parts settled.
  run_uidemo()
  expect_success()
  widget_rect("${output}" "Alpha" alpha)
  widget_rect("${output}" "Beta" beta)
  set(beta_click "${centre_x} ${centre_y}")
  widget_rect("${output}" "Menu" menu)
  set(menu_click "${centre_x} ${centre_y}")
  widget_rect("${output}" "Drop down text box" box)
  widget_rect("${output}" "Drop down list button" arrow)
  set(arrow_click "${centre_x} ${centre_y}")
  if(output MATCHES "drop down listbox|Second")
    message(FATAL_ERROR "uidemo widgets: the list or the menu shows before anything was clicked: ${output}")
  endif()
  # The menu opens two pixels under its button; its second entry is the
  # second 20-pixel row below a 2-pixel padding.
  list(GET menu 0 menu_left)
  list(GET menu 3 menu_bottom)
  math(EXPR second_x "${menu_left} + 40")
  math(EXPR second_y "${menu_bottom} + 2 + 2 + 30")
  # The list's first row, below its 10-pixel margin.
  list(GET box 0 box_left)
  list(GET box 3 box_bottom)
  math(EXPR row_x "${box_left} + 20")
  math(EXPR row_y "${box_bottom} + 14")

  run_uidemo("wait 2" "screenshot alpha.png" "click ${beta_click}" "wait 2" "screenshot beta.png"
             "click ${menu_click}" "wait 2" "click ${second_x} ${second_y}" "wait 2"
             "click ${arrow_click}" "wait 2" "screenshot dropped.png" "click ${row_x} ${row_y}" "wait 2" "quit")
  expect_success()
  foreach(line "tab Beta" "popup 102 Second" "dropdown Red")
    if(NOT output MATCHES "\n${line}\n")
      message(FATAL_ERROR "uidemo widgets: \"${line}\" was not printed: ${output}${errors}")
    endif()
  endforeach()
  # The menu's entries were printed when it opened, the clicked point inside
  # its second; once it ran, the menu was gone when the list dropped.
  string(FIND "${output}" "popup 102 Second" ran)
  string(SUBSTRING "${output}" 0 ${ran} before_run)
  string(SUBSTRING "${output}" ${ran} -1 after_run)
  widget_rect("${before_run}" "Second" second)
  list(GET second 1 second_top)
  list(GET second 3 second_bottom)
  if(second_y LESS second_top OR NOT second_y LESS second_bottom)
    message(FATAL_ERROR "uidemo widgets: clicked at ${second_y}, the entry spans ${second}")
  endif()
  if(after_run MATCHES "widget [0-9 ]+Second")
    message(FATAL_ERROR "uidemo widgets: the menu still shows after its entry ran: ${after_run}")
  endif()
  # The list dropped right below the drop-down, as wide, 80 pixels high.
  widget_rect("${after_run}" "drop down listbox" dropped)
  list(GET arrow 2 arrow_right)
  math(EXPR list_bottom "${box_bottom} + 80")
  if(NOT dropped STREQUAL "${box_left};${box_bottom};${arrow_right};${list_bottom}")
    message(FATAL_ERROR "uidemo widgets: the list dropped at ${dropped}")
  endif()
  # Beta's click changed the picture: the tab it left is sunken now, its
  # gold outline closed below it, and Beta's is open into the page.
  list(GET alpha 3 alpha_bottom)
  math(EXPR below "${alpha_bottom} + 1")
  list(GET alpha 0 alpha_left)
  math(EXPR alpha_x "${alpha_left} + 5")
  list(GET beta 0 beta_left)
  math(EXPR beta_x "${beta_left} + 5")
  expect_not_pixel(${WORK}/alpha.png ${alpha_x} ${below} ${GOLD} "under the selected Alpha tab")
  expect_pixel(${WORK}/alpha.png ${beta_x} ${below} ${GOLD} "under the unselected Beta tab")
  expect_pixel(${WORK}/beta.png ${alpha_x} ${below} ${GOLD} "under Alpha once Beta is chosen")
  expect_not_pixel(${WORK}/beta.png ${beta_x} ${below} ${GOLD} "under the chosen Beta tab")
endfunction()

if(CASE STREQUAL "frame")
  run_uidemo()
  expect_success()
  expect_demo_window_at(${WORK}/last.png 40 40)
  expect_pixel(${WORK}/last.png 750 200 ${DEFAULT_FACE} "face of the default-skin window")
  expect_pixel(${WORK}/last.png 735 91 ${EDIT_FACE} "edit box")
  expect_pixel(${WORK}/last.png 100 120 ${BAR} "the progress bar's filled half")
  expect_pixel(${WORK}/last.png 380 120 ${BAR_BACKGROUND} "the progress bar's empty half")
  count_row_pixels(${WORK}/last.png 302 150 250 ${TOOLTIP} tooltip)
  if(NOT tooltip EQUAL 0)
    message(FATAL_ERROR "uidemo frame: a tooltip shows with the cursor away")
  endif()
elseif(CASE STREQUAL "tooltip")
  run_uidemo("# rest on Ask" "move 130 300" "wait 3" "screenshot hover.png" "# and move within it"
             "move 180 310" "wait 3" "screenshot moved.png" "quit")
  expect_success()
  # The game skin puts the tooltip 30 pixels right of where the cursor
  # entered, its text's top at the cursor image's foot; it stays there
  # while the cursor moves on over the button.
  foreach(shot hover moved)
    count_row_pixels(${WORK}/${shot}.png 302 150 170 ${TOOLTIP} tooltip)
    if(tooltip LESS 10)
      message(FATAL_ERROR "uidemo tooltip: ${tooltip} tooltip pixels on row 302 of ${shot}.png: ${errors}")
    endif()
  endforeach()
elseif(CASE STREQUAL "yes" OR CASE STREQUAL "no")
  if(CASE STREQUAL "yes")
    set(button 313)
    set(answer 2)
  else()
    set(button 487)
    set(answer 3)
  endif()
  run_uidemo("click 130 300" "wait 2" "screenshot box.png" "click ${button} 350" "wait 2" "screenshot after.png"
             "quit")
  expect_success()
  # Besides the third window's widget lines, only the answer.
  string(REGEX REPLACE "widget [^\n]*\n" "" answers "${output}")
  if(NOT answers STREQUAL "message box result: ${answer}\n")
    message(FATAL_ERROR "uidemo ${CASE}: printed \"${output}\", not the answer ${answer}: ${errors}")
  endif()
  expect_centred_box(${WORK}/box.png)
  expect_not_pixel(${WORK}/after.png 205 300 ${PANEL} "the box after its answer")
elseif(CASE STREQUAL "drag")
  run_uidemo("drag 100 50 180 90" "wait 2" "quit")
  expect_success()
  expect_demo_window_at(${WORK}/last.png 120 80)
  expect_not_pixel(${WORK}/last.png 240 40 ${GOLD} "the window's old top border")
  expect_not_pixel(${WORK}/last.png 40 190 ${GOLD} "the window's old left border")
elseif(CASE STREQUAL "bad")
  run_uidemo("wait 1" "# fine so far" "click 10" "quit")
  if(status EQUAL 0 OR NOT errors MATCHES "script.txt: line 3: 'click' takes 2 numbers")
    message(FATAL_ERROR "uidemo bad: status ${status}: ${errors}")
  endif()
  if(EXISTS ${WORK}/last.png)
    message(FATAL_ERROR "uidemo bad: a picture was written")
  endif()
  # A line that cannot be played ends the run when its turn comes.
  run_uidemo("wait 1" "screenshot no-such-folder/shot.png" "quit")
  if(status EQUAL 0 OR NOT errors MATCHES "line 2: \"no-such-folder/shot.png\" could not be written")
    message(FATAL_ERROR "uidemo bad: an unwritable screenshot gave status ${status}: ${errors}")
  endif()
elseif(CASE STREQUAL "widgets")
  widgets_case()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
