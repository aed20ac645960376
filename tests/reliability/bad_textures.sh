#!/usr/bin/env bash
# One spoilt texture file for each program, run as a process: it stops
# cleanly, with exit status 1, one line on stderr naming the file and the
# fault, nothing on stdout, no core, the folder untouched. The check runs
# before any screen opens, so no display is given. Every kind of spoilt file
# is checked in one process by bad_textures_test.
# Usage: bad_textures.sh GOOD_TEXTURE_DIR PROGRAM REPLAY BENCH
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
good=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c unlimited  # a crash would leave a core in the folder

# program|texture|kind|the phrase its message must carry
cases=(
  "$(realpath "$2")|brickd.pcx|stray-palette-byte|has 1 byte between the pixel data and the palette"
  "$(realpath "$3")|weirdo.pcx|run-across-row|has a run across the end of row 0"
  "$(realpath "$2")|brick.pcx|side-256|is 256 x 256, needs 64 x 64"
  "$(realpath "$3")|weirdo.pcx|own-palette|has a palette of its own: its colour"
  "$(realpath "$4")|brick.pcx|own-palette|has a palette of its own: its colour"
)
listing() { find "$1" -printf '%P %y %s %T@ %m\n' | sort; }

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r prog name kind phrase <<<"$entry"
  dir=$work/$(basename "$prog")-$kind
  "$here/make_bad_texture.py" "$good" "$dir" "$name" "$kind"
  before=$(listing "$dir")
  set +e
  # A trivial script on stdin for the replay tool; the others ignore it.
  (cd "$dir" && echo frame | env -u DISPLAY timeout -s KILL 30 "$prog" >"$work/out" 2>"$work/err")
  status=$?
  set -e
  why=""
  [ "$status" -eq 1 ] || why="exit status $status, wanted 1"
  [ -z "$why" ] && [ "$(wc -l <"$work/err")" -ne 1 ] && why="stderr has $(wc -l <"$work/err") lines"
  [ -z "$why" ] && ! grep -qF "\"$name\": $phrase" "$work/err" && why="message lacks \"$name\": $phrase"
  [ -z "$why" ] && [ -s "$work/out" ] && why="wrote to stdout"
  [ -z "$why" ] && [ "$(listing "$dir")" != "$before" ] && why="the folder changed"
  if [ -n "$why" ]; then
    failed=$((failed + 1))
    echo "FAIL $(basename "$prog") $name $kind: $why" >&2
    sed 's/^/  | /' "$work/err" >&2
  fi
done
echo "bad textures: ${#cases[@]} programs tried, $failed failed"
[ "$failed" -eq 0 ]
