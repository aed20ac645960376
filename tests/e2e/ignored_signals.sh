#!/usr/bin/env bash
# Signals the program was started with ignored stay ignored: a script's
# background job ignores SIGINT and SIGQUIT, and nohup ignores SIGHUP. The
# run goes on drawing, and Esc still ends it with status 0.
# Usage: ignored_signals.sh PROGRAM TEXTURE_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"

send_ignored_signals_then_esc() {  # send_ignored_signals_then_esc SIGNAL...
  wait_for_view >/dev/null
  local before
  before=$(take_screenshot before-turn)
  for signal in "$@"; do kill -"$signal" "$pid"; done
  # Frames drawn after the signals: holding Left turns the view.
  if ! hold_until Left after-turn differ "$before" 0.05 >/dev/null; then
    kill -0 "$pid" 2>/dev/null || { wait_for_exit 1; fail "SIG$* ended the run with status $status"; }
    fail "after SIG$* the program no longer draws"
  fi
  kill -0 "$pid" 2>/dev/null || { wait_for_exit 1; fail "SIG$* ended the run with status $status"; }
  hold_key Escape 0.15
  wait_for_exit 5
  [ "$status" -eq 0 ] || fail "after SIG$* Esc ended the run with status $status, expected 0"
}

# As a script without job control starts its background jobs.
echo "Starting $program with SIGINT and SIGQUIT ignored, then both ..."
(trap '' INT QUIT && cd "$work" && exec "$program" >"$logs/stdout" 2>"$logs/stderr") &
pid=$!
send_ignored_signals_then_esc INT QUIT

echo "Starting $program under nohup, then SIGHUP ..."
(cd "$work" && exec nohup "$program" >"$logs/stdout" 2>"$logs/stderr") &
pid=$!
send_ignored_signals_then_esc HUP
echo "Signals ignored at start stayed ignored; Esc ended both runs with 0."
