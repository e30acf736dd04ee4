#!/bin/sh
# Plays a right click of the real X pointer into a program on a private X
# server:
#   real_click_session.sh X Y COMMAND...
# starts Xvfb on a free display and runs COMMAND, which makes the file
# "ready.png" in the working directory when the click is due and then waits
# for the file "clicked". The pointer then jumps to (X, Y) and clicks the
# right button at once, as a player's quick hand or a remote desktop does.
# The full-screen window covers the screen, which is the size of the
# game's 640 x 480 frame, so screen and frame points are the same. Prints
# the program's output and exits with its status, 124 when the program did
# not end within its time, or 77 when the X server did not start.
set -u
x=$1
y=$2
shift 2
work=$(mktemp -d)
wait_for() {  # wait_for FILE TENTHS
  tries=0
  until test -s "$1" || [ $tries -ge "$2" ]; do sleep 0.1; tries=$((tries + 1)); done
  test -s "$1"
}
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
if ! wait_for "$work/display" 200; then
  echo "click session: Xvfb did not start"
  kill $xvfb 2>/dev/null
  rm -rf "$work"
  exit 77
fi
export DISPLAY=":$(cat "$work/display")"
timeout 240 "$@" >"$work/program.log" 2>&1 &
program=$!
# The program's start, game and setting up take at most two minutes.
if wait_for ready.png 1200; then
  xdotool mousemove --sync "$x" "$y" click 3
fi
touch clicked
wait $program
status=$?
cat "$work/program.log"
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
rm -rf "$work"
exit $status
