#!/usr/bin/env bash
# A sound device that stops playing never freezes the drill. SDL's disk audio driver, slowed
# to one buffer every DELAY ms, stalls after the first buffer of a beep: the speaker gives
# the device up after a second, the beep ends in silence, the window goes on answering keys,
# and the drill ends at once when asked, even when the driver would never come back.
#   stalled_sound.sh PATH/TO/pellatch
set -euo pipefail
program=${1:?usage: stalled_sound.sh PATH/TO/pellatch}
[ -x "$program" ] || { echo "FAIL: $program is not a program" >&2; exit 1; }
source "$(dirname "$0")/x_session.sh"

failures=()
start_x_session

# stalled_run DELAY_MS WHAT: a refused menu key beeps; once the speaker has given up on the
# device (and said so), "3" must end the drill within 2 s, with status 0 and one line.
stalled_run() {
    local delay=$1 what=$2 i
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$x_dir/sound.raw SDL_DISKAUDIODELAY=$delay start_drill "$program"
    wait_for_picture "$(drill_window pellatch)" # the menu is up
    timeout 5 xdotool key 4
    for ((i = 0; i < 100; i++)); do
        grep -q '^pellatch: no sound' "$x_dir/drill.err" && break
        sleep 0.1
    done
    timeout 5 xdotool key 3
    wait_for_exit 2
    [ "$drill_status" = 0 ] || failures+=("$what: the drill did not end within 2 s of its exit key (status $drill_status)")
    local errors
    errors=$(grep -v '^CRITICAL: ' "$x_dir/drill.err" || true) # the disk driver announces itself
    [ "$errors" = "pellatch: no sound (the sound device stopped playing); going on in silence" ] ||
        failures+=("$what: its messages were: '$errors'")
    if [ ${#failures[@]} -gt 0 ]; then
        echo "FAIL: $what" >&2
        printf '  %s\n' "${failures[@]}" >&2
        exit 1
    fi
    echo "ok: $what"
}

stalled_run 5000 "a device that stalls for 5 s: the drill answers keys and ends at once"
stalled_run 600000 "a device that never comes back: the drill still ends at once"
echo "stalled sound test: all passed"
