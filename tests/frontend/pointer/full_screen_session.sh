#!/bin/sh
# Plays the real X pointer into a full-screen program on a private X server
# with a window manager, as on a player's desktop:
#   full_screen_session.sh WIDTHxHEIGHT X Y COMMAND...
# starts Xvfb with a screen of that size and openbox on it, then runs
# COMMAND, whose window asks for full screen. Once the program makes the
# file "ready.png" in the working directory and its window covers the
# screen, the pointer clicks the left button at screen point (X, Y). Then,
# for each edge of the screen in turn (top, bottom, left, right): once the
# program makes "<edge>_from.png" the pointer goes to the middle of that
# edge and the file named after it ("top", ...) is made; once the program
# makes "<edge>.png" the pointer goes back to the middle of the screen and
# "<edge>_back" is made.
# Prints the program's output and exits with its status, 124 when the
# program did not end within its time, 3 when the window never covered the
# screen, or 77 when the X server or the window manager did not start.
set -u
size=$1
x=$2
y=$3
shift 3
width=${size%x*}
height=${size#*x}
work=$(mktemp -d)
wait_for() {  # wait_for FILE TENTHS
  tries=0
  until test -s "$1" || [ $tries -ge "$2" ]; do sleep 0.1; tries=$((tries + 1)); done
  test -s "$1"
}
give_up() {  # give_up STATUS MESSAGE
  echo "full screen session: $2"
  kill ${program:-} ${openbox:-} $xvfb 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
  exit "$1"
}
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for "$work/display" 200 || give_up 77 "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox=$!
# The window manager has taken the screen once it tells the desktops it
# manages; a window made before that would not be put in full screen.
tries=0
until xdotool get_num_desktops >/dev/null 2>&1 || [ $tries -ge 200 ]; do sleep 0.1; tries=$((tries + 1)); done
xdotool get_num_desktops >/dev/null 2>&1 || give_up 77 "openbox did not start: $(cat "$work/openbox.log")"

timeout 240 "$@" >"$work/program.log" 2>&1 &
program=$!
# The program's start and the level's load take at most two minutes.
if wait_for ready.png 1200; then
  tries=0
  until [ "$(xdotool search --onlyvisible --name '^Quellvane' getwindowgeometry --shell 2>/dev/null |
             grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = "WIDTH=$width HEIGHT=$height " ] ||
        [ $tries -ge 200 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  [ $tries -lt 200 ] || give_up 3 "the window never covered the screen: $(cat "$work/program.log")"
  xdotool mousemove --sync "$x" "$y" click 1
  for edge in top bottom left right; do
    wait_for "${edge}_from.png" 1200 || break
    case $edge in
      top) xdotool mousemove --sync $((width / 2)) 0 ;;
      left) xdotool mousemove --sync 0 $((height / 2)) ;;
      right) xdotool mousemove --sync $((width - 1)) $((height / 2)) ;;
      bottom) xdotool mousemove --sync $((width / 2)) $((height - 1)) ;;
    esac
    touch "$edge"
    wait_for "$edge.png" 1200 || break
    xdotool mousemove --sync $((width / 2)) $((height / 2))
    touch "${edge}_back"
  done
fi
wait $program
status=$?
cat "$work/program.log"
kill $openbox $xvfb 2>/dev/null
wait 2>/dev/null
rm -rf "$work"
exit $status
