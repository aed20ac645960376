# Shared by the end-to-end scripts, which source it with the program's path
# and the folder holding its textures as $1 and $2. Each script gets a fresh
# working folder with copies of the three textures; whatever the script ends
# with, the program it started is stopped and the folder removed.
set -euo pipefail

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
texture_dir=$(realpath "$2")
test_name=$(basename "$0" .sh)
work=$(mktemp -d)
logs=$(mktemp -d)
# Screenshots are kept beside the test run so a failure can be looked at.
shots="$PWD/e2e-output/$test_name"
rm -rf "$shots"
mkdir -p "$shots"
pid=""

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work" "$logs"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$logs"/stdout "$logs"/stderr; do
    [ -s "$f" ] && { echo "--- program $(basename "$f"):" >&2; cat "$f" >&2; }
  done
  echo "screenshots: $shots" >&2
  exit 1
}

screen() { "$e2e_dir/screen.py" "$texture_dir" "$@"; }

cp "$texture_dir"/weirdo.pcx "$texture_dir"/brick.pcx "$texture_dir"/brickd.pcx "$work"/

# Names and checksums of the working folder: the program must write nothing.
folder_state() { (cd "$work" && find . -mindepth 1 -printf '%p\n' | sort | xargs -r md5sum); }

expect_folder_unchanged() {
  [ "$(folder_state)" = "$1" ] || fail "the program changed its working folder: $(ls -A "$work")"
}

start_program() {  # [ARG ...] for the program
  (cd "$work" && exec "$program" "$@" >"$logs/stdout" 2>"$logs/stderr") &
  pid=$!
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Polls until the program has ended, for at most $1 seconds; sets $status.
wait_for_exit() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "the program was still running after $1 s"
  status=0
  wait "$pid" || status=$?
  pid=""
}

take_screenshot() {
  xwd -root -silent | convert xwd:- "$shots/$1.png"
  echo "$shots/$1.png"
}

# Waits for the window, then for the first drawn frame (the ceiling colour
# above the horizon), for at most 10 s: a loaded machine starts slowly.
# Prints the screenshot that showed it.
wait_for_view() {
  local deadline=$(($(now_ms) + 10000)) shot i=0
  until xdotool search --class allegro >/dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no window of class allegro appeared within 10 s"
    sleep 0.05
  done
  while [ "$(now_ms)" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before drawing a frame"
    i=$((i + 1))
    shot=$(take_screenshot "view-$i")
    screen drawn "$shot" && { echo "$shot"; return; }
    sleep 0.05
  done
  fail "no frame with the ceiling colour appeared within 10 s"
}

# Presses F12 and waits for at most 5 s for the picture it saves.
# Usage: save_picture FILE
save_picture() {
  local deadline
  xdotool key F12
  deadline=$(($(now_ms) + 5000))
  until [ -s "$1" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "F12 saved no $1 within 5 s"
    sleep 0.05
  done
}

# The program reads held keys from its key array, which a tap of about 12 ms
# can slip past: hold each key for a real moment.
hold_key() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# Takes screenshots until "screen CHECK SHOT ARG..." passes, for at most 5 s;
# prints the screenshot that passed. Usage: wait_for_screen NAME CHECK [ARG ...]
wait_for_screen() {
  local name=$1 check=$2 deadline=$(($(now_ms) + 5000)) shot i=0
  shift 2
  while [ "$(now_ms)" -lt "$deadline" ]; do
    i=$((i + 1))
    shot=$(take_screenshot "$name-$i")
    screen "$check" "$shot" "$@" >&2 && { echo "$shot"; return 0; }
    sleep 0.1
  done
  return 1
}

# Takes screenshots until two in a row show the same view, for at most 5 s;
# prints the second. With no key held the program draws one frame over and
# over, so this is the view once the last keys have had their effect.
# Usage: wait_for_still NAME
wait_for_still() {
  local name=$1 deadline=$(($(now_ms) + 5000)) last shot i=0
  last=$(take_screenshot "$name-0")
  while [ "$(now_ms)" -lt "$deadline" ]; do
    i=$((i + 1))
    shot=$(take_screenshot "$name-$i")
    screen same "$last" "$shot" >/dev/null && { echo "$shot"; return 0; }
    last=$shot
  done
  return 1
}

# Holds KEY until "screen CHECK SHOT ARG..." passes, for at most 10 s, then
# lets it go; prints the screenshot that passed. A loaded machine draws
# fewer frames a second: it takes longer, but gets there.
# Usage: hold_until KEY NAME CHECK [ARG ...]
hold_until() {
  local key=$1 name=$2 check=$3 deadline=$(($(now_ms) + 10000)) shot i=0
  shift 3
  xdotool keydown "$key"
  while [ "$(now_ms)" -lt "$deadline" ]; do
    i=$((i + 1))
    shot=$(take_screenshot "$name-$i")
    if screen "$check" "$shot" "$@" >&2; then
      xdotool keyup "$key"
      echo "$shot"
      return 0
    fi
  done
  xdotool keyup "$key"
  return 1
}

# Walks toward the wall ahead in short holds of Up, each 0.05 s (3 or 4
# frames at 70 a second, about half a unit), until the view, once still,
# shows the wall in the centre column at least LEAST rows tall, for at most
# 10 s; prints that view. A hold no frame saw (a loaded machine) walks
# nowhere and is tried again; unpaced, one hold would reach the wall.
# Usage: step_toward_wall NAME LEAST
step_toward_wall() {
  local name=$1 least=$2 deadline=$(($(now_ms) + 10000)) shot i=0
  while [ "$(now_ms)" -lt "$deadline" ]; do
    i=$((i + 1))
    # One xdotool for both: starting a second one may take longer than the hold.
    xdotool keydown Up sleep 0.05 keyup Up
    shot=$(wait_for_still "$name-$i") || return 1
    screen wall "$shot" rows "$least" 100000 >&2 && { echo "$shot"; return 0; }
  done
  return 1
}
