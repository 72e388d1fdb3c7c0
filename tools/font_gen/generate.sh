#!/usr/bin/env bash
# Regenerates services/screen/font_data.cpp from Debian's console fonts:
#   Uni2-VGA14.psf.gz (package console-setup-linux) -> text_font, 8 x 14
#   default8x9.psf.gz (package console-data)         -> glyph_font, rows 0-7
# Needs both packages installed (only here; builds use the committed file).
#   tools/font_gen/generate.sh [BUILD_DIR]     (default: build; configured if needed)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
font_dir=${FONT_DIR:-/usr/share/consolefonts}
text_font=$font_dir/Uni2-VGA14.psf.gz
glyph_font=$font_dir/default8x9.psf.gz

for font in "$text_font" "$glyph_font"; do
    if [[ ! -f $font ]]; then
        echo "generate.sh: $font not found (apt-get install console-setup-linux console-data)" >&2
        exit 1
    fi
done

[[ -f $build/CMakeCache.txt ]] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target font-gen >/dev/null

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
gunzip -c "$text_font" >"$temp/Uni2-VGA14.psf"
gunzip -c "$glyph_font" >"$temp/default8x9.psf"

package_of() { dpkg-query -W -f='${Package} ${Version}' "$1" 2>/dev/null || echo "$1"; }

"$build/bin/font-gen" "$temp/Uni2-VGA14.psf" "$temp/default8x9.psf" "$root/services/screen/font_data.cpp" \
    "Sources: $text_font from Debian package $(package_of console-setup-linux)," \
    "  whose copyright file states that all console fonts are public domain;" \
    "  $glyph_font from Debian package $(package_of console-data)," \
    "  Linux console data under the GNU General Public License, version 2." \
    "Regenerate with tools/font_gen/generate.sh."
echo "wrote $root/services/screen/font_data.cpp"
