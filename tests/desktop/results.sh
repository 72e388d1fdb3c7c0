#!/usr/bin/env bash
# The desktop program's results file in a private X desktop: a session with --results FILE
# leaves its CSV (a byte-order mark, the header, the account's name as the student) and prints
# its summary on exit; a second session (--student NAME) appends to the same file without a
# second header, a drill killed outright keeps every question graded before, one whose window
# another client destroys ends as a closed window does, and a full disk mid-session shows at
# once on the terminal and in the window's title, the summary counting saved and lost rows.
# The destroyed window is tried again in a bare X session, and then a lost X connection.
#   results.sh PATH/TO/pellatch
set -euo pipefail
program=${1:?usage: results.sh PATH/TO/pellatch}
[ -x "$program" ] || { echo "FAIL: $program is not a program" >&2; exit 1; }
source "$(dirname "$0")/x_session.sh"

start_x_session
csv=$x_dir/results.csv
header='time,student,drill,problem,question,tries,outcome,answer,expected'
# The account's full name (the first field of its GECOS), else its login.
account=$(python3 -c 'import os, pwd
e = pwd.getpwuid(os.getuid())
print(e.pw_gecos.split(",")[0].strip() or e.pw_name)')
# csv_lines FILE: its lines without the byte-order mark and the CRs, into the array lines.
csv_lines() {
    mapfile -t lines < <(sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r')
}

# Mode 1, the answer 1 (no resistance drawn is below 10 ohms, so it is missed), then back to
# the menu (2) and its exit (3).
start_drill "$program" --results "$csv"
wait_for_picture "$(drill_window pellatch)" # the menu is up
timeout 5 xdotool type --delay 50 11
timeout 5 xdotool key Return
wait_for_lines "$csv" 2 # graded
timeout 5 xdotool type --delay 50 23
wait_for_exit 10
[ "$drill_status" = 0 ] || x_fail "the session did not end with status 0 (status $drill_status): $(cat "$x_dir/drill.err")"
summary=$(head -n 1 "$x_dir/drill.out")
[ "$summary" = "pellatch: 1 question, 0 right (0 on the first try), 1 missed" ] || x_fail "it printed '$summary'"
go_on=$(sed -n 2p "$x_dir/drill.out")
[[ $go_on == "pellatch: to go on with this round: pellatch --resume 'v2;pellatch;1;-;0;;"* ]] ||
    x_fail "it printed '$go_on' after the summary"
[ "$(head -c 3 "$csv" | od -An -tx1 | tr -d ' ')" = efbbbf ] || x_fail "the results file starts with no byte-order mark"
csv_lines "$csv"
[ ${#lines[@]} = 2 ] && [ "${lines[0]}" = "$header" ] || x_fail "the results file holds: $(cat "$csv")"
[[ "${lines[1]}" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[-+][0-9]{2}:[0-9]{2},(.*),pellatch,1,([0-9]+),1,missed,1,([0-9]+)\ Ω$ ]] &&
    [ "${BASH_REMATCH[1]}" = "$account" ] && [ "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ] ||
    x_fail "the record reads: ${lines[1]} (the account's name: $account)"
echo "ok: a session leaves its CSV, the account's name as the student, and prints its summary"

# The same file again, a name given, and the drill killed once its question is graded.
start_drill "$program" --results "$csv" --student "Doe, Jane"
wait_for_picture "$(drill_window pellatch)"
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
csv_lines "$csv"
[ ${#lines[@]} = 3 ] && [ "$(grep -c 'time,' "$csv")" = 1 ] || x_fail "after a killed second session the file holds: $(cat "$csv")"
[[ "${lines[2]}" == *',"Doe, Jane",pellatch,1,'*,1,missed,1,*" Ω" ]] || x_fail "the killed session's record reads: ${lines[2]}"
echo "ok: a second session appends, and a killed drill keeps what it graded"

# A window destroyed by another client (as session tools and some window managers do), in
# the line input that follows the graded question: status 0, the summary, the record kept.
start_drill "$program" --results "$csv"
window=$(drill_window pellatch)
wait_for_picture "$window"
timeout 5 xdotool type --delay 50 11
timeout 5 xdotool key Return
wait_for_lines "$csv" 4 # graded
timeout 5 xdotool windowclose "$window"
wait_for_exit 10
[ "$drill_status" = 0 ] || x_fail "a destroyed window ended the drill with status $drill_status: $(cat "$x_dir/drill.err")"
summary=$(head -n 1 "$x_dir/drill.out")
[ "$summary" = "pellatch: 1 question, 0 right (0 on the first try), 1 missed" ] || x_fail "after a destroyed window it printed '$summary'"
[ "$(grep -c ',pellatch,1,' "$csv")" = 3 ] || x_fail "after a destroyed window the file holds: $(cat "$csv")"
echo "ok: a window destroyed by another client ends the drill with status 0 and its summary"

# A full disk mid-session (the file size limit of 1 KiB stands in for it): up to 25 questions,
# of which the first few fit.
full=$x_dir/full.csv
start_drill sh -c 'trap "" XFSZ; ulimit -f 1; exec "$@"' sh "$program" --results "$full"
window=$(drill_window pellatch)
wait_for_picture "$window"
timeout 5 xdotool type --delay 50 1
for ((i = 0; i < 25; i++)); do
    timeout 5 xdotool type --delay 50 1
    timeout 5 xdotool key Return
    timeout 5 xdotool type --delay 50 1
done
for ((i = 0; i < 100; i++)); do
    timeout 5 xprop -id "$window" _NET_WM_NAME | grep -q 'results not saved' && grep -q 'cannot write results' "$x_dir/drill.err" && break
    sleep 0.1
done
title=$(timeout 5 xprop -id "$window" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "Resistor colour code (results not saved)"' ] || x_fail "during a full disk the title reads $title"
grep -qx "pellatch: cannot write results to $full: File too large" "$x_dir/drill.err" || x_fail "during a full disk the terminal shows: $(cat "$x_dir/drill.err")"
timeout 5 xdotool key alt+F4
wait_for_exit 10
[ "$drill_status" = 1 ] || x_fail "a session that lost rows ended with status $drill_status"
csv_lines "$full"
saved=$((${#lines[@]} - 1))
summary=$(head -n 1 "$x_dir/drill.out")
[[ "$summary" =~ ^pellatch:\ ([0-9]+)\ questions,\ 0\ right\ \(0\ on\ the\ first\ try\),\ ([0-9]+)\ missed\;\ ([0-9]+)\ saved\ in\ (.*),\ ([0-9]+)\ lost$ ]] &&
    [ "${BASH_REMATCH[3]}" = "$saved" ] && [ "${BASH_REMATCH[4]}" = "$full" ] && ((BASH_REMATCH[5] > 0)) &&
    [ $((BASH_REMATCH[3] + BASH_REMATCH[5])) = "${BASH_REMATCH[1]}" ] ||
    x_fail "after a full disk it printed '$summary' ($saved rows in the file)"
[ "$(grep -c 'cannot write results' "$x_dir/drill.err")" = 1 ] || x_fail "the failure was told more than once: $(cat "$x_dir/drill.err")"
echo "ok: a full disk shows at once in the title and on the terminal, the summary counting saved and lost rows"

# A destroyed window again, in a bare X session: no window manager stands between the clients.
stop_x_session
start_x_session bare
bare=$x_dir/bare.csv
start_drill "$program" --results "$bare"
window=$(drill_window pellatch)
wait_for_picture "$window"
timeout 5 xdotool type --delay 50 11
timeout 5 xdotool key Return
wait_for_lines "$bare" 2 # graded
timeout 5 xdotool windowclose "$window"
wait_for_exit 10
[ "$drill_status" = 0 ] || x_fail "without a window manager a destroyed window ended the drill with status $drill_status: $(cat "$x_dir/drill.err")"
[ "$(head -n 1 "$x_dir/drill.out")" = "pellatch: 1 question, 0 right (0 on the first try), 1 missed" ] ||
    x_fail "without a window manager, after a destroyed window it printed '$(cat "$x_dir/drill.out")'"
echo "ok: a destroyed window without a window manager ends the drill the same way"

# A lost connection to the X server, the drill killed off it (xkill's way) and the server
# ending: as a closed window, status 0, the summary and the command that goes on.
graded=1 # the header
for loss in "killed off the X server" "the X server ending"; do
    start_drill "$program" --results "$x_dir/lost.csv"
    window=$(drill_window pellatch)
    wait_for_picture "$window"
    timeout 5 xdotool type --delay 50 11
    timeout 5 xdotool key Return
    wait_for_lines "$x_dir/lost.csv" $((graded += 1))
    if [ "$loss" = "killed off the X server" ]; then
        timeout 5 xdotool windowkill "$window"
    else
        kill "${x_pids[0]}" # Xvfb, under timeout, which passes the signal on
    fi
    wait_for_exit 10
    [ "$drill_status" = 0 ] || x_fail "$loss ended the drill with status $drill_status: $(cat "$x_dir/drill.err")"
    [ "$(head -n 1 "$x_dir/drill.out")" = "pellatch: 1 question, 0 right (0 on the first try), 1 missed" ] &&
        [[ "$(sed -n 2p "$x_dir/drill.out")" == "pellatch: to go on with this round: pellatch --resume 'v2;pellatch;"* ]] ||
        x_fail "$loss, it printed '$(cat "$x_dir/drill.out")'"
done
echo "ok: a lost X connection ends the drill as a closed window does"
echo "desktop results test: all passed"
