#!/usr/bin/env bash
# Names as long as a disk holds (up to 255 bytes) extract whole and leave no
# copy of their own behind; a pack's name of 256 bytes is refused aloud and
# writes nothing.
set -uo pipefail
qvpack="$1"
work="$2"
rm -rf "$work"
fail() { echo "long names: $*" >&2; exit 1; }
letters() { printf "%$2s" '' | tr ' ' "$1"; }

mkdir -p "$work/tree/Maps"
for length in 250 251 255; do
  printf '%s' "$length" >"$work/tree/Maps/$(letters x $((length - 4))).txt"
done
"$qvpack" create "$work/out.pmp" "$work/tree" >/dev/null || fail "the pack is not made"
"$qvpack" extract "$work/out.pmp" "$work/extracted" 2>"$work/extract.txt" || fail "extract failed: $(cat "$work/extract.txt")"
diff -r "$work/tree" "$work/extracted" || fail "the extracted tree differs"

# A pack may hold a name of 255 units that is longer in bytes: 'e' becomes
# the two-byte 'é' in the pack's little-endian UTF-16 name.
mkdir -p "$work/tree2/Maps"
printf 'long' >"$work/tree2/Maps/e$(letters b 250).txt"
"$qvpack" create "$work/two.pmp" "$work/tree2" >/dev/null || fail "the second pack is not made"
LC_ALL=C perl -0777 -pi -e 's/e\x00(?=(?:b\x00){250}\.\x00)/\xe9\x00/ or die "no name to lengthen\n"' \
  "$work/two.pmp" || fail "the name was not lengthened"
"$qvpack" extract "$work/two.pmp" "$work/target" 2>"$work/long.txt"
status=$?
[ "$status" -eq 1 ] || fail "extract of a 256-byte name ended with $status"
grep -q 'cannot be written: a name on disk holds at most 255 bytes' "$work/long.txt" || fail "no reason: $(cat "$work/long.txt")"
grep -q 'cannot be extracted' "$work/long.txt" || fail "the entry is not named: $(cat "$work/long.txt")"
[ -z "$(ls -A "$work/target/Maps")" ] || fail "something was left: $(ls -A "$work/target/Maps")"
echo "long names: good"
