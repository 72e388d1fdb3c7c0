#!/usr/bin/env bash
# Adds the drills' own strings and texts to the fuzz corpora: draw strings, tune strings,
# number texts, and answer entries as line-entry key scripts. Run it again when a drill
# lands. With the fuzz targets built (./drill check), only the seeds that reach code the
# corpus does not yet reach are added; files are named by their content, none is removed.
#   tests/fuzz/seeds.sh
set -euo pipefail
cd "$(dirname "$0")"
root=../..
new=$(mktemp -d)
trap 'rm -rf "$new"' EXIT

# add TARGET: the bytes on standard input become a seed of TARGET.
add() {
    local file
    file=$(mktemp -p "$new")
    cat >"$file"
    if [ -s "$file" ]; then
        mkdir -p "$new/$1"
        mv "$file" "$new/$1/$(sha1sum "$file" | cut -c1-40)"
    else
        rm -f "$file"
    fi
}

# line_entry_script TEXT: row 12, column 30, entry to column 75, no prompt, then the keys of
# TEXT and Enter, in the byte code of the line-entry target (a character c is c - 32).
line_entry_script() {
    local text=$1 i c
    printf '\x0b\x1d\x4d\x00'
    for ((i = 0; i < ${#text}; i++)); do
        c=$(printf '%d' "'${text:i:1}")
        printf "\\x$(printf '%02x' $((c - 32)))"
    done
    printf '\x5f'
}

mapfile -t literals < <(grep -ohE '"[^"\\]*"' "$root"/drills/*/*.h "$root"/drills/*/*.cpp | sed 's/^"//; s/"$//' | sort -u)
for text in "${literals[@]}"; do
    [ -n "$text" ] || continue
    if [[ "$text" =~ ^[UDLREFGHMBNCPTASudlrefghmbncptas0-9,+\ -]+$ && "$text" =~ [0-9] && "$text" =~ [A-Za-z] ]]; then
        printf '%s' "$text" | add draw_path
    fi
    if [[ "$text" =~ ^[TOLABCDEFGPMNSBtolabcdefgpmnsb\<\>#+.0-9\ -]+$ && "$text" =~ [A-Ga-g] ]]; then
        printf '%s' "$text" | add tune
    fi
    if [[ "$text" =~ [0-9] && ${#text} -le 24 ]]; then
        { printf '\x00'; printf '%s' "$text"; } | add number_text
        if [[ "$text" =~ ^[0-9.E+-]{1,12}$ ]]; then line_entry_script "$text" | add line_entry; fi
    fi
done

for target_dir in "$new"/*/; do
    target=$(basename "$target_dir")
    fuzzer=$root/build-sanitize/bin/fuzz-${target//_/-}
    mkdir -p "corpus/$target"
    before=$(find "corpus/$target" -type f | wc -l)
    if [ -x "$fuzzer" ]; then
        "$fuzzer" -merge=1 "corpus/$target" "$target_dir" >/dev/null 2>&1
    else
        cp -n "$target_dir"/* "corpus/$target/"
    fi
    echo "$target: $(($(find "corpus/$target" -type f | wc -l) - before)) seeds added"
done
