#!/usr/bin/env bash
# Installs what is missing, builds, and opens the client.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
build/default/qv_demo_data demo >/dev/null
cd demo
exec ../build/default/quorvalen "$@"
