#!/usr/bin/env bash
# Takes the screenshots of the demo world in docs/screenshots: writes the demo data, starts the
# test servers and the client under a virtual display, plays into the world and shoots the town,
# a shop with the bag, the character with the bag, and a fight in the hunting ground.
# Settings (environment): SHOT_DISPLAY (:95), LOGIN_PORT (5848), GAME_PORT (5858),
# BUILD (build/default), OUT (docs/screenshots). Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
display=${SHOT_DISPLAY:-:95}
login_port=${LOGIN_PORT:-5848}
game_port=${GAME_PORT:-5858}
build=${BUILD:-build/default}
out=${OUT:-docs/screenshots}
work=$(mktemp -d)
mkdir -p "$out"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

export DISPLAY=$display
if ! xdpyinfo >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

"$build/qv_demo_data" "$work/demo" 127.0.0.1 "$login_port" >/dev/null

# One play: fresh servers (the demo character stands in the town) and the client on them.
start_play() {
  : > "$work/world.log"
  QV_TEST_ACCOUNTS="demo:quorvalen" "$root/$build/qv_test_servers" --login-port "$login_port" --game-port "$game_port" --seed 1 \
    --demo-character demo:Rowan --log "$work/world.log" > "$work/servers.log" 2>&1 &
  server=$!
  pids+=($server)
  for _ in $(seq 1 50); do grep -q "^game" "$work/servers.log" 2>/dev/null && break; sleep 0.1; done
  (cd "$work/demo" && exec "$root/$build/quorvalen") > "$work/client.log" 2>&1 &
  client=$!
  pids+=($client)
  sleep 6
}
stop_play() {
  kill "$client" "$server" 2>/dev/null || true
  wait "$client" "$server" 2>/dev/null || true
  : > "$work/servers.log"
}
# The client reads the mouse as relative motion, one game pixel per step: the cursor is pushed
# into the top-left corner, then moved to the point (game coordinates of the 800 x 600 screen).
to() {
  for _ in 1 2 3 4 5; do xdotool mousemove_relative -- -300 -300; sleep 0.03; done
  local x=$1 y=$2
  while [ "$x" -gt 0 ] || [ "$y" -gt 0 ]; do
    local dx=$(( x > 100 ? 100 : x )) dy=$(( y > 100 ? 100 : y ))
    xdotool mousemove_relative -- "$dx" "$dy"
    x=$((x - dx)); y=$((y - dy)); sleep 0.03
  done
  sleep 0.1
}
click() { xdotool mousedown 1; sleep 0.12; xdotool mouseup 1; sleep 0.25; }
rclick() { xdotool mousedown 3; sleep 0.12; xdotool mouseup 3; sleep 0.25; }
shot() { import -window root "$work/shot.png" && convert "$work/shot.png" -resize 800x600 "$out/$1"; }
entered() { grep -q "enters $1" "$work/world.log"; }
# Waits up to ten seconds for the character to enter a map.
await_entry() { for _ in $(seq 1 100); do entered "$1" && return 0; sleep 0.1; done; return 1; }

# Log in with the demo account, take the demo character into the world, close the help.
enter_world() {
  # The loading screen may still run: a try that does not reach the world goes back to the
  # main menu and starts again.
  for _ in 1 2 3; do
    xdotool key Return; sleep 1
    xdotool type --delay 40 demo; xdotool key Tab; xdotool type --delay 40 quorvalen; xdotool key Return; sleep 2
    xdotool key Return
    if await_entry torvale; then
      sleep 2
      to 629 426; click
      return 0
    fi
    xdotool key Escape; sleep 0.5; xdotool key Escape; sleep 1
  done
  shot debug-entry.png
  echo "screenshots: the character did not enter the world" >&2
  exit 1
}
start_play
enter_world

# The town: up the square to the shop, the keepers at their doors.
to 176 57; click; sleep 6
to 760 40
shot town.png

# The shop keeper's goods, and the bag beside them.
to 303 225; click; sleep 1.5
to 230 238; click; sleep 1.5
to 555 576; click; sleep 0.5
to 700 40
shot shop.png
to 300 300; rclick

# The character with the bag.
to 520 576; click; sleep 0.8
to 700 40
shot bag.png
to 520 576; click
to 555 576; click

# A new play: through the portal stone beside the start to the hunting ground, east along its
# road and up into the northern monster field, where the monsters come to the character.
stop_play
start_play
enter_world
to $((400 + 32 * 4)) 316; click
await_entry huntzone1 || { echo "screenshots: the portal did not take the character to the hunting ground" >&2; exit 1; }
sleep 3
for _ in 1 2 3; do to 784 316; click; sleep 7; done
for _ in 1 2; do to 400 $((316 - 32 * 8)); click; sleep 7; done
# Strike at whatever comes close: the cells around the character, one after the other, and
# shoot while the field's monsters stand around.
for cell in "400 284" "432 284" "368 284" "432 316" "368 316" "400 348" "432 348" "368 348"; do
  to ${cell% *} ${cell#* }; xdotool mousedown 1; sleep 0.8; xdotool mouseup 1
done
to 560 470
shot fight.png
echo "screenshots written to $out"
