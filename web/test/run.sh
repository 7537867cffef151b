#!/usr/bin/env bash
# The browser build's tests, on a built build-web/: every stored solution
# wins under Node, and the page plays level 1 to a win in headless Chromium
# and keeps it over a reload.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bash "$here/replay-solutions.sh" "$root/build-web" "$root/build"
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
node "$here/browser.mjs" "$root/build-web"
