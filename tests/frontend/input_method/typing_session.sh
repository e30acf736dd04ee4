#!/bin/sh
# Types real key events into a program on a private X server:
#   typing_session.sh LAYOUT SOURCE KEYS COMMAND...
# starts Xvfb on a free display with the X keyboard layout LAYOUT, and the
# typed text's SOURCE:
#   none      no input-method daemon (the window library's text events);
#   silent    IBUS_ADDRESS names a socket that accepts and never answers;
#   xkb:..., m17n:..., hangul, anthy  a private IBus daemon running the
#             installed engine of that name;
#   any other a private IBus daemon running the test engine in that mode.
# It then runs COMMAND, which makes the file "ready.png" in the working
# directory once a text field holds the focus, and presses KEYS (xdotool key
# names). KEYS ending in the word TERM send the program SIGTERM once it has
# made "typed.png" after the keys. Meant to run
# inside dbus-run-session. Prints the program's output and exits with its
# status, 124 when it did not end within two minutes of the keys, or 77 when
# a tool or the daemon is missing.
set -u
layout=$1
source=$2
keys=$3
shift 3
here=$(dirname "$0")
work=$(mktemp -d)
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
pids=
stop() {
  # Children first, the X server last.
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  for pid in $pids; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
give_up() {
  echo "typing session: $1"
  cat "$work"/*.log 2>/dev/null
  stop
  exit 77
}
wait_for() {  # wait_for TEST-FLAG FILE TENTHS
  tries=0
  until test "$1" "$2" || [ $tries -ge "$3" ]; do sleep 0.1; tries=$((tries + 1)); done
  test "$1" "$2"
}

# A display number no other test uses: the server picks it and says which.
# It keeps its layout when the last client leaves (setxkbmap is one).
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for -s "$work/display" 200 || give_up "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
setxkbmap -layout "$layout" >"$work/setxkbmap.log" 2>&1 || give_up "setxkbmap -layout $layout failed"

case $source in
  none)
    export IBUS_ADDRESS="unix:path=$work/no-daemon"
    ;;
  silent)
    /usr/bin/python3 -c '
import socket, sys, time
listener = socket.socket(socket.AF_UNIX)
listener.bind(sys.argv[1])
listener.listen(8)
held = []
while True:
    held.append(listener.accept())
' "$work/silent-socket" >"$work/listener.log" 2>&1 &
    pids="$!"
    wait_for -S "$work/silent-socket" 200 || give_up "the silent listener did not start"
    export IBUS_ADDRESS="unix:path=$work/silent-socket"
    ;;
  *)
    export IBUS_ADDRESS="unix:path=$work/ibus-socket"
    # Engines written in Python run the system's python3, which has the
    # IBus bindings, whatever other python3 the PATH names first.
    PATH="/usr/bin:$PATH" ibus-daemon --panel=disable --emoji-extension=disable --config=disable --cache=none \
      --address="$IBUS_ADDRESS" >"$work/daemon.log" 2>&1 &
    pids="$!"
    export QV_IBUS_DAEMON_PID=$!
    wait_for -S "$work/ibus-socket" 200 || give_up "the input-method daemon did not start"
    case $source in
      xkb:*|m17n:*|hangul|anthy)
        tries=0
        # An engine that cannot start (ibus-hangul without its settings
        # service) holds the call: a try at one is bounded.
        bound=
        most=50
        case $source in xkb:*) ;; *) bound="timeout 30" most=3 ;; esac
        until $bound ibus engine "$source" >"$work/engine.log" 2>&1 || [ $tries -ge $most ]; do
          sleep 0.2
          tries=$((tries + 1))
        done
        [ "$($bound ibus engine 2>/dev/null)" = "$source" ] || give_up "IBus has no engine $source"
        ;;
      *)
        /usr/bin/python3 "$here/test_engine.py" "$source" "$work/ready" >"$work/engine.log" 2>&1 &
        pids="$! $pids"
        wait_for -f "$work/ready" 300 || give_up "the test engine did not start"
        ;;
    esac
    ;;
esac

"$@" >"$work/program.out" 2>&1 &
program=$!
tries=0
until [ -f ready.png ] || ! kill -0 $program 2>/dev/null || [ $tries -ge 1200 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
if [ -f ready.png ]; then
  window=$(xdotool search --sync --pid $program 2>/dev/null | head -n 1)
  xdotool windowfocus --sync "$window" >"$work/xdotool.log" 2>&1
  # shellcheck disable=SC2086
  xdotool key --clearmodifiers --delay 40 ${keys%TERM} >>"$work/xdotool.log" 2>&1
  if [ "${keys%TERM}" != "$keys" ]; then
    wait_for -f typed.png 1200 && kill -TERM $program
  fi
fi
tries=0
while kill -0 $program 2>/dev/null && [ $tries -lt 1200 ]; do sleep 0.1; tries=$((tries + 1)); done
if kill -0 $program 2>/dev/null; then
  kill -KILL $program
  wait $program
  status=124
else
  wait $program
  status=$?
fi
cat "$work/program.out"
[ $status -eq 0 ] || cat "$work"/*.log
pids="$pids $xvfb"
stop
exit $status
