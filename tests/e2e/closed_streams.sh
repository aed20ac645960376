#!/usr/bin/env bash
# Each program started with one of its standard streams closed: the X
# connection must not take that descriptor, so messages, frame lines and
# scripts go where they belong and every run ends as it should.
# Usage: closed_streams.sh PROGRAM TEXTURE_DIR REPLAY BENCH (under a virtual X server)
source "$(dirname "$0")/common.sh"
replay=$(realpath "$3")
bench=$(realpath "$4")

printf 'frame\n' >"$logs/good.txt"
printf 'fly\n' >"$logs/bad.txt"
# name | program | stream closed | textures | arguments | exit status | stdout holds | stderr holds
# "-" stands for nothing; a missing texture makes the start-up fail.
cases=(
  "program, stderr closed|$program|2|missing|-|1|-|-"
  "program, stdout closed|$program|1|missing|-|1|-|\"brick.pcx\": file not found"
  "program, stdin closed|$program|0|missing|-|1|-|\"brick.pcx\": file not found"
  "replay, stdout closed|$replay|1|good|$logs/good.txt|0|-|-"
  "replay, stdin closed|$replay|0|good|-|0|-|-"
  "replay, stderr closed|$replay|2|good|$logs/bad.txt|2|-|-"
  "bench, stdout closed|$bench|1|good|--frames 3|0|-|-"
  "bench, stdin closed|$bench|0|good|--frames 3|0|ratio=|-"
  "bench, stderr closed|$bench|2|missing|--frames 3|1|-|-"
)

tried=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name prog stream textures args want out_has err_has <<<"$entry"
  [ "$textures" = good ] || rm -f "$work/brick.pcx"
  [ "$textures" = missing ] || cp "$texture_dir/brick.pcx" "$work/"
  argv=()
  [ "$args" = - ] || read -r -a argv <<<"$args"
  : >"$logs/stdout"
  : >"$logs/stderr"
  status=0
  case $stream in
  0) (cd "$work" && exec timeout 30 "$prog" "${argv[@]}" <&- >"$logs/stdout" 2>"$logs/stderr") || status=$? ;;
  1) (cd "$work" && exec timeout 30 "$prog" "${argv[@]}" </dev/null >&- 2>"$logs/stderr") || status=$? ;;
  2) (cd "$work" && exec timeout 30 "$prog" "${argv[@]}" </dev/null >"$logs/stdout" 2>&-) || status=$? ;;
  esac
  tried=$((tried + 1))
  echo "$name: exit status $status"
  [ "$status" -ne 124 ] || fail "$name: still running after 30 s"
  [ "$status" -eq "$want" ] || fail "$name: exit status $status, expected $want"
  [ "$out_has" = - ] || grep -qF -- "$out_has" "$logs/stdout" || fail "$name: stdout lacks $out_has"
  [ "$err_has" = - ] || grep -qF -- "$err_has" "$logs/stderr" || fail "$name: stderr lacks $err_has"
done
echo "$tried runs with a standard stream closed ended as they should."
