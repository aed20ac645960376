#!/usr/bin/env bash
# The core check refuses an include that points up a layer: each case adds
# one to a copy of the sources and expects the check to name it.
# Usage: upward_include.sh CXX SOURCE_DIR
set -euo pipefail
cxx=$1 src=$2
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cases=(
  "render/display.cpp app/run.h"                # the renderer on the program
  "frame/frame.h tables/tables.h"               # the lowest layer on the next
  "app/run_frame.cpp platform/allegro/screen.h" # the program on one platform
  "inspect/map.cpp tools/script.h"              # the core on a tool
)
failed=0
for c in "${cases[@]}"; do
  read -r file included <<<"$c"
  rm -rf "${copy:?}"/*
  cp -r "$src"/{frame,tables,files,world,render,motion,inspect,platform,app,process} "$copy"/
  echo "#include \"$included\"" >>"$copy/$file"
  if out=$("$(dirname "$0")/core_alone.sh" "$cxx" "$copy" --layers-only 2>&1); then
    echo "upward_include: $file including $included passed the check" >&2
    failed=1
  elif ! grep -q "^core_alone: $file:[0-9]* includes $included, above its layer" <<<"$out"; then
    echo "upward_include: $file including $included refused with: $out" >&2
    failed=1
  fi
done
# The sources as they are pass.
"$(dirname "$0")/core_alone.sh" "$cxx" "$src" --layers-only || failed=1
exit $failed
