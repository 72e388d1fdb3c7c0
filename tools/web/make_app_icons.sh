#!/usr/bin/env bash
# Makes the web app's icons in SITE/icons/ from the drills' own menu icons (the package's
# art, packaging/make_icons.sh): each drill's 256-pixel icon as NAME.png, for its shortcut,
# and the app's icon, the drills of SITE/drills.txt on dark tiles in rows of three on black:
# drills-192.png and drills-512.png (a rounded square), drills-maskable-512.png (the tiles
# inside the middle 80 % circle that any mask leaves, on black to the edges) and
# apple-touch-icon.png (180 pixels, black to the edges, as the home screen rounds it).
#   make_app_icons.sh REPLAY SITE
set -euo pipefail
replay=$1 site=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$site/icons"

# png OUT: ImageMagick's output options for a reproducible 8-bit PNG (no dates in the file).
png() {
    printf '%s\n' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$1"
}

tiles=()
while IFS= read -r drill; do
    [ -n "$drill" ] || continue
    row=$(awk -F '\t' -v drill="$drill" '$1 == drill' "$here/../../drills/catalogue.tsv")
    [ -n "$row" ] || { echo "make_app_icons.sh: $drill is not in drills/catalogue.tsv" >&2; exit 1; }
    large=$(cut -f 5 <<<"$row") small=$(cut -f 6 <<<"$row")
    bash "$here/../../packaging/make_icons.sh" "$replay" "$drill" "$drill" "$work/$drill" "$large" "$small"
    cp "$work/$drill/256x256/apps/$drill.png" "$site/icons/$drill.png"
    convert -size 256x256 xc:none -fill '#1c1c1c' -draw 'roundrectangle 0,0,255,255,28,28' \
        \( "$work/$drill/256x256/apps/$drill.png" -resize 224x224 \) -gravity center -composite "$work/tile-${#tiles[@]}.png"
    tiles+=("$work/tile-${#tiles[@]}.png")
done <"$site/drills.txt"
[ ${#tiles[@]} -gt 0 ] || { echo "make_app_icons.sh: no drills in $site/drills.txt" >&2; exit 1; }
columns=$((${#tiles[@]} < 3 ? ${#tiles[@]} : 3))
montage "${tiles[@]}" -tile "${columns}x" -geometry 256x256+12+12 -background none "$work/tiles.png"

# icon SIZE BACKGROUND TILES_WIDTH OUT: the tiles, TILES_WIDTH pixels across, centred on a
# SIZE square of BACKGROUND (a draw primitive on a transparent square).
icon() {
    local size=$1 background=$2 width=$3 out=$4
    mapfile -t options < <(png "$out")
    convert -size "${size}x${size}" xc:none -fill '#000000' -draw "$background" \
        \( "$work/tiles.png" -resize "${width}x${size}" \) -gravity center -composite "${options[@]}"
}
for size in 192 512; do
    icon "$size" "roundrectangle 0,0,$((size - 1)),$((size - 1)),$((size * 5 / 32)),$((size * 5 / 32))" \
        $((size * 15 / 16)) "$site/icons/drills-$size.png"
done
# The tiles' box whole inside the 80 % circle: its diagonal at most 0.8 of the side.
read -r width height < <(identify -format '%w %h\n' "$work/tiles.png")
icon 512 'rectangle 0,0,511,511' "$(awk -v w="$width" -v h="$height" 'BEGIN { print int(0.8 * 512 / sqrt(1 + (h / w) ^ 2)) }')" \
    "$site/icons/drills-maskable-512.png"
icon 180 'rectangle 0,0,179,179' 168 "$site/icons/apple-touch-icon.png"
