#!/usr/bin/env bash
# Measures how the frame's cost grows with the world: for N = 2, 4, 8, 16 and
# 32, writes a chain of N rooms, an open N x N grid and an N x N grid with
# doorways, runs the bench on each with its route, and prints a table of the
# mean sector visits and compose time per frame.
# Usage: tools/world-scaling.sh [BUILD_DIR]   (default: build; needs a display)
set -euo pipefail
build=$(realpath "${1:-build}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$build"

figures() {  # figures KIND N: "rooms | visits (max) | ms (max)"
  ./make-world "$1" "$2" "$tmp/w" "$tmp/r"
  ./portalwalk-bench --world "$tmp/w" "$tmp/r" | awk -v rooms="$3" '
    /^world / {
      for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      printf "%d | %s (%d) | %.3f (%.3f)", rooms, v["sc_mean"], v["sc_max"],
        v["compose_ns_mean"] / 1e6, v["compose_ns_max"] / 1e6
    }'
}

echo "Sector visits and compose time per frame, mean (largest), over each world's route:"
echo
echo "| N | chain: rooms | visits | ms | open grid: rooms | visits | ms | doorway grid: rooms | visits | ms |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for n in 2 4 8 16 32; do
  echo "| $n | $(figures chain "$n" "$n") | $(figures grid "$n" $((n * n))) | $(figures doors "$n" $((n * n))) |"
done
