#!/usr/bin/env bash
# Draws the pictures of docs/how-it-works.md: for each pose, the view beside
# the overhead map of its walk, both from portalwalk-replay's snapshot and map
# lines, and, where the rooms walked are small on the map, those rooms
# enlarged. Needs ImageMagick's convert and an X display (without a desktop:
# tests/with_xvfb.sh docs/guide-pictures.sh).
# Usage: docs/guide-pictures.sh [BUILD_DIR]   (default: build/ beside docs/)
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$docs")
build=$(cd "${1:-$docs/../build}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name | world file (- for the built-in world) | pose X Y ANGLE SECTOR |
# part of the 400 x 600 map to enlarge, or none
poses=(
  "walk-opening|-|0 0 6144 0|104x232+230+20"
  "walk-two-openings|-|-245760 -180224 7819 0|104x232+230+20"
  "walk-hall|-|327680 -1966080 380 5|none"
  "walk-side-by-side|worlds/two-openings.world|0 196608 0 0|none"
)

cd "$build"  # the replay loads the textures from here
for entry in "${poses[@]}"; do
  IFS='|' read -r name world pose crop <<<"$entry"
  echo "$name: pose $pose"
  worldArgs=()
  [ "$world" = - ] || worldArgs=(--world "$repo/$world")
  printf 'pose %s\nframe\nsnapshot %s\nmap %s\n' "$pose" "$tmp/view.pcx" "$tmp/map.pcx" |
    ./portalwalk-replay "${worldArgs[@]}"
  zoom=()
  if [ "$crop" != none ]; then
    # Whole pixels, enlarged without smoothing, as tall as the view.
    zoom=(\( "$tmp/map.pcx" -crop "$crop" +repage -filter point -resize x600 \))
  fi
  convert "$tmp/view.pcx" "$tmp/map.pcx" "${zoom[@]}" +append -strip "$docs/$name.png"
done
