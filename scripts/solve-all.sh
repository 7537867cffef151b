#!/usr/bin/env bash
# Runs the solver on every level (or the ones named) from nothing but the
# level data, one level after another, and writes each winning script with
# its par into a folder outside the tree, with a results table.
#
#   bash scripts/solve-all.sh [--jobs J] [--out DIR] [--levels "1 2 3"]
#
# J: worker processes per level (default: every core). DIR (default
# /tmp/gorvanta-solve) receives levelN.txt, levelN.log and results.md. The
# stored solutions in levels/solutions are left alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
out=/tmp/gorvanta-solve
levels="$(seq 1 40)"
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --levels) levels="$2"; shift 2 ;;
    *) echo "usage: solve-all.sh [--jobs J] [--out DIR] [--levels \"1 2 3\"]" >&2; exit 2 ;;
  esac
done
bash "$root/scripts/install-deps.sh"
GORVANTA_TARGETS="gorvanta gorvanta-solver" bash "$root/scripts/build.sh" build
mkdir -p "$out"
table="$out/results.md"
{
  echo "Solved with --jobs $jobs on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start."
  echo
  echo "| level | shots allowed | par found | par stored | first win | candidates | a second | a second a worker | searched for fewer |"
  echo "|---|---|---|---|---|---|---|---|---|"
} >"$table"
started=$SECONDS
failed=0
for n in $levels; do
  if "$root/build/gorvanta-solver" --level "$n" --jobs "$jobs" --out "$out/level$n.txt" >"$out/level$n.log"; then
    :
  else
    failed=$((failed + 1))
  fi
  grep '^| ' "$out/level$n.log" | tail -n 1 | tee -a "$table"
done
{
  echo
  echo "$(( SECONDS - started )) s in all; $failed level(s) without a win; load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
} | tee -a "$table"
[ "$failed" -eq 0 ]
