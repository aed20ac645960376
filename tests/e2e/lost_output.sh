#!/usr/bin/env bash
# Output that cannot be written is an error: with standard output on a full
# device each program ends with status 1 and one line naming the reason, and
# output that reaches its file still ends with 0. A pipe closed early still
# ends the replay by SIGPIPE.
# Usage: lost_output.sh PROGRAM TEXTURE_DIR REPLAY BENCH (under a virtual X server)
source "$(dirname "$0")/common.sh"
replay=$(realpath "$3")
bench=$(realpath "$4")
full="cannot write to standard output: No space left on device"

# NAME STATUS LINE OUTPUT COMMAND [ARG ...]: runs it in the working folder
# with one frame as its input (from a file: a pipe's writer could meet a
# program that never reads) and OUTPUT as its standard output.
expect() {
  local name=$1 expected=$2 line=$3 output=$4
  shift 4
  status=0
  (cd "$work" && "$@" <<<frame >"$output" 2>"$logs/stderr") || status=$?
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
  [ "$(cat "$logs/stderr")" = "$line" ] ||
    fail "$name: stderr is \"$(cat "$logs/stderr")\", expected \"$line\""
  echo "$name: status $status"
}

expect "--help to a full device" 1 "portalwalk: $full" /dev/full "$program" --help
expect "--version to a full device" 1 "portalwalk: $full" /dev/full "$program" --version
expect "the replay to a full device" 1 "portalwalk-replay: $full" /dev/full "$replay"
expect "the bench to a full device" 1 "portalwalk-bench: $full" /dev/full "$bench" --frames 3
expect "--help to a file" 0 "" "$logs/stdout" "$program" --help
expect "the replay to a file" 0 "" "$logs/stdout" "$replay"

echo "A pipe closed after the first line ..."
set +o pipefail
status=$( (cd "$work" && yes frame | head -n 5000 | "$replay" 2>"$logs/stderr" | head -n 1 >/dev/null
  echo "${PIPESTATUS[2]}") )
set -o pipefail
[ "$status" -eq 141 ] || fail "the replay into a closed pipe: exit status $status, expected 141 (SIGPIPE)"
echo "Lost output ended each program with status 1 and its line."
