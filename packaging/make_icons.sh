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
    local x y width height keys size shown_height scaled_width scaled_height background thicken radius
    read -r x y width height keys <<<"$1"
    shift
    "$replay" "$drill" --keys "$keys" --png "$work/screen.png" >/dev/null
    convert "$work/screen.png" -crop "${width}x${height}+${x}+${y}" +repage "$work/crop.png"
    # The drawings' lines are one pixel wide: before a crop is made several times smaller they
    # are thickened, so that they stay lines rather than fade. Whether they are lighter or
    # darker than the background (the crop's commonest colour) says which way.
    background=$(convert "$work/crop.png" -format %c histogram:info:- | sort -rn | head -n 1 | grep -o '#[0-9A-F]\{6\}')
    thicken=Erode
    [ "$(convert "$work/crop.png" "xc:$background" -colorspace Gray -format '%[fx:mean]\n' info: |
        awk 'NR == 1 { crop = $1 } NR == 2 { print (crop > $1) }')" = 1 ] && thicken=Dilate
    shown_height=$((height * 1371 / 1000))
    for size in "$@"; do
        if ((width >= shown_height)); then
            scaled_width=$size scaled_height=$(((shown_height * size + width / 2) / width))
        else
            scaled_height=$size scaled_width=$(((width * size + shown_height / 2) / shown_height))
        fi
        radius=$((width / scaled_width / 2))
        local scaling=(-sample "${scaled_width}x${scaled_height}!") # larger: the nearest pixel, sharp
        if ((scaled_width < width)); then # smaller: each pixel the average of those it covers
            scaling=(-scale "${scaled_width}x${scaled_height}!")
            ((radius >= 1)) && scaling=(-morphology "$thicken" "Square:$radius" "${scaling[@]}")
        fi
        mkdir -p "$out/${size}x${size}/apps"
        # No dates in the file, so that the icons are reproducible.
        convert "$work/crop.png" "${scaling[@]}" -background none -gravity center \
            -extent "${size}x${size}" -strip -define png:exclude-chunks=date,time \
            "PNG32:$out/${size}x${size}/apps/$icon.png"
    done
}
icons "$large" 64 128 256
icons "$small" 16 24 32 48
