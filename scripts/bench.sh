#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmark suite; extra
# arguments go to the benchmark (e.g. --benchmark_filter=Draw/software).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" build
cd "$root/build"
exec bench/gorvanta_bench --benchmark_counters_tabular=true "$@"
