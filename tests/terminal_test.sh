#!/usr/bin/env bash
# Drives quillet in a real terminal (tmux): a typing mistake mended with the arrow keys, Ctrl-C
# dropping the line being typed while the proof goes on, an earlier structure recalled with the up
# arrow, atom names completed by Tab (file names not), Ctrl-D at a prompt ending the line, and
# exactly the structures typed kept in the history file; then `quillet prove` reading formulas with
# the same line editing.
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

touch "$work/prfile"                             # Tab must not complete file names
tmux -S "$socket" new-session -d -s "$session" -x 120 -y 50 -c "$work" \
  "env HOME='$work' QUILLET_HISTORY='$work/history' '$quillet'; echo \"[exit \$?]\"; sleep 60"
wait_for "Example: [ a | b | 1 | ( -a * -b * bot ) ]"
keys '[ -a | x ]' Left Left BSpace a Enter      # mend x into a before Enter
wait_for "0) quit     1) ai[dn]"
keys 'no such choice'
sleep 0.2
keys C-c                                         # drops the line; the proof goes on
wait_for "^C"
keys 1 Enter
wait_for "Do you want to export the proof to latex?"
screen | grep -qF -- "valid choice" && { echo "FAILED: the line dropped by Ctrl-C was read"; screen; exit 1; }
screen | grep -qF -- "[ -a  | a ]" || { echo "FAILED: the mended structure was not read"; screen; exit 1; }
keys nope Enter n Enter
keys Up Enter                                    # the structure again: answers are not recalled
keys 5 Enter
wait_for "There is no rule instance to backtrack."
keys 1 Enter n Enter
keys '[ longname | -longname ]' Enter 1 Enter n Enter
keys '[ lo' Tab '| -lon' Tab '| pr' Tab ' ]' Enter  # atom names complete, file names do not
wait_for "[ longname | -longname | pr ]"
screen | grep -qF -- "prfile" && { echo "FAILED: Tab completed a file name"; screen; exit 1; }
keys 1 Enter
wait_for "[ 1  | pr ]"
keys 0 Enter
for _ in $(seq 50); do                           # the export question on the last line
  [ "$(screen | grep -v '^$' | tail -n 1)" = "Do you want to export the proof to latex?" ] && break
  sleep 0.1
done
keys C-d                                         # the end of input at a prompt: the shell's next line is its own
for _ in $(seq 50); do
  screen | grep -q '^\[exit 0\]' && break
  sleep 0.1
done
screen | grep -q '^\[exit 0\]' || { echo "FAILED: the line after the program does not start on a line of its own"; screen; exit 1; }
expected=$'[ -a | a ]\n[ -a | a ]\n[ longname | -longname ]\n[ longname | -longname | pr ]'
if [ "$(cat "$work/history")" != "$expected" ]; then
  echo "FAILED: the history file should hold exactly the structures typed; it holds:"
  cat "$work/history"
  exit 1
fi

tmux -S "$socket" kill-session -t "$session"
tmux -S "$socket" new-session -d -s "$session" -x 120 -y 50 -c "$work" \
  "env HOME='$work' QUILLET_HISTORY= '$quillet' prove; echo \"[exit \$?]\"; sleep 60"
sleep 0.3
keys 'a ⊸ a' Enter                                # UTF-8 typed at the terminal
wait_for "structure: [ -a  | a ]"
keys 'unfinished'
sleep 0.2
keys C-c
sleep 0.3
keys 'a, b |- b * a' Enter
wait_for "structure: [ -a  | -b  | ( a  * b ) ]"
keys C-d
wait_for "[exit 0]"
echo "passed"
