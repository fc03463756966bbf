#!/bin/sh
# Writes one demo data set of the test run into FOLDER and marks it whole: FOLDER/.written names
# its writer and options. The set is written into a fresh folder beside FOLDER and put in place
# whole, by turning the link FOLDER to it, so that another test run on the same build folder never
# reads a half-written set; a whole set from the same writer with the same options is kept as it
# is. One run at a time writes (the others wait, then find the set whole).
# usage: write_shared_demo_data.sh WRITER FOLDER [WRITER OPTION]...
set -eu
writer=$1
folder=$2
shift 2
parent=$(dirname "$folder")
name=$(basename "$folder")
mkdir -p "$parent"
exec 8> "$parent/.$name.lock"
flock 8
id="$(stat -L -c '%s %Y %i' "$writer") $*"
if [ -f "$folder/.written" ] && [ "$(cat "$folder/.written")" = "$id" ]; then exit 0; fi
fresh=$(mktemp -d "$parent/.$name.XXXXXX")
trap 'rm -rf "$fresh"' EXIT
"$writer" "$@" "$fresh" > /dev/null 8>&-
chmod 755 "$fresh"
printf '%s\n' "$id" > "$fresh/.written"
# A folder from before sets were linked goes aside first; a linked set is replaced in one rename.
[ -L "$folder" ] || [ ! -e "$folder" ] || mv "$folder" "$parent/.$name.old.$$"
ln -s "$(basename "$fresh")" "$parent/.$name.link.$$"
mv -T "$parent/.$name.link.$$" "$folder"
trap - EXIT
# The sets it replaced, and any left by a writer that was stopped, go.
for set in "$parent/.$name".*; do
  [ "$set" = "$fresh" ] || [ "$set" = "$parent/.$name.lock" ] || rm -rf "$set"
done
