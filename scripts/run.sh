#!/usr/bin/env bash
# Installs what is missing, builds the client, the test servers and the demo data writer, writes
# the demo data, starts the local test servers and opens the client on them. The servers stop
# when the client ends.
# Settings (environment): LOGIN_PORT (2848), GAME_PORT (2858), SECOND_GAME_PORT (2859),
# DEMO (the data folder, demo), BUILD (build/default). Arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
login_port=${LOGIN_PORT:-2848}
game_port=${GAME_PORT:-2858}
second_port=${SECOND_GAME_PORT:-2859}
demo=${DEMO:-demo}
build=${BUILD:-build/default}
case "$demo" in /*) ;; *) demo="$root/$demo" ;; esac
case "$build" in /*) ;; *) build="$root/$build" ;; esac

scripts/setup.sh
if [ ! -x "$build/quorvalen" ]; then
  echo "Building the client, the test servers and the demo data writer for the first time;"
  echo "this takes a few minutes. Later starts build only what changed."
fi
cmake --preset default >/dev/null
cmake --build --preset default --target quorvalen qv_test_servers qv_demo_data

# The demo data is written again only when it is missing, older than its writer, or made for
# other ports.
stamp="$demo/.written"
wanted="127.0.0.1 $login_port"
if [ ! -f "$stamp" ] || [ "$build/qv_demo_data" -nt "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  echo "Writing the demo data into $demo (pictures, maps, sounds; a few seconds)..."
  "$build/qv_demo_data" "$demo" 127.0.0.1 "$login_port" >/dev/null
  echo "$wanted" > "$stamp"
fi

pidfile="$demo/servers.pid"
started=""
if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
  echo "The test servers of an earlier run are still up; using them."
else
  echo "Starting the test servers: login port $login_port, game ports $game_port and $second_port."
  # The servers' console reads $demo/console: `echo "war start" > demo/console` (their answers
  # go to demo/servers.log). Opened for reading and writing, the pipe never ends while they run.
  [ -p "$demo/console" ] || { rm -f "$demo/console"; mkfifo "$demo/console"; }
  # The account comes through the environment, where other users' `ps` does not show it.
  QV_TEST_ACCOUNTS="demo:quorvalen" \
  "$build/qv_test_servers" --login-port "$login_port" --game-port "$game_port" --second-game-port "$second_port" \
    --demo-character demo:Rowan --war-cycle off --log "$demo/world.log" \
    --save "$demo/world.save" <> "$demo/console" > "$demo/servers.log" 2>&1 &
  echo $! > "$pidfile"
  started=$(cat "$pidfile")
fi
stop_servers() {
  if [ -n "$started" ]; then
    kill "$started" 2>/dev/null || true
    wait "$started" 2>/dev/null || true
    rm -f "$pidfile"
  fi
}
trap stop_servers EXIT INT TERM
# Wait until both servers listen; a server that cannot start says why in its log.
for _ in $(seq 1 50); do
  grep -q "^game" "$demo/servers.log" 2>/dev/null && break
  if [ -n "$started" ] && ! kill -0 "$started" 2>/dev/null; then
    cat "$demo/servers.log" >&2
    exit 1
  fi
  sleep 0.1
done

echo "Opening the client; log in as demo, password quorvalen."
cd "$demo"
"$build/quorvalen" "$@"
