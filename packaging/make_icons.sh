#!/usr/bin/env bash
# Makes a drill's menu icons from its own screens: for each size class, the replay tool renders
# the screen that the keys reach, ImageMagick crops the given box and scales it without
# smoothing to each hicolor size of the class (LARGE: 64 to 256 pixels, SMALL: 16 to 48).
#   make_icons.sh REPLAY DRILL ICON_NAME OUT_DIR LARGE SMALL
# where LARGE and SMALL are each "X Y WIDTH HEIGHT [KEYS]", as in drills/catalogue.tsv.
set -euo pipefail
replay=$1 drill=$2 icon=$3 out=$4 large=$5 small=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# icons CROP SIZE...: the icons of those sizes from the crop "X Y WIDTH HEIGHT [KEYS]".
icons() {
    local x y width height keys size
    read -r x y width height keys <<<"$1"
    shift
    "$replay" "$drill" --keys "$keys" --png "$work/screen.png" >/dev/null
    for size in "$@"; do
        mkdir -p "$out/${size}x${size}/apps"
        # -sample picks the nearest pixel; no dates in the file, so the icons are reproducible.
        convert "$work/screen.png" -crop "${width}x${height}+${x}+${y}" +repage \
            -sample "${size}x${size}!" -strip -define png:exclude-chunks=date,time \
            "PNG32:$out/${size}x${size}/apps/$icon.png"
    done
}
icons "$large" 64 128 256
icons "$small" 16 24 32 48
