#!/usr/bin/env bash
# The desktop program's results file in a private X desktop: a session with --results FILE
# leaves its CSV and prints its summary on exit; a second session appends to the same file
# without a second header, a drill killed outright keeps every question graded before, and
# one whose window another client destroys ends as a closed window does.
#   results.sh PATH/TO/pellatch
set -euo pipefail
program=${1:?usage: results.sh PATH/TO/pellatch}
[ -x "$program" ] || { echo "FAIL: $program is not a program" >&2; exit 1; }
source "$(dirname "$0")/x_session.sh"

start_x_session
csv=$x_dir/results.csv
header='time,drill,problem,question,tries,outcome,answer,expected'

# Mode 1, the answer 1 (no resistance drawn is below 10 ohms, so it is missed), then back to
# the menu (2) and its exit (3).
start_drill "$program" --results "$csv"
drill_window pellatch >/dev/null
sleep 1 # the menu is up
timeout 5 xdotool type --delay 50 11
timeout 5 xdotool key Return
sleep 0.5
timeout 5 xdotool type --delay 50 23
wait_for_exit 10
[ "$drill_status" = 0 ] || x_fail "the session did not end with status 0 (status $drill_status): $(cat "$x_dir/drill.err")"
summary=$(cat "$x_dir/drill.out")
[ "$summary" = "pellatch: 1 question, 0 right (0 on the first try), 1 missed" ] || x_fail "it printed '$summary'"
mapfile -t lines < <(tr -d '\r' <"$csv")
[ ${#lines[@]} = 2 ] && [ "${lines[0]}" = "$header" ] || x_fail "the results file holds: $(cat "$csv")"
[[ "${lines[1]}" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[-+][0-9]{2}:[0-9]{2},pellatch,1,([0-9]+),1,missed,1,([0-9]+)\ Ω$ ]] &&
    [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] || x_fail "the record reads: ${lines[1]}"
echo "ok: a session leaves its CSV and prints its summary"

# The same file again, and the drill killed once its question is graded.
start_drill "$program" --results "$csv"
drill_window pellatch >/dev/null
sleep 1
timeout 5 xdotool type --delay 50 11
timeout 5 xdotool key Return
for ((i = 0; i < 50; i++)); do
    [ "$(wc -l <"$csv")" = 3 ] && break
    sleep 0.1
done
drill=$(pgrep -P "$drill_pid" | head -n 1) || true # the drill runs under timeout
[ -n "$drill" ] || x_fail "the second session's drill is not running"
kill -KILL "$drill"
wait "$drill_pid" 2>/dev/null || true
drill_pid=""
mapfile -t lines < <(tr -d '\r' <"$csv")
[ ${#lines[@]} = 3 ] && [ "$(grep -c '^time,' "$csv")" = 1 ] || x_fail "after a killed second session the file holds: $(cat "$csv")"
[[ "${lines[2]}" == *,pellatch,1,*,1,missed,1,*" Ω" ]] || x_fail "the killed session's record reads: ${lines[2]}"
echo "ok: a second session appends, and a killed drill keeps what it graded"

# A window destroyed by another client (as session tools and some window managers do), in
# the line input that follows the graded question: status 0, the summary, the record kept.
start_drill "$program" --results "$csv"
window=$(drill_window pellatch)
sleep 1
timeout 5 xdotool type --delay 50 11
timeout 5 xdotool key Return
sleep 0.5
timeout 5 xdotool windowclose "$window"
wait_for_exit 10
[ "$drill_status" = 0 ] || x_fail "a destroyed window ended the drill with status $drill_status: $(cat "$x_dir/drill.err")"
summary=$(cat "$x_dir/drill.out")
[ "$summary" = "pellatch: 1 question, 0 right (0 on the first try), 1 missed" ] || x_fail "after a destroyed window it printed '$summary'"
[ "$(grep -c ',pellatch,1,' "$csv")" = 3 ] || x_fail "after a destroyed window the file holds: $(cat "$csv")"
echo "ok: a window destroyed by another client ends the drill with status 0 and its summary"
echo "desktop results test: all passed"
