#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (and AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, then runs each target on its
# committed corpus: fuzz.sh [SECONDS per target, default 5] [extra libFuzzer
# options]. New inputs go to build-fuzz/corpus, never to the committed one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-5}"
shift || true
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGORVANTA_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target fuzz_targets -j"${GORVANTA_JOBS:-$(nproc)}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in fuzz_store fuzz_script fuzz_command_line fuzz_level; do
  corpus="$root/fuzz/corpus/${target#fuzz_}"
  work="$build/corpus/${target#fuzz_}"
  mkdir -p "$work"
  dict=()
  [ -f "$root/fuzz/${target#fuzz_}.dict" ] && dict=(-dict="$root/fuzz/${target#fuzz_}.dict")
  echo "fuzz: $target for ${seconds}s"
  (cd "$build" && "$build/fuzz/$target" "$work" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$@" 2>"$build/$target.log") ||
    { tail -n 60 "$build/$target.log"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$build/$target.log" | tr '\n' ' '
  echo
done
