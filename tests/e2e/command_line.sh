#!/usr/bin/env bash
# --help and --version answer, and a wrong argument gets the usage line,
# without a display: with DISPLAY unset, any attempt to open one would end
# in the display message and status 1 instead.
# Usage: command_line.sh PROGRAM TEXTURE_DIR
source "$(dirname "$0")/common.sh"

# What a recording must never write over: the world file, a texture, a FIFO.
printf 'vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nsector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\nwall 3 0 brick\nstart 2 2 0 0\n' >"$work/w.world"
mkfifo "$logs/fifo"  # beside the folder, whose files are read for its checksums
before=$(folder_state)
# arguments | status | a line of stdout (regex) | stderr (regex; empty: nothing)
cases=(
  "--record w.world w.world|2||^portalwalk: cannot write the recording \"w.world\": it is the world file\$"
  "--record ./w.world w.world|2||^portalwalk: cannot write the recording \"./w.world\": it is the world file\$"
  "--record brick.pcx|2||^portalwalk: cannot write the recording \"brick.pcx\": it is the texture brick.pcx\$"
  "--record $logs/fifo w.world|2||^portalwalk: cannot write the recording \"$logs/fifo\": not a regular file\$"
  "--help|0|^  Alt\\+Enter +switch between the full screen and a window\$|"
  "--version|0|^portalwalk [0-9]+\\.[0-9]+\\.[0-9]+\$|"
  "--fly|2||^usage: portalwalk "
  "--help --version|2||^usage: portalwalk "
  "-h|2||^usage: portalwalk "
  "--record|2||^usage: portalwalk "
  "--record walk.txt a.world b.world|2||^usage: portalwalk "
  "--record a.txt --record b.txt|2||^usage: portalwalk "
  "--record a.txt --help|2||^usage: portalwalk .*\\[--record FILE\\] \\[WORLD\\]"
  "w.world --record w.world|2||^portalwalk: cannot write the recording \"w.world\": it is the world file\$"
  "w.world --record $logs/fifo|2||^portalwalk: cannot write the recording \"$logs/fifo\": not a regular file\$"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r args want out_re err_re <<<"$entry"
  echo "portalwalk $args"
  status=0
  # shellcheck disable=SC2086 # the arguments are split on purpose
  (cd "$work" && timeout 5 env -u DISPLAY "$program" $args >"$logs/stdout" 2>"$logs/stderr") ||
    status=$?
  [ "$status" -eq "$want" ] || fail "portalwalk $args: exit status $status, expected $want"
  if [ -n "$out_re" ]; then
    grep -Eq "$out_re" "$logs/stdout" || fail "portalwalk $args: no line matching '$out_re'"
  else
    [ ! -s "$logs/stdout" ] || fail "portalwalk $args: wrote to stdout"
  fi
  if [ -n "$err_re" ]; then
    [ "$(wc -l <"$logs/stderr")" -eq 1 ] || fail "portalwalk $args: expected one line on stderr"
    grep -Eq "$err_re" "$logs/stderr" || fail "portalwalk $args: stderr does not match '$err_re'"
  else
    [ ! -s "$logs/stderr" ] || fail "portalwalk $args: wrote to stderr"
  fi
done
# Every key the program reads is listed.
(cd "$work" && env -u DISPLAY "$program" --help) >"$logs/stdout"
# Each at the start of a line of the key table, so "F" is not found in a word.
for k in "Up / Down" "Left / Right" "Alt or AltGr" Shift "W / S, A / D" "Q / E" Tab "+ / -" C F \
  Space Backspace H F5 F12 Alt+Enter Esc "--record FILE"; do
  grep -qE "^  ${k//+/\\+}[ ,]" "$logs/stdout" || fail "--help does not list $k"
done
expect_folder_unchanged "$before"
echo "The command line is answered without a display."
