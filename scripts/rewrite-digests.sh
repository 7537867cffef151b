#!/usr/bin/env bash
# Records the final-state digests of the stored solutions anew, for a change
# that is meant to alter play: builds, replays every solution and rewrites
# levels/solutions/digests.json. Review the diff before committing it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" build
GORVANTA_REWRITE_DIGESTS=1 "$root/build/tests/gorvanta_tests" \
  --gtest_filter='SolutionReplay.EveryRecordedSolutionWinsItsLevelAndEndsInItsRecordedState'
