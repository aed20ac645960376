#!/usr/bin/env bash
# The commands docs/textures.md gives for a texture of one's own, run as
# written on a picture red above and blue below: the replay tool takes the
# set, and the wall ahead at the start shows red above the horizon and blue
# below it, so the file is on its side the right way round. Needs netpbm.
# Usage: texture_recipe.sh GOOD_TEXTURE_DIR REPLAY DOC
set -euo pipefail
good=$(realpath "$1")
replay=$(realpath "$2")
doc=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$good"/weirdo.pcx "$good"/brick.pcx "$good"/brickd.pcx .
pnmcat -tb <(ppmmake red 64 32) <(ppmmake blue 64 32) | pnmtojpeg >my-wall.jpg 2>/dev/null
# The doc's indented lines are its commands; the picture is my-wall.jpg there too.
sed -n 's/^    //p' "$doc" >recipe.sh
grep -q 'brick.pcx$' recipe.sh || { echo "FAIL: no command writing brick.pcx in $doc"; exit 1; }
bash -euo pipefail recipe.sh 2>recipe.err || { cat recipe.err; echo "FAIL: the commands failed"; exit 1; }
printf 'frame\nsnapshot start.pcx\n' | "$replay" >/dev/null || { echo "FAIL: the set was refused"; exit 1; }
# The colour of column 400 at a row, as "R G B".
colour() { pcxtoppm start.pcx | pamcut -left 400 -top "$1" -width 1 -height 1 | pamtopnm -plain | tail -n 1; }
above=$(colour 280)
below=$(colour 320)
echo "column 400: row 280 is ($above), row 320 is ($below)"
read -r r g b <<<"$above"
[ "$r" -gt 200 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ] || { echo "FAIL: not red above the horizon"; exit 1; }
read -r r g b <<<"$below"
[ "$b" -gt 200 ] && [ "$r" -lt 60 ] && [ "$g" -lt 60 ] || { echo "FAIL: not blue below the horizon"; exit 1; }
echo "The documented commands make a texture the programs take and draw upright."
