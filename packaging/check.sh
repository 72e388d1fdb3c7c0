#!/usr/bin/env bash
# Checks a built package the way a lab's machines will meet it: lintian finds no errors, the
# menu entries and metainfo validate (each entry in the Education menu alone, with the window
# class of its program), and a drill started from its installed path opens its
# window and ends with status 0 when the window is closed. As root in CI the package is
# installed for real with apt and then purged, and nothing of it may be left; elsewhere it
# is unpacked into a throwaway root.
#   check.sh PACKAGE.deb [SECOND.deb]   (a second build of the same commit: same contents)
set -euo pipefail
deb=$(realpath "$1")
second=${2:+$(realpath "$2")}
here=$(cd "$(dirname "$0")" && pwd)
failures=()

# Every path of a package with its type, mode and checksum or link target.
manifest() {
    local root
    root=$(mktemp -d)
    dpkg-deb -x "$1" "$root"
    (cd "$root" && find . -mindepth 1 | LC_ALL=C sort | while read -r path; do
        if [ -L "$path" ]; then
            echo "link $path -> $(readlink "$path")"
        elif [ -d "$path" ]; then
            echo "dir $(stat -c %a "$path") $path"
        else
            echo "file $(stat -c %a "$path") $(sha256sum <"$path" | cut -d' ' -f1) $path"
        fi
    done)
    rm -rf "$root"
}

echo "lintian: $(basename "$deb")"
lintian --fail-on error --suppress-tags binary-has-unneeded-section "$deb" ||
    failures+=("lintian reports errors")

if [ -n "$second" ]; then
    if diff <(manifest "$deb") <(manifest "$second") >/tmp/drills-package-diff.$$; then
        echo "reproducible: two builds of this commit hold the same $(manifest "$deb" | wc -l) paths"
    else
        failures+=("two builds differ: $(head -n 4 /tmp/drills-package-diff.$$ | tr '\n' ' ')")
    fi
    rm -f /tmp/drills-package-diff.$$
fi

package=$(dpkg-deb -f "$deb" Package)
real_install=false
[ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ] && real_install=true
if $real_install; then
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
    root=""
else
    root=$(mktemp -d)
    dpkg-deb -x "$deb" "$root"
fi

# The package's own entries, metainfo and drills, where it was installed or unpacked.
own_files() { dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -n "s|^\\.\(/usr/share/$1/.*\\.$2\)\$|$root\\1|p"; }
entries=($(own_files applications desktop))
# The program an entry starts: its main Exec line (its actions have Exec lines of their own).
entry_exec() { sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$1"; }
metainfo=($(own_files metainfo xml))
[ ${#entries[@]} -gt 0 ] || failures+=("no menu entries")

# The menu's main categories: an entry names one, Education, so that a menu lists it once.
main_categories=" AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility "
for entry in "${entries[@]}"; do
    name=$(basename "$entry")
    desktop-file-validate --no-hints "$entry" || failures+=("$name does not validate")
    categories=$(sed -n 's/^Categories=//p' "$entry")
    main=""
    for category in ${categories//;/ }; do
        [[ $main_categories == *" $category "* ]] && main+="$category "
    done
    [ "$main" = "Education " ] || failures+=("$name: main categories ${main:-none}, not Education alone")
    [[ ";$categories" == *";Electronics;"* ]] || failures+=("$name: Electronics is not among its categories ($categories)")
    [ "$(sed -n 's/^StartupWMClass=//p' "$entry")" = "$(entry_exec "$entry")" ] ||
        failures+=("$name: StartupWMClass is not the program's name, its window's class")
    if [ "$(entry_exec "$entry")" = pellatch ]; then
        grep -qx 'Exec=pellatch --band-names' "$entry" ||
            failures+=("$name: no action that starts the drill with its bands named")
    fi
done
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "${metainfo[@]}" >/dev/null ||
        failures+=("the metainfo does not validate")
fi
[ -e "$root/usr/share/man/man6/drills.6.gz" ] || failures+=("no manual page drills(6)")

# One drill from its installed place, in a private X desktop: its window opens, and closing
# it ends the drill with status 0.
drill=$(entry_exec "${entries[0]}")
source "$here/../tests/desktop/x_session.sh"
start_x_session
start_drill "$root/usr/bin/$drill"
window=$(drill_window "$drill")
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
timeout 5 xdotool key alt+F4
wait_for_exit 10
[ "$drill_status" = 0 ] || failures+=("$drill from the package ended with status $drill_status after its window was closed")
stop_x_session
echo "started $drill from $root/usr/bin, closed its window: status $drill_status"

# The class's results server from its installed place: it serves the package's web folder and
# its teacher's page, with its data in a folder of its own; its unit is off until enabled.
if [ -x "$root/usr/bin/drill-serve" ]; then
    data=$(mktemp -d)
    "$root/usr/bin/drill-serve" --port 0 --bind 127.0.0.1 --data "$data/class" --web "$root/usr/share/$package/web" \
        >"$data/out" 2>&1 &
    serve_pid=$!
    for _ in $(seq 100); do grep -q 'Ctrl+C stops the server' "$data/out" && break; sleep 0.1; done
    address=$(sed -n 's/^drill-serve: students open \(http:[^ ]*\)$/\1/p' "$data/out")
    if [ -z "$address" ] || ! curl -sf "${address}index.html" >/dev/null || ! curl -sf "${address}teacher" >/dev/null ||
        [ "$(curl -sf "${address}class/hello")" != '{"server":"drill-serve"}' ]; then
        failures+=("drill-serve from the package did not serve its web folder: $(head -c 300 "$data/out")")
    else
        echo "drill-serve from $root/usr/bin served ${address}, its teacher's page and /class/hello"
    fi
    kill "$serve_pid" && wait "$serve_pid" || true
    rm -rf "$data"
    [ -f "$root/lib/systemd/system/drill-serve.service" ] || failures+=("no systemd unit for drill-serve")
    ! ls "$root"/etc/systemd/system/*.wants/drill-serve.service >/dev/null 2>&1 ||
        failures+=("drill-serve's unit is enabled by the package")
fi

if $real_install; then
    files=$(dpkg -L "$package" | grep -v -x -E '/|/usr|/usr/(bin|share)(/[^/]+)?|/usr/share/icons/hicolor(/[^/]+){0,2}|/usr/share/man(/man[16])?|/lib(/systemd(/system)?)?')
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >/dev/null
    left=$(for f in $files; do [ -e "$f" ] || [ -L "$f" ] && echo "$f"; done; true)
    if [ -z "$left" ]; then
        echo "installed with apt, ran, purged: nothing left"
    else
        failures+=("left after purge: $left")
    fi
else
    rm -rf "$root"
fi

if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "package checks passed: $(basename "$deb")"
