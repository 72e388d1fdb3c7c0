#!/usr/bin/env bash
# Makes a drill's menu icons from its own screen: the replay tool renders the screen that the
# keys reach, ImageMagick crops the given box and scales it without smoothing to each
# hicolor size.
#   make_icons.sh REPLAY DRILL ICON_NAME X Y WIDTH HEIGHT OUT_DIR [KEYS]
set -euo pipefail
replay=$1 drill=$2 icon=$3 x=$4 y=$5 width=$6 height=$7 out=$8 keys=${9:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$replay" "$drill" --keys "$keys" --png "$work/screen.png" >/dev/null
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$out/${size}x${size}/apps"
    # -sample picks the nearest pixel; no dates in the file, so the icons are reproducible.
    convert "$work/screen.png" -crop "${width}x${height}+${x}+${y}" +repage \
        -sample "${size}x${size}!" -strip -define png:exclude-chunks=date,time \
        "PNG32:$out/${size}x${size}/apps/$icon.png"
done
