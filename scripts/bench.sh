#!/usr/bin/env bash
# Builds and runs the benchmark suite; extra arguments go to the benchmark
# (e.g. --benchmark_filter=SolverCandidates, whose session/s and toQuit/s
# columns are the solver's candidates a second on one core as it plays them
# now and as it played them before, side by side). GORVANTA_BUILD_JOBS
# bounds the compile jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"${GORVANTA_BUILD_JOBS:-$(nproc)}" --target gorvanta_bench
cd "$root/build"
exec bench/gorvanta_bench --benchmark_counters_tabular=true "$@"
