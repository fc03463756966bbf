#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo data, starts the local test servers and opens
# the client on them. The servers stop when the client ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
build/default/qv_demo_data demo 127.0.0.1 2848 >/dev/null

pidfile="$root/demo/servers.pid"
started=""
if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
  echo "The test servers of an earlier run are still up; using them."
else
  # The servers' console reads demo/console: `echo "war start" > demo/console` (their answers go
  # to demo/servers.log). Opened for reading and writing, the pipe never ends while they run.
  [ -p demo/console ] || { rm -f demo/console; mkfifo demo/console; }
  build/default/qv_test_servers --login-port 2848 --game-port 2858 --second-game-port 2859 \
    --account demo:quorvalen --demo-character demo:Rowan --log demo/world.log \
    --save demo/world.save <> demo/console > demo/servers.log 2>&1 &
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
# Wait until both servers listen.
for _ in $(seq 1 50); do
  grep -q "^game" demo/servers.log 2>/dev/null && break
  sleep 0.1
done

cd demo
../build/default/quorvalen "$@"
