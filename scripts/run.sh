#!/usr/bin/env bash
# Installs what is missing, builds the client, the test servers and the demo data writer, writes
# the demo data, starts the local test servers and opens the client on them. A second run on the
# same data folder uses the servers already up; they stop when the last client using them ends.
# Settings (environment): LOGIN_PORT (2848), GAME_PORT (2858), SECOND_GAME_PORT (2859),
# DEMO (the data folder, demo), BUILD (build/default), QV_LOCK_DIR (the client's single-instance
# lock folder, made when missing). Arguments go to the client.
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

# The servers of a data folder are shared by every run on it: each run is listed in
# $demo/clients (one file per run), and the last one to end stops them. The lock file keeps two
# runs from starting servers or stopping them at once; no child of this script inherits it.
mkdir -p "$demo/clients"
exec 9> "$demo/servers.lock"
flock 9
pidfile="$demo/servers.pid"
running=""
if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then running=$(cat "$pidfile"); fi
started=""

# Leaves the list; the last run to leave stops the servers and waits until they have saved and
# ended. Runs whose script was killed are taken off the list on the way.
leave() {
  flock 9
  rm -f "$demo/clients/$$"
  local others=0 entry
  for entry in "$demo/clients"/*; do
    [ -e "$entry" ] || continue
    if kill -0 "${entry##*/}" 2>/dev/null; then others=1; else rm -f "$entry"; fi
  done
  if [ "$others" = 0 ] && [ -n "$running" ] && [ -f "$pidfile" ] && [ "$(cat "$pidfile")" = "$running" ]; then
    kill "$running" 2>/dev/null && echo "Stopping the test servers."
    while kill -0 "$running" 2>/dev/null; do
      # A server started by this run is reaped here; one started by another run is watched.
      if [ "$running" = "$started" ]; then wait "$running" 2>/dev/null || true; else sleep 0.1; fi
    done
    rm -f "$pidfile"
  fi
  flock -u 9
}
trap leave EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The demo data is written again only when it is missing, older than its writer, or made for
# other ports, and never under the servers and clients of another run.
stamp="$demo/.written"
wanted="127.0.0.1 $login_port"
if [ -n "$running" ]; then
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" != "$wanted" ]; then
    echo "The test servers of $demo listen on other ports (login server $(cat "$stamp")); the client uses those."
  fi
  if [ "$build/qv_demo_data" -nt "$stamp" ]; then
    echo "The demo data is older than its writer; it is written again once the servers of $demo have stopped."
  fi
  echo "The test servers of another run on $demo are up; using them (they stop when the last client ends)."
else
  if [ ! -f "$stamp" ] || [ "$build/qv_demo_data" -nt "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
    echo "Writing the demo data into $demo (pictures, maps, sounds; a few seconds)..."
    "$build/qv_demo_data" "$demo" 127.0.0.1 "$login_port" >/dev/null 9>&-
    echo "$wanted" > "$stamp"
  fi

  echo "Starting the test servers: login port $login_port, game ports $game_port and $second_port."
  # The servers' console reads $demo/console: `echo "war start" > demo/console` (their answers
  # go to demo/servers.log). Opened for reading and writing, the pipe never ends while they run.
  [ -p "$demo/console" ] || { rm -f "$demo/console"; mkfifo "$demo/console"; }
  rm -f "$demo/servers.log"
  # The account comes through the environment, where other users' `ps` does not show it. In a
  # session of their own, the servers outlive this terminal's Ctrl+C and hang-up, for the other
  # runs that use them.
  QV_TEST_ACCOUNTS="demo:quorvalen" setsid \
  "$build/qv_test_servers" --login-port "$login_port" --game-port "$game_port" --second-game-port "$second_port" \
    --demo-character demo:Rowan --war-cycle off --log "$demo/world.log" \
    --save "$demo/world.save" <> "$demo/console" > "$demo/servers.log" 2>&1 9>&- &
  started=$!
  echo "$started" > "$pidfile"
  running=$started
fi
touch "$demo/clients/$$"
flock -u 9

# Wait until both servers listen; a server that cannot start says why in its log.
for _ in $(seq 1 50); do
  grep -q "^game" "$demo/servers.log" 2>/dev/null && break
  if ! kill -0 "$running" 2>/dev/null; then
    cat "$demo/servers.log" >&2
    exit 1
  fi
  sleep 0.1
done

# The client refuses to start when it cannot make its lock file there.
[ -n "${QV_LOCK_DIR:-}" ] && mkdir -p "$QV_LOCK_DIR"
echo "Opening the client; log in as demo, password quorvalen."
cd "$demo"
"$build/quorvalen" "$@" 9>&-
