#!/usr/bin/env bash
# Packs a tree with nested folders, empty files, duplicate contents and
# compressible and incompressible files, then checks that it extracts to the
# same tree, that equal contents were stored once, that verify passes, and
# that a damaged pack fails verify naming the bad entry.
set -euo pipefail
qvpack="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/tree/Maps/Deep/Deeper" "$work/tree/empty folder" "$work/tree/Interface"

head -c 65536 /dev/urandom >"$work/tree/Maps/noise.bin"
cp "$work/tree/Maps/noise.bin" "$work/tree/Interface/noise copy.bin"
cp "$work/tree/Maps/noise.bin" "$work/tree/Maps/Deep/Deeper/noise again.bin"
: >"$work/tree/empty.txt"
: >"$work/tree/Maps/Deep/also empty.txt"
for i in $(seq 1 4000); do echo "KEYWORD_$((i % 17)) value $i"; done >"$work/tree/Interface/keywords.txt"
printf 'tiny' >"$work/tree/Maps/Deep/tiny.txt"

"$qvpack" create "$work/out.pmp" "$work/tree"
"$qvpack" list "$work/out.pmp" >"$work/list.txt"
"$qvpack" verify "$work/out.pmp"
"$qvpack" extract "$work/out.pmp" "$work/extracted"
diff -r "$work/tree" "$work/extracted"
[ -d "$work/extracted/empty folder" ]

fail() { echo "roundtrip: $*" >&2; exit 1; }
[ "$(wc -l <"$work/list.txt")" -eq 7 ] || fail "list shows $(wc -l <"$work/list.txt") files, not 7"
grep -q $'^Interface\\\\keywords.txt\t[0-9]*\t4\t[0-9A-F]\\{8\\}$' "$work/list.txt" || fail "the text is not LZRW3"
grep -q $'^Maps\\\\noise.bin\t65536\t1\t' "$work/list.txt" || fail "the noise is not stored"
grep -q $'^empty.txt\t0\t2\t00000000$' "$work/list.txt" || fail "the empty file is not method 2"
# Three copies of 64 KiB of noise: stored once, the pack stays well below two copies.
[ "$(stat -c %s "$work/out.pmp")" -lt 131072 ] || fail "equal contents were not shared"

# Damage two bytes inside the blobs: verify must fail and name a listed entry.
cp "$work/out.pmp" "$work/bad.pmp"
printf '\x00\x01' | dd of="$work/bad.pmp" bs=1 seek=1000 conv=notrunc status=none
if "$qvpack" verify "$work/bad.pmp" 2>"$work/verify.txt"; then fail "verify passed a damaged pack"; fi
named="$(sed -n 's/.*: entry \(.*\) (blob [0-9]*, method [0-9]*): .*/\1/p' "$work/verify.txt")"
[ -n "$named" ] && grep -qF "$named"$'\t' "$work/list.txt" || fail "verify did not name the damaged entry: $(cat "$work/verify.txt")"
if "$qvpack" list "$work/tree/empty.txt" 2>/dev/null; then fail "list accepted a file that is no pack"; fi
echo "roundtrip: good"
