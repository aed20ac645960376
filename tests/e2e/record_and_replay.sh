#!/usr/bin/env bash
# --record writes the run as a replay script: keys held for a while, W and Q
# among them, a picture saved with F12 on the way, then Esc. The replay of
# the recording must end on the pose its last comment gives, after as many
# frames, and its snapshot of the frame F12 saved must equal that picture
# under the status lines, as must the picture F12 pressed in the replay
# keeps. A recording to a full disk is told at once and the run goes on.
# Usage: record_and_replay.sh PROGRAM TEXTURE_DIR REPLAY_TOOL (under a virtual X server)
source "$(dirname "$0")/common.sh"
replay=$(realpath "$3")

echo "Starting $program --record walk.txt in $work ..."
start_program --record walk.txt
wait_for_view >/dev/null

echo "Walking with Up and W, turning with Left and D, stepping aside with Q ..."
hold_key Up 0.4
hold_key Left 0.3
hold_key w 0.3
hold_key q 0.3
echo "F12 ..."
save_picture "$work/portalwalk-001.pcx"
hold_key d 0.3
hold_key Down 0.2
xdotool key Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the run ended with status $status"

cp "$work/walk.txt" "$shots/walk.txt"
frames=$(grep -c '^frame' "$work/walk.txt") || fail "the recording holds no frame line"
last=$(tail -n 1 "$work/walk.txt")
drawn='\(in the world file: x=-?[0-9]+\.[0-9]{2} y=-?[0-9]+\.[0-9]{2} heading=[0-9]+\.[0-9]\)'
[[ $last =~ ^#\ last\ frame:\ (x=-?[0-9]+\ y=-?[0-9]+\ angle=[0-9]+\ sector=[0-9]+)\ $drawn$ ]] ||
  fail "the recording does not end with the last frame's pose: $last"
pose=${BASH_REMATCH[1]}
for keys in "up" "left" "left alt" "right"; do
  grep -qx "frame $keys" "$work/walk.txt" || fail "no frame holding just \"$keys\" was recorded"
done

echo "Replaying $frames frames ..."
(cd "$texture_dir" && "$replay" "$work/walk.txt") >"$logs/replay" || fail "the replay failed"
replayed=$(tail -n 1 "$logs/replay")
[ "$replayed" = "frame $frames $pose sc=${replayed##*sc=}" ] ||
  fail "the replay ended on \"$replayed\", the recording on frame $frames $pose"

# The frames up to the one F12 saved, then a snapshot of it.
saved=$(grep -m 1 '^# F12: portalwalk-001.pcx after frame ' "$work/walk.txt") ||
  fail "the recording does not say after which frame F12 saved its picture"
n=${saved##* }
awk -v n="$n" '/^frame/ { f++ } { print } f == n { exit }' "$work/walk.txt" >"$work/upto.txt"
echo "snapshot $work/replayed.pcx" >>"$work/upto.txt"
(cd "$texture_dir" && "$replay" "$work/upto.txt") >/dev/null || fail "the replay up to frame $n failed"
cp "$work/portalwalk-001.pcx" "$work/replayed.pcx" "$shots/"
screen pictures "$work/portalwalk-001.pcx" "$work/replayed.pcx" ||
  fail "F12's picture differs from the replay's frame $n under the status lines"

# F12 pressed in a script keeps the frame as the program's F12 keeps it.
awk -v n="$n" '/^frame/ { if (++f == n) print "press f12" } { print } f == n { exit }' \
  "$work/walk.txt" >"$work/f12.txt"
mkdir "$work/f12"
(cd "$work/f12" && "$replay" "$work/f12.txt") >/dev/null || fail "the replay pressing F12 failed"
[ -s "$work/f12/portalwalk-001.pcx" ] || fail "F12 in the replay kept no portalwalk-001.pcx"
cp "$work/f12/portalwalk-001.pcx" "$shots/replay-f12.pcx"
screen pictures "$work/portalwalk-001.pcx" "$work/f12/portalwalk-001.pcx" ||
  fail "F12's picture differs from the one F12 kept in the replay at frame $n"
echo "The replay of $frames recorded frames ended on $pose, and F12's picture is its frame $n,"
echo "in a snapshot and in the picture F12 keeps in the replay."

echo "Starting $program --record /dev/full: the failed write told at once, the run going on ..."
start_program --record /dev/full
wait_for_view >/dev/null
told='^portalwalk: cannot write the recording "/dev/full": No space left on device; the run goes on unrecorded$'
deadline=$(($(now_ms) + 5000))
until grep -Eq "$told" "$logs/stderr"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no word of the failed recording on stderr while running"
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null || fail "the run ended when the recording failed"
xdotool key Escape
wait_for_exit 10
[ "$status" -eq 1 ] || fail "a lost recording ended with status $status, not 1"
[ "$(grep -c 'cannot write the recording' "$logs/stderr")" -eq 2 ] ||
  fail "the failure is not told once as it happens and once at the end: $(cat "$logs/stderr")"
echo "A recording to a full disk was told at once, and the run went on to Esc."
