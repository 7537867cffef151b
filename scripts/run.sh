#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets (not the tests,
# the solver or the benchmarks: scripts/test.sh builds those) and starts it
# in a window. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
GORVANTA_TARGETS=gorvanta bash "$root/scripts/build.sh" build
exec "$root/build/gorvanta" "$@"
