#!/usr/bin/env bash
# Drives quillet in a real terminal (tmux): a typing mistake mended with the arrow keys, an earlier
# line recalled with the up arrow, and the structures kept in the history file.
# Exits 77 (skipped) when tmux is not installed.
set -u
quillet=$(realpath "$1")
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIPPED: tmux is not installed (apt-get install tmux)"
  exit 77
fi
work=$(mktemp -d)
session=quillet-test-$$
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
screen() { tmux -S "$socket" capture-pane -t "$session" -p -S -200; }
wait_for() {  # waits up to 5 s for the text on the screen
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "FAILED: the screen never showed: $1"
  screen
  exit 1
}
keys() { tmux -S "$socket" send-keys -t "$session" "$@"; }

tmux -S "$socket" new-session -d -s "$session" -x 120 -y 50 -c "$work" \
  "env HOME='$work' QUILLET_HISTORY='$work/history' '$quillet'; sleep 5"
wait_for "Example: [ a | b | 1 | ( -a * -b * bot ) ]"
keys '[ -a | x ]' Left Left BSpace a Enter      # mend x into a before Enter
wait_for "0) quit     1) ai[dn]"
keys 1 Enter
wait_for "Do you want to export the proof to latex?"
screen | grep -qF -- "[ -a  | a ]" || { echo "FAILED: the mended structure was not read"; screen; exit 1; }
keys n Enter
keys Up Up Up Enter                              # the structure again, from the history
keys 5 Enter
wait_for "There is no rule instance to backtrack."
keys 0 Enter
wait_for "Bye."
grep -qxF -- "[ -a | a ]" "$work/history" || { echo "FAILED: the structure is not in the history file"; exit 1; }
echo "passed"
