#!/usr/bin/env bash
# Plays every stored solution in the browser build's headless game under
# Node (the same wasm code as the page, without a window) and checks that
# each one wins its level.
#   bash web/test/replay-solutions.sh [build-web] [build]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${1:-$root/build-web}"
native="${2:-$root/build}"
failed=0
replay() {
  local n="$1" log
  log="$(node --no-experimental-fetch "$web/gorvanta-node.js" --headless --scene "level$n" \
    --script "$root/levels/solutions/level$n.txt" --events - --assets "$native/assets" 2>&1)" || true
  if grep -qE '"event":"outcome","result":"(won|allLevelsDone)"' <<<"$log"; then
    echo "level $n: won"
  else
    echo "level $n: NOT WON"
    grep -E '"outcome"|fatal|error' <<<"$log" | head -3
    return 1
  fi
}
export -f replay
export root web native
seq 1 40 | xargs -P "$(nproc)" -I{} bash -c 'replay {}' | sort -n -k2 >"$web/replay.txt" || failed=1
cat "$web/replay.txt"
won="$(grep -c ': won' "$web/replay.txt" || true)"
echo "$won of 40 stored solutions win in the browser build"
[ "$failed" -eq 0 ] && [ "$won" -eq 40 ]
