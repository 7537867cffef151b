#!/usr/bin/env bash
# Installs what is missing, checks the layout, then builds (warnings as
# errors) and runs every test twice: a normal build, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzz
# target for a few seconds on its committed corpus, checks the .deb, and
# builds and tests the browser build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

# The tree keeps the layout of the project's .clang-format.
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

bash "$root/scripts/build.sh" build -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The sanitizer tree builds only what its tests run (no benchmarks).
GORVANTA_TARGETS="gorvanta gorvanta_tests gorvanta-solver gorvanta_solver_tests" \
  bash "$root/scripts/build.sh" build-asan -DGORVANTA_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# The solver's searches (minutes of play each, under the sanitizers ten
# times that) test what the search finds; the sanitizers check the game's
# code, which every other test here plays, the solver's workers included.
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs" -E '^Solver(Search)?[.]')

bash "$root/scripts/fuzz.sh" "${GORVANTA_FUZZ_SECONDS:-5}"

# The .deb installs into a temporary root and plays from there.
bash "$root/scripts/package.sh" test

# The browser build: every stored solution under Node, level 1 in headless
# Chromium. Its libraries are built once and kept in ~/.cache/gorvanta-web.
bash "$root/scripts/web.sh" test
