#!/usr/bin/env bash
# Links and special files: create packs neither a link's target nor a FIFO
# (and does not hang on one), a FIFO given as the pack is refused at once,
# and extract writes nothing through a link standing in the target folder.
set -uo pipefail
qvpack="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/tree/Maps" "$work/outside"
fail() { echo "links: $*" >&2; exit 1; }

# Runs qvpack with a time limit; a hang shows as status 124.
run() { timeout 20 "$qvpack" "$@"; }

printf 'secret bytes' >"$work/outside/secret.txt"
printf 'map' >"$work/tree/Maps/real.map"
mkfifo "$work/tree/Maps/pipe.map"
ln -s "$work/outside/secret.txt" "$work/tree/notes.txt"
ln -s "$work/outside" "$work/tree/Elsewhere"

run create "$work/out.pmp" "$work/tree" 2>"$work/create.txt"
status=$?
[ "$status" -eq 0 ] || fail "create ended with $status: $(cat "$work/create.txt")"
grep -q 'notes.txt is a link and is not packed' "$work/create.txt" || fail "no word on the file link"
grep -q 'Elsewhere is a link and is not packed' "$work/create.txt" || fail "no word on the folder link"
grep -q 'pipe.map is not a regular file and is not packed' "$work/create.txt" || fail "no word on the FIFO"
run list "$work/out.pmp" >"$work/list.txt" || fail "the pack made does not list"
[ "$(cut -f1 "$work/list.txt")" = 'Maps\real.map' ] || fail "the pack holds more than the regular file: $(cat "$work/list.txt")"
if grep -q 'secret bytes' "$work/out.pmp"; then fail "the link's target was packed"; fi

# A FIFO where the pack should be: refused, not waited on.
mkfifo "$work/fifo.pmp"
run list "$work/fifo.pmp" 2>"$work/fifo.txt"
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "list of a FIFO ended with $status"
grep -q 'is not a regular file' "$work/fifo.txt" || fail "no reason given for the FIFO: $(cat "$work/fifo.txt")"

# Extract over links standing in the target folder: refused, nothing written outside.
mkdir -p "$work/source/Maps/Deep"
printf 'map' >"$work/source/Maps/x.map"
printf 'new' >"$work/source/notes.txt"
run create "$work/two.pmp" "$work/source" >/dev/null || fail "the second pack is not made"
for link in Maps Maps/Deep notes.txt; do
  rm -rf "$work/target" "$work/outside2"
  mkdir -p "$work/target/Maps" "$work/outside2"
  printf 'keep' >"$work/outside2/notes.txt"
  target="$work/outside2"
  [ "$link" = notes.txt ] && target="$work/outside2/notes.txt"
  rm -rf "${work:?}/target/$link"
  ln -s "$target" "$work/target/$link"
  run extract "$work/two.pmp" "$work/target" 2>"$work/extract.txt"
  status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "extract over the link $link ended with $status"
  grep -q 'is a link, which is not followed' "$work/extract.txt" || fail "no reason for $link: $(cat "$work/extract.txt")"
  [ "$(ls "$work/outside2")" = notes.txt ] || fail "extract wrote through $link: $(ls "$work/outside2")"
  [ "$(cat "$work/outside2/notes.txt")" = keep ] || fail "extract wrote through $link into the file"
done
echo "links: good"
