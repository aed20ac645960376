#!/usr/bin/env bash
# The tools given world files: every kind of generated world loads and plays
# its route; pose lines take the world's own sector indices; a bad world is
# refused with status 2; the bench prints each frame's figures.
# Usage: world_tools.sh MAKE-WORLD REPLAY BENCH (in the folder with the textures)
set -euo pipefail
make_world=$1 replay=$2 bench=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for kind in chain grid doors; do
  echo "$kind 3: written, loaded, and its route played"
  "$make_world" "$kind" 3 "$tmp/$kind.world" "$tmp/$kind.route"
  out=$("$replay" --world "$tmp/$kind.world" "$tmp/$kind.route")
  [ "$(grep -c '^frame ' <<<"$out")" -eq 128 ] || fail "$kind: not 128 frame lines"
done

echo "pose sectors are the world's: 8 is the last of a 3 x 3 grid, 9 is none"
out=$(printf 'pose 655360 655360 0 8\nframe\n' | "$replay" --world "$tmp/grid.world")
grep -q ' sector=8 ' <<<"$out" || fail "pose into sector 8: $out"
status=0
printf 'pose 0 0 0 9\n' | "$replay" --world "$tmp/grid.world" 2>"$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "pose into sector 9: status $status"
grep -q 'line 1: SECTOR 9 is out of range 0..8' "$tmp/err" || fail "pose into sector 9: $(cat "$tmp/err")"

echo "a bad world: one line with its place, status 2, for both tools"
printf 'vertex 0 0\nsector\nwall 0 0 brick\n' >"$tmp/bad.world"
for tool in "$replay" "$bench"; do
  status=0
  "$tool" --world "$tmp/bad.world" </dev/null >/dev/null 2>"$tmp/err" || status=$?
  [ "$status" -eq 2 ] || fail "$tool: status $status for a bad world"
  [ "$(cat "$tmp/err")" = "$tmp/bad.world:3: a wall of zero length" ] ||
    fail "$tool: $(cat "$tmp/err")"
done

echo "the bench on a world: each frame's compose time and visits, then their means"
out=$("$bench" --frames 3 --world "$tmp/doors.world" "$tmp/doors.route")
for re in '^frame 3 compose_ns=[0-9]+ sc=[0-9]+$' '^world compose_ns_mean=[0-9]+ compose_ns_max=[0-9]+ sc_mean=[0-9.]+ sc_max=[0-9]+$' \
  '^frames=3 ' '^ratio='; do
  grep -Eq "$re" <<<"$out" || fail "no line matching '$re' in: $out"
done
out=$("$bench" --frames 2 --world "$tmp/chain.world")
grep -q '^frame 2 ' <<<"$out" || fail "the bench's own turn at the start: $out"
echo "ok"
