#!/usr/bin/env bash
# Draws the pictures of docs/how-it-works.md with portalwalk-replay, which
# shows nothing and needs no display, and ImageMagick's convert:
# - for each pose below, the view beside the overhead map of its walk (the
#   replay's snapshot and map lines) and, where the rooms walked are small on
#   the map, those rooms enlarged;
# - the stepping series: one frame frozen (F) and built again visit by visit
#   (Space), the large map (Tab twice, + twice) beside a strip of the view,
#   each picture as the screen shows it but for the status lines.
# Run it again after a change to the map, the stepping or the worlds.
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
# The stepping series: step-0.png (frozen, nothing drawn yet) to step-N.png.
step_pose="-245760 -180224 7000 0"

cd "$build"  # the replay loads the textures from here
for entry in "${poses[@]}"; do
  IFS='|' read -r name world pose crop <<<"$entry"
  echo "$name: pose $pose"
  worldArgs=()
  [ "$world" = - ] || worldArgs=(--world "$repo/$world")
  printf 'pose %s\nframe\nsnapshot %s\nmap %s\n' "$pose" "$tmp/view.pcx" "$tmp/map.pcx" |
    ./portalwalk-replay "${worldArgs[@]}" >/dev/null
  zoom=()
  if [ "$crop" != none ]; then
    # Whole pixels, enlarged without smoothing, as tall as the view.
    zoom=(\( "$tmp/map.pcx" -crop "$crop" +repage -filter point -resize x600 \))
  fi
  convert "$tmp/view.pcx" "$tmp/map.pcx" "${zoom[@]}" +append -strip "$docs/$name.png"
done

# The frame's visits are its sc; one picture before the first and one after each.
visits=$(printf 'pose %s\nframe\n' "$step_pose" | ./portalwalk-replay | sed -n 's/.* sc=//p')
echo "step-0 to step-$visits: pose $step_pose"
{
  printf 'pose %s\nframe\npress tab\nframe\npress tab plus\nframe\npress plus\nframe\n' "$step_pose"
  printf 'press f\nframe\nsnapshot %s\n' "$tmp/step-0.pcx"
  for ((v = 1; v <= visits; v++)); do
    printf 'press space\nframe\nsnapshot %s\n' "$tmp/step-$v.pcx"
  done
} | ./portalwalk-replay >/dev/null
rm -f "$docs"/step-*.png
for ((v = 0; v <= visits; v++)); do
  convert "$tmp/step-$v.pcx" -strip "$docs/step-$v.png"
done
