#!/usr/bin/env bash
# The game for the browser.
#   bash scripts/web.sh          installs what is missing, builds the libraries
#                                (once, kept in ~/.cache/gorvanta-web), the assets
#                                natively and the page into build-web/
#   bash scripts/web.sh serve    builds, then serves build-web/ on http://127.0.0.1:8480/
#   bash scripts/web.sh test     builds, then plays the page in headless Chromium and
#                                every stored solution under Node
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mode="${1:-build}"

web_packages=(emscripten chromium dpkg-dev python3)
missing=()
for pkg in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
# Node and npm may come from elsewhere than Debian; Debian's are the fallback.
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash scripts/install-deps.sh

prefix="$(bash scripts/web-deps.sh | tail -1)"
# nlohmann-json is headers only: Debian's copy goes into the prefix, so the
# browser build finds nothing of the host's include folder.
if [ ! -d "$prefix/share/cmake/nlohmann_json" ]; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi

GORVANTA_TARGETS="assets game_data" bash scripts/build.sh build
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DGORVANTA_WEB_PREFIX="$prefix" \
  -DGORVANTA_NATIVE_BUILD="$root/build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-web -j"$(nproc)"

case "$mode" in
  build) ;;
  serve)
    echo "Serving build-web/ on http://127.0.0.1:8480/"
    exec python3 -m http.server 8480 --bind 127.0.0.1 --directory build-web
    ;;
  test) bash web/test/run.sh ;;
  *) echo "usage: web.sh [build|serve|test]" >&2; exit 2 ;;
esac
