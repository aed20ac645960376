#!/usr/bin/env bash
# The timed demo on a few frames: every figure is printed, the column drawer in
# use named, the ratio and then compose over memset after them, and a route of
# its own, the presenting bench (with the frame intervals) and --plain work
# too. No time is asserted.
# Usage: bench_test.sh PATH-TO-portalwalk-bench PATH-TO-portalwalk-bench-present
#        (in a folder with the textures)
set -euo pipefail
bench=$1 present=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expect() {  # expect OUTPUT REGEX...
  local out=$1; shift
  for re in "$@"; do
    grep -Eq "$re" <<<"$out" || { echo "no line matching '$re' in:"; echo "$out"; exit 1; }
  done
}
n='[0-9]+'

ratios() {  # ratios OUTPUT: compose over floor, then over memset, as the last two lines
  expect "$(tail -n2 <<<"$1" | head -n1)" "^ratio=[0-9]+\.[0-9]+\$"
  expect "$(tail -n1 <<<"$1")" "^compose_over_memset=[0-9]+\.[0-9]+\$"
}
# The fast drawer runs wherever the processor has AVX-512 VBMI.
fast=plain
grep -qw avx512vbmi /proc/cpuinfo && fast=avx512vbmi
echo "this processor draws with: $fast"

echo "the tour, 4 frames"
out=$("$bench" --frames 4)
expect "$out" "^path=$fast\$" "^frames=4 compose_ns_median=$n compose_ns_min=$n\$" \
  "^floor_ns_median=$n\$" "^memset_ns_median=$n\$"
ratios "$out"

echo "the plain column loop"
out=$("$bench" --frames 2 --plain)
expect "$out" "^path=plain\$" "^frames=2 "
ratios "$out"

echo "a route of its own, presented"
printf '# two frames in the hall\npose 600000 -1600000 5000 5\nframe left\nframe up\n' >"$tmp/route.txt"
out=$("$present" "$tmp/route.txt")
ms='[0-9]+\.[0-9]{2}'
expect "$out" "^frames=2 " "^present_fps=[0-9]+\.[0-9]\$" "^interval_ms_p50=$ms\$" \
  "^interval_ms_p95=$ms\$" "^interval_ms_sd=$ms\$"
# The figures first, the ratio after them.
expect "$(grep -A1 '^interval_ms_sd=' <<<"$out" | tail -n1)" "^ratio="
ratios "$out"

# Each bench names itself; the one that shows nothing points --present to the other.
printf 'frame\nfly\n' >"$tmp/bad.txt"
while IFS='|' read -r what tool args message; do
  echo "$what"
  status=0
  # shellcheck disable=SC2086
  "$tool" $args 2>"$tmp/err" >/dev/null </dev/null || status=$?
  [ "$status" -eq 2 ] || { echo "$what: status $status, wanted 2"; exit 1; }
  expect "$(cat "$tmp/err")" "$message"
done <<EOF
a bad route|$bench|$tmp/bad.txt|^portalwalk-bench: .*line 2: unknown command
a bad route, presenting|$present|$tmp/bad.txt|^portalwalk-bench-present: .*line 2: unknown command
--present|$bench|--present|^portalwalk-bench: --present: portalwalk-bench-present shows the frames\$
EOF
echo "ok"
