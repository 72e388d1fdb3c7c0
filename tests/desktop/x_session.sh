# A private X desktop for the desktop tests and benchmark: Xvfb on a free display number with
# openbox, and helpers to run a drill in it. Source it, then call start_x_session (or
# start_x_session bare: Xvfb alone, as a kiosk's bare X session has no window manager);
# stop_x_session (also run on exit) ends everything it started.
# Every command that talks to the X server runs under timeout, so nothing here can hang.

x_width=1280
x_height=1024
x_lifetime=600 # seconds; the longest a session may last
x_dir=""
x_pids=()
drill_pid=""

x_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

x_need() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] || x_fail "missing ${missing[*]} (./drill test installs xvfb openbox xdotool imagemagick x11-utils)"
}

stop_x_session() {
    set +e # a process that has already gone must not stop the clean-up
    local pid
    for pid in "$drill_pid" "${x_pids[@]}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$drill_pid" "${x_pids[@]}"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null
    done
    drill_pid=""
    x_pids=()
    [ -n "$x_dir" ] && rm -rf "$x_dir"
    x_dir=""
    return 0
}

start_x_session() {
    local bare=${1:-}
    x_need Xvfb openbox xdotool import convert xprop
    trap stop_x_session EXIT
    trap 'exit 130' INT TERM HUP PIPE
    x_dir=$(mktemp -d)
    export XDG_CONFIG_HOME=$x_dir/config XDG_CACHE_HOME=$x_dir/cache XDG_RUNTIME_DIR=$x_dir/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER

    # Under timeout too, so that even a session killed outright cannot leave them behind.
    timeout -k 2 "$x_lifetime" Xvfb -displayfd 3 -screen 0 "${x_width}x${x_height}x24" -nolisten tcp -noreset \
        3>"$x_dir/display" >"$x_dir/xvfb.log" 2>&1 &
    x_pids+=($!)
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$x_dir/display" ] && break
        kill -0 "${x_pids[0]}" 2>/dev/null || x_fail "Xvfb did not start: $(tail -n 3 "$x_dir/xvfb.log")"
        sleep 0.1
    done
    [ -s "$x_dir/display" ] || x_fail "Xvfb gave no display number within 10 s"
    export DISPLAY=":$(head -n 1 "$x_dir/display")"
    [ "$bare" = bare ] && return 0

    timeout -k 2 "$x_lifetime" openbox --sm-disable >"$x_dir/openbox.log" 2>&1 &
    x_pids+=($!)
    for ((i = 0; i < 100; i++)); do
        timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    x_fail "openbox did not come up on $DISPLAY: $(tail -n 3 "$x_dir/openbox.log")"
}

# start_drill PROGRAM [ARGUMENT...]: runs it in the session (killed by timeout after 120 s
# whatever happens).
start_drill() {
    timeout -k 2 120 "$@" >"$x_dir/drill.out" 2>"$x_dir/drill.err" &
    drill_pid=$!
}

# drill_window NAME: prints the id of the window of drill NAME (the program's name, which is
# its window's class), waiting up to 10 s for it.
drill_window() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --class "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] || x_fail "no window of class $1 appeared within 10 s; the drill said: $(tail -n 3 "$x_dir/drill.err")"
    echo "$id"
}

# wait_for_picture WINDOW: waits (10 s at most) until the window shows the drill's first screen
# (more than one colour), which it draws just before it first waits for a key.
wait_for_picture() {
    local i colours
    for ((i = 0; i < 100; i++)); do
        if timeout 10 import -depth 8 -window "$1" "$x_dir/first.png" 2>/dev/null; then
            colours=$(timeout 10 identify -format %k "$x_dir/first.png" 2>/dev/null || echo 0)
            ((colours > 1)) && return 0
        fi
        sleep 0.1
    done
    x_fail "window $1 showed no picture within 10 s"
}

# wait_for_lines FILE COUNT: waits (10 s at most) until FILE holds COUNT lines.
wait_for_lines() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$(wc -l <"$1" 2>/dev/null || echo 0)" -ge "$2" ] && return 0
        sleep 0.1
    done
    x_fail "$1 holds $(wc -l <"$1" 2>/dev/null || echo no) lines, not $2, after 10 s"
}

# wait_for_exit SECONDS: waits for the drill to end and sets drill_status to its exit status,
# or to 124 when it is still running after SECONDS (then it is killed).
wait_for_exit() {
    local i state
    drill_status=124
    for ((i = 0; i < $1 * 10; i++)); do
        state=$(awk '{print $3}' "/proc/$drill_pid/stat" 2>/dev/null || true)
        if [ -z "$state" ] || [ "$state" = Z ]; then
            drill_status=0
            wait "$drill_pid" || drill_status=$?
            drill_pid=""
            return 0
        fi
        sleep 0.1
    done
    kill "$drill_pid" 2>/dev/null
    wait "$drill_pid" 2>/dev/null || true
    drill_pid=""
}

# screenshot WINDOW FILE
screenshot() {
    timeout 10 import -depth 8 -window "$1" "$2" 2>"$x_dir/import.log" ||
        x_fail "could not take a screenshot of window $1: $(tail -n 1 "$x_dir/import.log")"
}
