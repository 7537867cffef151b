#!/usr/bin/env bash
# Runs the solver on every level (or the ones named), several levels at a
# time, and collects one results table.
#
#   bash scripts/solve-all.sh [--jobs J] [--parallel P] [--out DIR] [--levels "1 2 3"]
#       From nothing but the level data: each winning script, with its par,
#       goes to DIR/levelN.txt (default DIR /tmp/gorvanta-solve); the stored
#       solutions are left alone.
#   bash scripts/solve-all.sh --par-only [--within S] [--solutions DIR] [--jobs J] [--parallel P] [--levels "..."]
#       Gives every stored solution (default DIR levels/solutions) its par
#       line in place: each is replayed, every single shot of the grid is
#       tried and deeper searches for fewer shots run while a level has had
#       less than S seconds (default 180); a solution is replaced only by a
#       shorter win the game has replayed. Logs and the table go to
#       /tmp/gorvanta-par unless --out says otherwise.
#
# J: worker processes per level (default 1), P: levels at once (default:
# cores / J). The table is DIR/results.md (or the log folder's).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=1
parallel=""
out=""
levels="$(seq 1 40)"
parOnly=0
within=180
solutions="$root/levels/solutions"
usage() {
  echo "usage: solve-all.sh [--par-only [--within S] [--solutions DIR]] [--jobs J] [--parallel P] [--out DIR] [--levels \"1 2 3\"]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --parallel) parallel="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --levels) levels="$2"; shift 2 ;;
    --par-only) parOnly=1; shift ;;
    --within) within="$2"; shift 2 ;;
    --solutions) solutions="$(cd "$2" && pwd)"; shift 2 ;;
    *) usage ;;
  esac
done
[ -n "$parallel" ] || parallel=$(( $(nproc) / jobs > 0 ? $(nproc) / jobs : 1 ))
[ -n "$out" ] || { [ "$parOnly" -eq 1 ] && out=/tmp/gorvanta-par || out=/tmp/gorvanta-solve; }

# Builds only what is needed, with as many compile jobs as the solving will
# use; GORVANTA_SOLVER names a solver binary to use instead.
solver="${GORVANTA_SOLVER:-}"
if [ -z "$solver" ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" -j"$(( jobs * parallel ))" --target gorvanta gorvanta-solver >/dev/null
  solver="$root/build/gorvanta-solver"
fi

mkdir -p "$out"
rm -f "$out"/level*.status "$out"/level*.row

# The longest searches first, so that no long one starts last.
if [ "$parOnly" -eq 1 ]; then
  order=$(for n in $levels; do
    c=$(grep -c '^[0-9.]* shot ' "$solutions/level$n.txt" 2>/dev/null || true)
    echo "${c:-0} $n"
  done | sort -k1,1nr -k2,2n | cut -d' ' -f2)
else
  order=$(for n in $levels; do echo "$n"; done | sort -nr)
fi

runLevel() {
  local n="$1" status=0
  if [ "$parOnly" -eq 1 ]; then
    "$solver" --level "$n" --par-only --within "$within" --jobs "$jobs" --out "$solutions/level$n.txt" \
      >"$out/level$n.log" 2>&1 || status=$?
  else
    "$solver" --level "$n" --jobs "$jobs" --out "$out/level$n.txt" >"$out/level$n.log" 2>&1 || status=$?
  fi
  grep '^| ' "$out/level$n.log" | tail -n 1 >"$out/level$n.row" || true
  echo "$status" >"$out/level$n.status"
  echo "level $n: exit $status, $(cat "$out/level$n.row")"
}

started=$SECONDS
loadBefore="$(cut -d' ' -f1-3 /proc/loadavg)"
for n in $order; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  runLevel "$n" &
done
wait

table="$out/results.md"
{
  echo "Run with --jobs $jobs, $parallel level(s) at a time, on $(nproc) cores; load average $loadBefore at the start."
  echo
  if [ "$parOnly" -eq 1 ]; then
    echo "| level | shots allowed | par | stored shots | time | candidates | searched for fewer |"
    echo "|---|---|---|---|---|---|---|"
  else
    echo "| level | shots allowed | par found | par stored | first win | candidates | a second | a second a worker | searched for fewer |"
    echo "|---|---|---|---|---|---|---|---|---|"
  fi
  for n in $levels; do
    if [ -s "$out/level$n.row" ]; then cat "$out/level$n.row"; else echo "| $n | | | | | | no result |"; fi
  done
} >"$table"
failed=0
for n in $levels; do
  [ "$(cat "$out/level$n.status" 2>/dev/null || echo 1)" = 0 ] || failed=$((failed + 1))
done
echo "$(( SECONDS - started )) s in all; $failed level(s) without a win; load average $(cut -d' ' -f1-3 /proc/loadavg) at the end." |
  tee -a "$table"
echo "table: $table"
[ "$failed" -eq 0 ]
