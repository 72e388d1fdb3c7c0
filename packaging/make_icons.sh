#!/usr/bin/env bash
# Makes a drill's menu icons from its own screens: for each size class, the replay tool renders
# the screen that the keys reach, ImageMagick crops the given box and scales it to each
# hicolor size of the class (LARGE: 64 to 256 pixels, SMALL: 16 to 48) in the proportions the
# screen shows on 4:3 (a screen pixel is 1.371 times as high as wide), centred on a
# transparent square.
#   make_icons.sh REPLAY DRILL ICON_NAME OUT_DIR LARGE SMALL
# where LARGE and SMALL are each "X Y WIDTH HEIGHT [KEYS]", as in drills/catalogue.tsv.
set -euo pipefail
replay=$1 drill=$2 icon=$3 out=$4 large=$5 small=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# icons CROP SIZE...: the icons of those sizes from the crop "X Y WIDTH HEIGHT [KEYS]".
icons() {
    local x y width height keys size shown_height scaled_width scaled_height scaling
    read -r x y width height keys <<<"$1"
    shift
    "$replay" "$drill" --keys "$keys" --png "$work/screen.png" >/dev/null
    shown_height=$((height * 1371 / 1000))
    for size in "$@"; do
        if ((width >= shown_height)); then
            scaled_width=$size scaled_height=$(((shown_height * size + width / 2) / width))
        else
            scaled_height=$size scaled_width=$(((width * size + shown_height / 2) / shown_height))
        fi
        # Smaller: each pixel the average of those it covers, so that thin lines stay (fainter)
        # rather than vanish; larger: the nearest pixel, so that the picture stays sharp.
        scaling=-sample
        ((scaled_width < width)) && scaling=-scale
        mkdir -p "$out/${size}x${size}/apps"
        # No dates in the file, so that the icons are reproducible.
        convert "$work/screen.png" -crop "${width}x${height}+${x}+${y}" +repage \
            "$scaling" "${scaled_width}x${scaled_height}!" -background none -gravity center \
            -extent "${size}x${size}" -strip -define png:exclude-chunks=date,time \
            "PNG32:$out/${size}x${size}/apps/$icon.png"
    done
}
icons "$large" 64 128 256
icons "$small" 16 24 32 48
