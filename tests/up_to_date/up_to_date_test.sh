#!/usr/bin/env bash
# The quick up-to-date test of ./drill run: a stamp listing a small tree, each case changing
# the tree one way, with modification times set explicitly (nothing here waits on the clock).
#   up_to_date_test.sh PATH/TO/up-to-date
set -euo pipefail
up_to_date=$(realpath "${1:?usage: up_to_date_test.sh PATH/TO/up-to-date}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()

# A tree, all of it from before the build, and its stamp from when the build began.
make_tree() {
    rm -rf "$work/tree" && mkdir -p "$work/tree/drills/one" && cd "$work/tree"
    echo 'int main() {}' >drills/one/main.cpp
    echo 'one' >drills/catalogue.tsv
    touch -d '2026-01-01 10:00:00' drills/one/main.cpp drills/catalogue.tsv drills/one drills .
    find . -print0 >../stamp
    touch -d '2026-01-01 11:00:00' ../stamp
}

# Each case: what it does to the tree, and the status up-to-date must give.
cases=(
    "0|nothing changed|true"
    "1|a source edited in place (its folder untouched)|touch -d '2026-01-01 12:00:00' drills/one/main.cpp"
    "1|a file added|touch -d '2026-01-01 12:00:00' drills/one/new.cpp drills/one"
    "1|a file removed|rm drills/catalogue.tsv"
    "1|a file edited at the very time the build began|touch -d '2026-01-01 11:00:00' drills/one/main.cpp"
    "0|a file edited before the build began|touch -d '2026-01-01 10:30:00' drills/one/main.cpp"
    "1|an empty stamp (as older scripts left)|: >../stamp"
    "1|no stamp|rm ../stamp"
)
for row in "${cases[@]}"; do
    IFS='|' read -r expected what change <<<"$row"
    make_tree
    eval "$change"
    status=0
    "$up_to_date" ../stamp || status=$?
    [ "$status" = "$expected" ] || failures+=("$what: status $status, expected $expected")
    cd "$work"
done

# The form that runs one command or the other in its own process: the first N words when
# current, the rest (told so in UP_TO_DATE_STALE) when not; each word as it was given.
ran() {
    "$up_to_date" ../stamp 3 /usr/bin/printf '[%s]' 'a  b' /bin/sh -c 'echo "stale=$UP_TO_DATE_STALE"'
}
make_tree
[ "$(ran)" = "[a  b]" ] || failures+=("current: ran '$(ran)', not the first command with its words")
touch -d '2026-01-01 12:00:00' drills/one/main.cpp
[ "$(ran)" = "stale=1" ] || failures+=("stale: ran '$(ran)', not the other command, told it is stale")
cd "$work"

if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "ok: ${#cases[@]} cases of the status, both commands of the other form"
