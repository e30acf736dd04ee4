#!/bin/sh
# Runs a command beside a private input-method daemon whose global engine is
# the test engine in the mode given: ibus_session.sh MODE COMMAND...
# Meant to run inside dbus-run-session. Exits with the command's status, or
# 77 when the daemon or the engine does not come up.
set -u
mode=$1
shift
here=$(dirname "$0")
work=$(mktemp -d)
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export IBUS_ADDRESS="unix:path=$work/ibus-socket"
# The daemon waits 4 s for an engine's answer (15 s unless told), less than
# the program waits for its own: the busy engine's key comes back an error.
ibus-daemon --panel=disable --emoji-extension=disable --config=disable --cache=none --timeout=4000 \
  --address="$IBUS_ADDRESS" >"$work/daemon.log" 2>&1 &
daemon=$!
export QV_IBUS_DAEMON_PID=$daemon
proxy=
stop() {
  kill $proxy "$engine" "$daemon" 2>/dev/null
  wait $proxy "$engine" "$daemon" 2>/dev/null
  rm -rf "$work"
}
engine=
# The daemon listens within a few seconds even on a loaded machine.
tries=0
until [ -S "$work/ibus-socket" ] || [ $tries -ge 200 ]; do sleep 0.1; tries=$((tries + 1)); done
/usr/bin/python3 "$here/test_engine.py" "$mode" "$work/ready" >"$work/engine.log" 2>&1 &
engine=$!
tries=0
until [ -f "$work/ready" ] || [ $tries -ge 300 ]; do sleep 0.1; tries=$((tries + 1)); done
if [ ! -f "$work/ready" ]; then
  echo "ibus session: the test engine did not start"
  cat "$work/daemon.log" "$work/engine.log"
  stop
  exit 77
fi
proxied=
case $mode in
  # The program's first answers come late, through a proxy of the daemon.
  firstlate) proxied="2.5" ;;
  # The daemon's answers to Backspace never reach the program.
  unanswered) proxied="0 0xFF08" ;;
esac
if [ -n "$proxied" ]; then
  # shellcheck disable=SC2086
  /usr/bin/python3 "$here/late_proxy.py" "$work/ibus-socket" "$work/late-socket" $proxied >"$work/proxy.log" 2>&1 &
  proxy=$!
  tries=0
  until [ -S "$work/late-socket" ] || [ $tries -ge 200 ]; do sleep 0.1; tries=$((tries + 1)); done
  export IBUS_ADDRESS="unix:path=$work/late-socket"
fi
"$@"
status=$?
stop
exit $status
