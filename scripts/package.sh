#!/usr/bin/env bash
# Builds the game and makes an installable .deb of it in build/package/:
# the binary in /usr/bin, its assets and data in /usr/share/gorvanta, the
# painter of levels played from a file in /usr/libexec/gorvanta, a desktop
# entry and an icon. With "test", it then unpacks the package into
# a temporary root and plays level 1 headless from there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
GORVANTA_TARGETS="gorvanta gorvanta-assetgen" bash "$root/scripts/build.sh" build
rm -rf "$root/build/package"
(cd "$root/build" && cpack -G DEB >/dev/null)
deb="$(ls "$root"/build/package/gorvanta_*.deb)"
echo "$deb"
[ "${1:-}" = test ] || exit 0

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
for f in usr/bin/gorvanta usr/libexec/gorvanta/gorvanta-assetgen usr/share/applications/gorvanta.desktop usr/share/icons/hicolor/256x256/apps/gorvanta.png \
  usr/share/gorvanta/assets/main_menu_iphone.png usr/share/gorvanta/data/levels/level1.json; do
  [ -e "$tmp/$f" ] || { echo "package: $f is missing" >&2; exit 1; }
done
# Started from the unpacked root, away from the build tree, the game must
# win level 1 with its stored shot, and read its data and assets from
# there: a figure moved in the unpacked level is where the game shows it,
# and a picture taken out of the unpacked assets is missed by name.
cd "$tmp"
events="$("$tmp/usr/bin/gorvanta" --headless --scene level1 --script "$root/levels/solutions/level1.txt" --events -)"
grep -q '"event":"outcome","result":"won"' <<<"$events" || { echo "package: level 1 was not won" >&2; exit 1; }
sed -i 's/"at": \[430, 229.5\]/"at": [333, 229.5]/' "$tmp/usr/share/gorvanta/data/levels/level1.json"
echo "500 dump -" >"$tmp/dump.txt"
"$tmp/usr/bin/gorvanta" --headless --scene level1 --script "$tmp/dump.txt" --events - |
  grep -q '"image":"target.png","x":333.0' || { echo "package: the installed level data is not the one read" >&2; exit 1; }
rm "$tmp"/usr/share/gorvanta/assets/grass.png*
if "$tmp/usr/bin/gorvanta" --headless --scene level1 --until 500 2>"$tmp/err.txt"; then
  echo "package: the game ran without the installed grass.png: it reads assets from elsewhere" >&2
  exit 1
fi
grep -q "grass.png" "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; exit 1; }
# A level played from a file is painted by the installed painter: the
# game plays it, and a painter that fails in its place is the one called.
level="$tmp/level.json"
cp "$root/tests/fixtures/level41.json" "$level"
"$tmp/usr/bin/gorvanta" --headless --level-file "$level" --until 500 --events - |
  grep -q '"event":"levelFile","action":"load"' || { echo "package: a level file does not play installed" >&2; exit 1; }
painter="$tmp/usr/libexec/gorvanta/gorvanta-assetgen"
# Written beside it and renamed over it: the file a process may still be
# leaving is not written to.
printf '#!/bin/sh\ntouch "%s.called"\nexit 1\n' "$painter" >"$tmp/fake-painter"
chmod +x "$tmp/fake-painter"
mv "$tmp/fake-painter" "$painter"
"$tmp/usr/bin/gorvanta" --headless --level-file "$level" --until 500 >/dev/null 2>&1 || true
[ -e "$painter.called" ] || { echo "package: the game paints a level file with a painter from elsewhere" >&2; exit 1; }
echo "package: unpacked into a temporary root; from there level 1 is won headless, with the installed data and" \
  "assets, and a level file is painted by the installed painter"
