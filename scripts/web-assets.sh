#!/usr/bin/env bash
# Packs the assets the desktop tools drew (SRC) for the web page (DEST): the same pictures and
# sounds, smaller to download on a phone. Sounds become Ogg Vorbis (a fifth of their WAV size;
# the game reads either) and pictures, flat colours drawn with cairo, get a palette (pngquant,
# by eye the same, a third of the size).
set -euo pipefail
src=$1
dest=$2

for tool in oggenc pngquant; do
    command -v "$tool" > /dev/null || { echo "web-assets: $tool is missing (make web installs it)" >&2; exit 1; }
done

work=$dest.new
rm -rf "$work"
mkdir -p "$work"
cp -R "$src"/. "$work"/
find "$work" -name '*.stamp' -delete

while IFS= read -r -d '' wav; do
    oggenc --quiet --quality 2 --output "${wav%.wav}.ogg" "$wav"
    rm "$wav"
done < <(find "$work" -name '*.wav' -print0)

# Quality 80 to 100: a picture that would need more colours than that allows, or that a palette
# would not make smaller, keeps its own (pngquant's exit codes 99 and 98).
while IFS= read -r -d '' png; do
    status=0
    pngquant --quality 80-100 --speed 3 --strip --skip-if-larger --force --ext .png "$png" || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 98 ] && [ "$status" -ne 99 ]; then
        echo "web-assets: pngquant failed on $png ($status)" >&2
        exit "$status"
    fi
done < <(find "$work" -name '*.png' -print0)

rm -rf "$dest"
mv "$work" "$dest"
