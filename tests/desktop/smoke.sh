#!/usr/bin/env bash
# Smoke test of the desktop backend with the real colour-code drill in a private X desktop:
# the title panel and the menu in their colours at their places, the window's title and
# class, full screen and a window
# with Alt+Enter, the 4:3 box at any window size, the mouse pointer hidden full screen and
# shown in a window, "3" ends the program with status 0, the
# caret blinking in a line input only (and never in the replay tool's picture), closing the
# window (during a key wait, a line input or a beep), SIGTERM or SIGHUP ends it at once with status 0,
# no display gives one line and status 1, and with no window manager the window still covers
# the screen, and Alt+Enter still gives a window and back.
#   smoke.sh PATH/TO/pellatch [PATH/TO/drill-replay [PATH/TO/cursor-probe]]
set -euo pipefail
program=${1:?usage: smoke.sh PATH/TO/pellatch [PATH/TO/drill-replay [PATH/TO/cursor-probe]]}
replay=${2:-}
cursor_probe=${3:-}
[ -x "$program" ] || { echo "FAIL: $program is not a program" >&2; exit 1; }
source "$(dirname "$0")/x_session.sh"
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION # test the defaults

# 0xRRGGBB of a display colour number 0-63 (bits 0-2 add 0xAA of blue, green, red; bits 3-5 0x55).
colour_hex() {
    local c=$1
    printf '%02X%02X%02X' $(((c >> 2 & 1) * 0xAA + (c >> 5 & 1) * 0x55)) \
        $(((c >> 1 & 1) * 0xAA + (c >> 4 & 1) * 0x55)) $(((c & 1) * 0xAA + (c >> 3 & 1) * 0x55))
}

# The drill's palette: attribute -> colour number; 15 keeps its default, bright white.
palette=(46 32 20 44 52 62 2 25 21 7 63 56 60 61 62 63)
attribute_hex() { colour_hex "${palette[$1]}"; }

# The largest centred 4:3 box in a screenshot of the given size.
set_box() {
    local width=$1 height=$2
    if ((width * 3 >= height * 4)); then
        box_h=$height box_w=$((height * 4 / 3))
    else
        box_w=$width box_h=$((width * 3 / 4))
    fi
    box_x=$(((width - box_w) / 2)) box_y=$(((height - box_h) / 2))
}

# logical_picture SCREENSHOT OUT: the 640 x 350 picture read back from the box at the middle
# of each logical pixel, box_x + floor((x + 0.5) * box_w / 640) (ImageMagick's -sample takes
# the middle of each pixel it keeps). Between those middles the scaled picture blends
# neighbouring colours; at them it holds the page's own.
logical_picture() {
    local size
    size=$(timeout 10 identify -format '%w %h' "$1")
    read -r shot_width shot_height <<<"$size" # the screenshot's size, for the letterbox
    set_box "$shot_width" "$shot_height"
    timeout 10 convert "$1" -crop "${box_w}x${box_h}+${box_x}+${box_y}" +repage -sample '640x350!' "$2"
}

failures=()
check() { # what, expected, found
    [ "$2" = "$3" ] || failures+=("$1: expected $2, found $3")
}

# Each point: "x y attribute what".
title_points=(
    "10 75 11 title panel, left"
    "600 118 11 title panel, right"
    "320 4 15 title frame, top"
    "4 60 15 title frame, left"
    "635 60 15 title frame, right"
    "320 131 15 title frame, bottom"
    "350 90 9 sample resistor body"
    "245 90 5 sample resistor first band (yellow)"
    "275 90 8 sample resistor second band (violet)"
    "305 90 3 sample resistor third band (red)"
    "320 300 0 background under the menu"
    "600 170 0 background right of the menu"
)
for k in 1 2 3 4 5 6 7 8 9 10; do
    title_points+=("$((20 + 63 * (k - 1) + 12)) 52 $k colour swatch $k")
done

# Each region: "x1 y1 x2 y2 attribute what": text in that attribute on the background.
menu_regions=(
    "168 140 311 153 3 ENTER YOUR CHOICE: (row 11, column 22)"
    "152 168 191 209 3 menu numbers 1 ) 2 ) 3 ) (rows 13-15, columns 20-24)"
    "192 168 495 209 1 menu texts (rows 13-15 from column 25)"
)

# check_picture FILE: checks the title panel and the menu in the screenshot, into failures.
check_picture() {
    local file=$1 logical=$x_dir/logical.png format="" point x y attribute what
    logical_picture "$file" "$logical"
    for point in "${title_points[@]}"; do
        read -r x y attribute what <<<"$point"
        format+="%[hex:p{$x,$y}] "
    done
    local found
    read -r -a found <<<"$(timeout 10 convert "$logical" -format "$format" info:)"
    local i=0
    for point in "${title_points[@]}"; do
        read -r x y attribute what <<<"$point"
        check "$what at ($x, $y)" "$(attribute_hex "$attribute")" "${found[i]:-none}"
        i=$((i + 1))
    done
    local outside=""
    if ((box_y > 0)); then outside+="%[hex:p{$((shot_width / 2)),$((box_y / 2))}] "; fi
    if ((box_x > 0)); then outside+="%[hex:p{$((box_x / 2)),$((shot_height / 2))}] "; fi
    if [ -n "$outside" ]; then
        check "black letterbox outside the 4:3 box" "000000" \
            "$(timeout 10 convert "$file" -format "$outside" info: | tr ' ' '\n' | sort -u | tr -d '\n')"
    fi

    local region x1 y1 x2 y2 colours text_hex background_hex
    background_hex=$(attribute_hex 0)
    for region in "${menu_regions[@]}"; do
        read -r x1 y1 x2 y2 attribute what <<<"$region"
        text_hex=$(attribute_hex "$attribute")
        colours=$(region_colours "$logical" "$x1" "$y1" "$x2" "$y2")
        check "colours of $what" "$(printf '%s\n' "$background_hex" "$text_hex" | sort | tr '\n' ' ')" "$colours"
    done
}

# region_colours PICTURE X1 Y1 X2 Y2: the colours in that rectangle, sorted, as "RRGGBB ...".
region_colours() {
    timeout 10 convert "$1" -crop "$(($4 - $2 + 1))x$(($5 - $3 + 1))+$2+$3" +repage -unique-colors -depth 8 txt:- |
        awk 'NR > 1 { sub("#", "", $3); print $3 }' | sort | tr '\n' ' '
}

report() { # what was tested; exits on failures
    if [ ${#failures[@]} -gt 0 ]; then
        echo "FAIL: $1" >&2
        printf '  %s\n' "${failures[@]}" >&2
        exit 1
    fi
    echo "ok: $1"
}

# wait_for_menu WINDOW FILE: screenshots until the menu is on show (10 s at most).
wait_for_menu() {
    local until=$((SECONDS + 10))
    while :; do
        screenshot "$1" "$2"
        failures=()
        check_picture "$2"
        [ ${#failures[@]} -eq 0 ] || ((SECONDS >= until)) && return 0
        sleep 0.2
    done
}

# window_size WINDOW: width x height, as X reports it.
window_size() {
    timeout 5 xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }'
}

# wait_for_size WINDOW SIZE: waits up to 5 s for the window to take that size.
wait_for_size() {
    local i size=""
    for ((i = 0; i < 50; i++)); do
        size=$(window_size "$1")
        [ "$size" = "$2" ] && return 0
        sleep 0.1
    done
    failures+=("window size: expected $2, found ${size:-none}")
}

start_x_session
shot=$x_dir/shot.png
full_size="${x_width}x${x_height}"

# 1. Full screen at start, the title panel and the menu.
start_drill "$program"
window=$(drill_window pellatch)
wait_for_menu "$window" "$shot"
[ "$(window_size "$window")" = "$full_size" ] || failures+=("full screen at start: window is $(window_size "$window"), screen $full_size")
report "full screen at start with the title panel and the menu in their colours"
# The title a person reads, the class a taskbar matches to the menu entry (StartupWMClass).
check "window title" '_NET_WM_NAME(UTF8_STRING) = "Resistor colour code"' "$(timeout 5 xprop -id "$window" _NET_WM_NAME)"
check "window class" 'WM_CLASS(STRING) = "pellatch", "pellatch"' "$(timeout 5 xprop -id "$window" WM_CLASS)"
report "the window titled with the drill's menu name, its class the program's name"

# pointer_pixels X Y: the visible pixels of the pointer's image with the pointer at (X, Y).
pointer_pixels() {
    timeout 5 xdotool mousemove --sync "$1" "$2"
    timeout 5 "$cursor_probe"
}
if [ -n "$cursor_probe" ]; then
    check "visible pixels of the mouse pointer over the full-screen drill" 0 "$(pointer_pixels 640 512)"
    report "no mouse pointer full screen"
fi

# 2. Alt+Enter gives a 960 x 720 window, and again full screen.
timeout 5 xdotool key alt+Return
wait_for_size "$window" 960x720
report "Alt+Enter gives a window"
if [ -n "$cursor_probe" ]; then
    timeout 5 xdotool mousemove --sync --window "$window" 480 360
    pixels=$(timeout 5 "$cursor_probe")
    ((pixels > 0)) || failures+=("the mouse pointer over the windowed drill is invisible")
    report "the mouse pointer shows in a window"
fi
wait_for_menu "$window" "$shot"
report "the window shows the picture in its 4:3 box"
timeout 5 xdotool windowsize "$window" 1200 720
wait_for_size "$window" 1200x720
wait_for_menu "$window" "$shot"
report "a wide window keeps the picture in its 4:3 box, black at the sides"
timeout 5 xdotool key alt+Return
wait_for_size "$window" "$full_size"
wait_for_menu "$window" "$shot"
report "Alt+Enter again gives full screen, picture intact"
if [ -n "$cursor_probe" ]; then
    check "visible pixels of the mouse pointer, full screen again" 0 "$(pointer_pixels 600 500)"
    report "no mouse pointer full screen again"
fi

# 3. "3" ends the program with status 0.
timeout 5 xdotool key 3
wait_for_exit 10
check "exit status after 3" 0 "$drill_status"
report "3 ends the program with status 0"

# 4. Closing the window while the drill waits for a key ends it with status 0.
start_drill "$program"
window=$(drill_window pellatch)
wait_for_menu "$window" "$shot"
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
timeout 5 xdotool key alt+F4
wait_for_exit 10
check "exit status after closing the window" 0 "$drill_status"
report "closing the window during a wait ends the program with status 0"

# 5. The caret: none at a key wait (the picture stays still); in the line input of choice 1 a
# blinking underline in the entry's attribute 15 in the cell where the next character goes,
# and nothing else changing; the replay tool's picture of the same wait has no caret.
caret_state() { # COLUMN: on, off or the colours found, in the caret's two pixel rows of row 11
    screenshot "$window" "$shot"
    logical_picture "$shot" "$x_dir/caret.png"
    local colours
    colours=$(region_colours "$x_dir/caret.png" $((($1 - 1) * 8)) 152 $((($1 - 1) * 8 + 7)) 153)
    case "$colours" in
    "$(attribute_hex 15) ") echo on ;;
    "$(attribute_hex 0) ") echo off ;;
    *) echo "$colours" ;;
    esac
}
# wait_for_blinks COLUMN: sets seen to the states seen, until both on and off (4 s at most).
wait_for_blinks() {
    local until=$((SECONDS + 4)) state
    seen=" "
    while ((SECONDS < until)); do
        state=$(caret_state "$1")
        [[ "$seen" == *" $state "* ]] || seen+="$state "
        [[ "$seen" == *" on "* && "$seen" == *" off "* ]] && { cp "$x_dir/caret.png" "$x_dir/caret_$state.png"; return 0; }
        cp "$x_dir/caret.png" "$x_dir/caret_$state.png"
        sleep 0.05
    done
}
blinked() { # WHAT: the caret was seen on and off, and nothing else
    [[ "$seen" == " on off " || "$seen" == " off on " ]] || failures+=("$1: expected on and off, saw$seen")
}
picture_sum() { timeout 10 convert "$1" rgb:- | md5sum | cut -c1-32; }

start_drill "$program"
window=$(drill_window pellatch)
wait_for_menu "$window" "$shot"
# Screenshots one after another for two of the caret's whole blinks (0.53 s), six at least.
sums=" "
shots=0
until=$((${EPOCHREALTIME/[.,]/} + 550000)) # microseconds
while ((shots < 6 || ${EPOCHREALTIME/[.,]/} < until)); do
    screenshot "$window" "$shot"
    logical_picture "$shot" "$x_dir/menu.png"
    sum=$(picture_sum "$x_dir/menu.png")
    [[ "$sums" == *" $sum "* ]] || sums+="$sum "
    shots=$((shots + 1))
done
read -r -a distinct <<<"$sums"
check "pictures seen over half a second of the menu's key wait" 1 "${#distinct[@]}"
report "no caret at a key wait: the picture stays still"

timeout 5 xdotool key 1
# The line input's screen first: a drill slow to take the key still shows the menu, whose
# caret cell is as blank as the caret's off state.
until=$((SECONDS + 10))
while screenshot "$window" "$shot" && logical_picture "$shot" "$x_dir/now.png" &&
    [ "$(picture_sum "$x_dir/now.png")" = "${distinct[0]}" ] && ((SECONDS < until)); do
    sleep 0.1
done
wait_for_blinks 58
blinked "caret at row 11, column 58 of the empty entry"
if [ -f "$x_dir/caret_on.png" ] && [ -f "$x_dir/caret_off.png" ]; then
    changed=$(timeout 10 compare -metric AE "$x_dir/caret_on.png" "$x_dir/caret_off.png" null: 2>&1 || true)
    check "pixels that differ between the caret on and off" 16 "$changed"
fi
timeout 5 xdotool type --delay 50 12
rm -f "$x_dir"/caret_o*.png
# The typed 2 in column 59 first: a drill slow to take the keys still has its caret before it.
until=$((SECONDS + 10))
while screenshot "$window" "$shot" && logical_picture "$shot" "$x_dir/now.png" &&
    [ "$(region_colours "$x_dir/now.png" 464 140 471 151)" = "$(attribute_hex 0) " ] && ((SECONDS < until)); do
    sleep 0.1
done
wait_for_blinks 60
blinked "caret at column 60 after typing 12"
if [ -n "$replay" ]; then
    timeout 10 "$replay" pellatch --keys 1 --png "$x_dir/replay.png" >/dev/null
    check "caret cell in the replay tool's picture of the line wait" "$(attribute_hex 0) " \
        "$(region_colours "$x_dir/replay.png" 456 152 463 153)"
fi
report "a blinking caret where the next character goes, in a line input only, never in the replay picture"
timeout 5 xdotool key alt+F4
wait_for_exit 10
check "exit status after closing the window during a line input" 0 "$drill_status"
report "closing the window during a line input ends the program with status 0"

# 6. Closing the window during a foreground beep ends it at once. SDL's disk audio driver,
# slowed to half a second a buffer, makes the 0.25 s beep last some 5 s, because the drill
# waits until the device has consumed it.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$x_dir/sound.raw SDL_DISKAUDIODELAY=500 start_drill "$program"
window=$(drill_window pellatch)
wait_for_menu "$window" "$shot"
timeout 5 xdotool key 4
# The device opens for the beep: its first buffer played.
for ((i = 0; i < 100; i++)); do
    played=$(stat -c %s "$x_dir/sound.raw" 2>/dev/null || echo 0)
    ((played > 0)) && break
    sleep 0.1
done
((played > 0)) || failures+=("the beep never reached the sound device")
((played < 22050)) || failures+=("the beep (22050 bytes) was already played when the window was closed")
timeout 5 xdotool key alt+F4
wait_for_exit 2
check "exit status after closing the window during the beep" 0 "$drill_status"
report "closing the window during a foreground sound ends the program at once with status 0"

# 7. SIGTERM, or SIGHUP (its terminal closed), while the drill waits ends it with status 0.
for signal in TERM HUP; do
    start_drill "$program"
    window=$(drill_window pellatch)
    wait_for_menu "$window" "$shot"
    drill=$(pgrep -P "$drill_pid" | head -n 1) || true # the drill runs under timeout
    [ -n "$drill" ] || x_fail "the drill is not running before SIG$signal"
    kill -"$signal" "$drill"
    wait_for_exit 10
    check "exit status after SIG$signal" 0 "$drill_status"
    report "SIG$signal during a wait ends the program with status 0"
done

# 8. No display: one line on stderr and status 1, at once.
status=0
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$program" 2>&1 >/dev/null) || status=$?
check "exit status without a display" 1 "$status"
[[ "$errors" =~ ^pellatch:\ cannot\ open\ a\ window:\ [^$'\n']+$ ]] || failures+=("message without a display: '$errors'")
report "no display: one line on stderr, status 1"

# 9. With no window manager (a bare X session, a kiosk) nobody acts on a full-screen request:
# the window covers the screen by itself, and the screen itself shows the picture in its box.
stop_x_session
start_x_session bare
shot=$x_dir/shot.png
start_drill "$program"
window=$(drill_window pellatch)
wait_for_menu root "$shot"
where=$(timeout 5 xdotool getwindowgeometry "$window" | awk '/Position/ { print $2 }')
check "window without a window manager at start" "0,0 $full_size" "$where $(window_size "$window")"
report "no window manager: full screen at start, the picture in its 4:3 box on the screen"
timeout 5 xdotool key alt+Return
wait_for_size "$window" 960x720
wait_for_menu "$window" "$shot"
report "no window manager: Alt+Enter gives a window with the picture in its 4:3 box"
timeout 5 xdotool key F11
wait_for_size "$window" "$full_size"
wait_for_menu root "$shot"
report "no window manager: F11 gives full screen again, picture intact"
timeout 5 xdotool key 3
wait_for_exit 10
check "exit status after 3 without a window manager" 0 "$drill_status"
report "no window manager: 3 ends the program with status 0"

echo "desktop smoke test: all passed"
