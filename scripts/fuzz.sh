#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (and AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, then runs each target on its
# committed corpus and on large seeds made here (over 100 KB each): fuzz.sh
# [SECONDS per target, default 5] [extra libFuzzer options]. FUZZ_TARGETS
# picks targets ("store script", say). New inputs go to build-fuzz/corpus,
# never to the committed one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-5}"
shift || true
build="$root/build-fuzz"
# The level fuzzer plays levels with the game's pictures: those of a built
# game (GORVANTA_FUZZ_ASSETS, else the build tree's), else made here by a
# plain build.
assets="${GORVANTA_FUZZ_ASSETS:-$root/build/assets}"
if [ ! -d "$assets" ]; then
  cmake -S "$root" -B "$root/build-fuzz-assets" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build-fuzz-assets" --target assets -j"${GORVANTA_JOBS:-$(nproc)}"
  assets="$root/build-fuzz-assets/assets"
fi
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGORVANTA_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DGORVANTA_FUZZ_ASSET_DIR="$assets" >/dev/null
cmake --build "$build" --target fuzz_targets -j"${GORVANTA_JOBS:-$(nproc)}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Large inputs of each kind: a long save file, a long script, a long
# argument, and levels padded out or with more objects than a level holds.
large_seeds() {
  local work="$1"
  case "$2" in
    store) printf 'level7Stars=3\n%.0s' $(seq 9000) >"$work/large-seed" ;;
    script) printf '100 move 0 10 10\n%.0s' $(seq 7500) >"$work/large-seed" ;;
    command_line) { printf -- '--headless\0--scene\0'; head -c 120000 /dev/zero | tr '\0' a; } >"$work/large-seed" ;;
    level)
      { cat "$root/levels/data/level11.json"; head -c 110000 /dev/zero | tr '\0' ' '; } >"$work/large-seed-padded"
      {
        printf '{"level": 2, "objects": ['
        printf '{"type": "rect", "topLeft": [%d, 10], "size": [4, 4]},' $(seq 2500)
        printf '{"type": "rect", "topLeft": [0, 0], "size": [4, 4]}]}'
      } >"$work/large-seed-many"
      ;;
  esac
}

for target in ${FUZZ_TARGETS:-fuzz_store fuzz_script fuzz_command_line fuzz_level}; do
  target="fuzz_${target#fuzz_}"
  corpus="$root/fuzz/corpus/${target#fuzz_}"
  work="$build/corpus/${target#fuzz_}"
  mkdir -p "$work"
  large_seeds "$work" "${target#fuzz_}"
  dict=()
  [ -f "$root/fuzz/${target#fuzz_}.dict" ] && dict=(-dict="$root/fuzz/${target#fuzz_}.dict")
  echo "fuzz: $target for ${seconds}s"
  (cd "$build" && "$build/fuzz/$target" "$work" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -max_len=200000 \
    -rss_limit_mb=2048 -print_final_stats=1 "$@" 2>"$build/$target.log") ||
    { tail -n 60 "$build/$target.log"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$build/$target.log" | tr '\n' ' '
  echo
done
