# Shared by end_signals.sh and killed.sh, after common.sh: runs started with
# every signal at its default, moments spread over a run to send a signal
# at, and the checks on the screen's shared-memory segments.
replay=$(realpath "$3")
since=$(date +%s)
runs=()  # the process numbers of every run, for the segment checks

# The replay waits on a script that never ends: a FIFO held open here.
mkfifo "$logs/script"
exec 7<>"$logs/script"

# Every shared-memory segment seen during the test, with its modes.
"$e2e_dir/watch_segments.py" >"$logs/segments" &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true; cleanup' EXIT

# A script's background job starts with SIGINT and SIGQUIT ignored, and the
# program keeps them so: these runs start with all four at their default.
# Returns once the program itself runs (not the shell that starts it).
start() {  # COMMAND [ARG ...]
  echo frame >&7  # for the replay; the program reads nothing
  (cd "$work" && exec env --default-signal=HUP,INT,QUIT,TERM "$@" <"$logs/script" \
    >"$logs/stdout" 2>"$logs/stderr") &
  pid=$!
  runs+=("$pid")
  local deadline=$(($(now_ms) + 10000))
  until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(realpath "$1")" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "$1 did not start within 10 s"
    sleep 0.01
  done
}

pause() { sleep "$(printf '0.%03d' $((RANDOM % $1)))"; }  # 0 to $1 ms, $1 <= 1000

wait_for_window() {
  local deadline=$(($(now_ms) + 10000))
  until xdotool search --class allegro >/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
    [ "$(now_ms)" -lt "$deadline" ] || fail "no window of class allegro appeared within 10 s"
    sleep 0.02
  done
}

# The moments.
during_start_up() { pause 300; }
at_first_frames() { wait_for_window; }
while_running() { wait_for_window && sleep 0.3 && pause 500; }
after_alt_enter() { wait_for_window && sleep 0.3 && xdotool key alt+Return && pause 200; }
# The replay, once it has played the script's first frame and waits for more.
waiting_for_script() {
  local deadline=$(($(now_ms) + 10000))
  until grep -q '^frame 1 ' "$logs/stdout"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the replay played no frame within 10 s"
    sleep 0.02
  done
  pause 200
}

segments_of() {  # PID: "ID PERMS" of its segments changed since the test began
  awk -v p="$1" -v t="$since" 'NR > 1 && $5 == p && $14 >= t { print $2, $3 }' /proc/sysvipc/shm
}

# Polls: the X server lets go of a dead client's segment soon after; and
# before the next run the window must be gone, not taken for the next one's.
expect_none_left() {  # PID WHAT
  local deadline=$(($(now_ms) + 5000))
  while { [ -n "$(segments_of "$1")" ] || xdotool search --class allegro >/dev/null; } &&
    [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  [ -z "$(segments_of "$1")" ] || fail "$2: a shared-memory segment was left behind"
}

# Every segment of every run had mode 600 whenever it was seen.
expect_never_open() {
  local open
  open=$(awk 'NR == FNR { ours[$1] = 1; next } ($1 in ours) && $3 != 600' \
    <(printf '%s\n' "${runs[@]}") "$logs/segments")
  [ -z "$open" ] || fail "segments seen with another mode than 600 (pid id mode): $open"
  [ -s "$logs/segments" ] || fail "no shared-memory segment was seen at all"
}
