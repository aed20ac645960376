#!/usr/bin/env bash
# Builds the page into build-web/ (index.html at its root, the core as
# WebAssembly, the textures and the worlds): a static folder any web host can
# serve as it is. The CMake build itself is in build-wasm/; with
# BUILD_TESTING=ON (as ./test asks) the wasm tests are built there too.
# Installs Debian's emscripten and what it needs when missing; nothing is
# downloaded at build time (no emscripten "ports").
set -euo pipefail
cd "$(dirname "$0")/.."
tools/need-packages.sh emscripten cmake make python3-markdown imagemagick webp
# em++ runs its JavaScript parts under the machine's node, which may not be
# Debian's: Debian's acorn is found only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p build-wasm
log=build-wasm/build.log
if ! { emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
  -DPORTALWALK_SITE="$PWD/build-web" "$@" &&
  cmake --build build-wasm -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "The page's build failed; all its output is in $log"
  exit 1
fi
