#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image,
# SDL2_mixer, Box2D, pixman, libpng, zlib) from Debian's own source
# packages with Emscripten, static, into a prefix kept outside the clone
# and named by the package versions, so later runs reuse it.
# Prints the prefix's path on its last line.
set -euo pipefail
cache="${GORVANTA_WEB_CACHE:-$HOME/.cache/gorvanta-web}"
jobs="${GORVANTA_WEB_JOBS:-$(nproc)}"
sources=(libsdl2 libsdl2-image libsdl2-mixer box2d pixman libpng1.6 zlib)

# Debian's source packages: a deb-src entry for the main archive the
# machine already uses (its first entry; the security archive serves no
# sources here).
if ! apt-get source --print-uris zlib >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  entry=/etc/apt/sources.list.d/gorvanta-deb-src.sources
  awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1' /etc/apt/sources.list.d/debian.sources |
    sed 's/^Types: deb$/Types: deb-src/' |
    "${sudo_cmd[@]}" tee "$entry" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

key=""
for s in "${sources[@]}"; do
  key+="$s=$(apt-cache showsrc "$s" | sed -n 's/^Version: //p' | sort -V | tail -1);"
done
prefix="$cache/prefix-$(printf '%s' "$key" | sha256sum | cut -c1-16)"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
# A source whose Debian diff is not served (pixman's) still leaves its
# original tarball, which orig() unpacks.
for s in "${sources[@]}"; do apt-get source -qq "$s" >/dev/null 2>&1 || true; done

unpacked() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
orig() { # a source whose Debian diff was not unpacked: its original tarball
  local dir
  dir="$(unpacked "$1")"
  if [ -z "$dir" ]; then
    tar xf "$(ls "$work"/"$2"_*.orig.tar.* | head -1)" -C "$work"
    dir="$(unpacked "$1")"
  fi
  echo "$dir"
}

cmake_build() { # dir, extra cmake args...
  local dir="$1"
  shift
  emcmake cmake -S "$dir" -B "$dir/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$dir/build-web" -j"$jobs" >/dev/null
  cmake --install "$dir/build-web" >/dev/null
}

configure_build() { # dir, the subfolder that holds the library ("." for all), extra configure args...
  local dir="$1" part="$2"
  shift 2
  (cd "$dir" && emconfigure ./configure --prefix="$prefix" "$@" >/dev/null &&
    emmake make -C "$part" -j"$jobs" >/dev/null && emmake make -C "$part" install >/dev/null)
  if [ "$part" != . ]; then (cd "$dir" && emmake make install-pkgconfigDATA >/dev/null); fi
}

# Emscripten's link step runs node scripts that need Debian's own node
# modules (node-acorn), which the machine's node does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export CFLAGS="-O2" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
configure_build "$(orig zlib zlib)" . --static
cmake_build "$(orig libpng1.6 libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# pixman's tests and demos do not link for the browser: only its library.
configure_build "$(orig pixman pixman)" pixman --host=wasm32-unknown-emscripten --disable-shared --enable-static --disable-gtk --disable-libpng \
  --disable-openmp
cmake_build "$(orig box2d box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
cmake_build "$(orig libsdl2 libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_build "$(orig libsdl2-image libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_build "$(orig libsdl2-mixer libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
touch "$prefix/.complete"
echo "$prefix"
