#!/usr/bin/env bash
# The client opens a real SDL window under a display and keeps running its loop.
set -u
client="$1"
demo_data="$2"
shared="${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The demo data in test colours that the test run wrote once, as links; else written here.
if [ -n "$shared" ] && [ -f "$shared/.written" ]; then
  cp -rs "$shared/." "$work/" || exit 1
else
  "$demo_data" --test-colours "$work" > /dev/null || exit 1
fi
cd "$work"
QV_HOST=sdl QV_LOCK_DIR="$work" XDG_CONFIG_HOME="$work/config" timeout 3 "$client" 2> err.txt
rc=$?
cat err.txt >&2
if grep -q "cannot open the window" err.txt; then echo "no SDL window was opened"; exit 1; fi
if grep -q "^\[ERROR" err.txt; then echo "start-up showed an error box"; exit 1; fi
if [ "$rc" -ne 124 ]; then echo "the client ended early (rc $rc)"; exit 1; fi
echo "the client ran its loop in an SDL window"
