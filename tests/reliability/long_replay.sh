#!/usr/bin/env bash
# A long replay, the sanitizer build's main workload: a pose on every grid
# point of every sector at eight headings, then a random walk from the middle
# of each sector; every frame line is checked against the world. Then poses
# far outside the world, each with a few frames of walking: refused at their
# line with status 2 unless the named room holds the point, where only a
# clean end counts.
# Usage: long_replay.sh REPLAY ROUTE   (needs an X display)
set -euo pipefail
replay=$1 route=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "Writing the route ..."
{ "$route" grid; "$route" walk 7 2000; } >"$tmp/script"
echo "Replaying $(grep -c '^frame' "$tmp/script") frames ..."
"$replay" "$tmp/script" >"$tmp/frames"
"$route" check <"$tmp/frames"
"$route" wild >"$tmp/wild"
echo "Replaying $(grep -c '^pose' "$tmp/wild") poses at the ends of the coordinates ..."
refused=0
while read -r pose; do
  # The pose and the frame lines after it, up to the next pose.
  sed -n "/^$pose\$/,/^pose/{/^frame/p}" "$tmp/wild" | sed "1i $pose" >"$tmp/one"
  status=0
  "$replay" "$tmp/one" >/dev/null 2>"$tmp/err" || status=$?
  if [ "$status" -eq 2 ] && grep -q '^portalwalk-replay: line 1: the point .* is not inside sector' "$tmp/err"; then
    refused=$((refused + 1))
  elif [ "$status" -ne 0 ]; then
    echo "FAIL: $pose: status $status, $(cat "$tmp/err")"
    exit 1
  fi
done < <(grep '^pose' "$tmp/wild")
echo "refused $refused of them, the others played"
