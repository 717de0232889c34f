#!/usr/bin/env bash
# Installs the built game into a temporary DESTDIR, plays one level headless with the installed
# binary, and checks that the Debian package holds exactly the installed files and names the
# library packages the game needs.
# Usage: InstallTest.sh BUILD_DIR APP_ID
set -euo pipefail

build=$1
id=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/brainfall-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr > "$work/install.log"
bin=$root/usr/bin/brainfall
[ -x "$bin" ] || fail "no installed binary at $bin"
for file in applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/48x48/apps/$id.png \
    icons/hicolor/512x512/apps/$id.png brainfall/Questions/53.json brainfall/Sounds/Flop.wav \
    brainfall/Flags/UK.png brainfall/Puzzles/circle.png; do
    [ -s "$root/usr/share/$file" ] || fail "nothing installed at share/$file"
done
[ ! -e "$root/usr/share/brainfall/.data.stamp" ] || fail "the build's stamp file was installed"
# The manual page, and the desktop entry matching the window it starts.
manual=$root/usr/share/man/man6/brainfall.6.gz
gzip -t "$manual" 2>/dev/null || fail "no compressed manual page at share/man/man6/brainfall.6.gz"
gzip -dc "$manual" | grep -q '^\.SH OPTIONS' || fail "the manual page lists no options"
grep -qx 'StartupWMClass=brainfall' "$root/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not name the window's class"
[ -s "$root/usr/share/brainfall/Icon.png" ] || fail "no window icon among the assets"

# The metadata as desktops and software centres read it.
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry rejected"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" ||
    { cat "$work/appstream.log"; fail "AppStream metadata rejected"; }

# The installed binary finds its own assets, not the build tree's.
unset BRAINFALL_ASSETS_DIR
"$bin" --check-content > "$work/content.log" || { cat "$work/content.log"; fail "content check failed"; }
grep -qF "in $root/usr/share/brainfall: no faults" "$work/content.log" ||
    { cat "$work/content.log"; fail "the installed binary did not read the installed assets"; }

# One level, autoplayed, by a returning player whose counter selects the gate level.
mkdir "$work/data"
printf '{"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2}' > "$work/data/preferences.json"
SDL_AUDIODRIVER=dummy "$bin" --headless --data-dir "$work/data" --trace "$work/trace.jsonl" --autoplay 1 \
    --until level-end --seed 5 > "$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed game failed"; }
grep -qE '"event":"scene_loaded".*"name":"LevelGate"' "$work/trace.jsonl" || fail "no gate level loaded"
grep -q '"event":"level_win"' "$work/trace.jsonl" || { cat "$work/run.log"; fail "the level was not won"; }
if grep -E "Cannot load|No font" "$work/run.log"; then
    fail "the installed game misses some of its assets"
fi

# The package: the same files as the install, and its dependencies.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" > "$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in ${debs[*]}"
(cd "$root" && find . -mindepth 1 -not -type d | sort) > "$work/installed.txt"
dpkg-deb -c "${debs[0]}" | awk '{ print $6 }' | grep -v '/$' | sort > "$work/packaged.txt"
diff -u "$work/installed.txt" "$work/packaged.txt" || fail "the package's files differ from the install's"
depends=$(dpkg-deb -f "${debs[0]}" Depends)
for package in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libepoxy0 \
    libbullet fonts-dejavu-core; do
    [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
# Pictures are PNG alone, read with libpng: the loader of every format (and its codecs) is not needed.
[[ $depends != *libsdl2-image* ]] || fail "the package still depends on SDL2_image: $depends"
for font in fonts-droid-fallback fonts-nanum fonts-noto-core; do
    [[ $(dpkg-deb -f "${debs[0]}" Recommends) == *"$font"* ]] || fail "the package does not recommend $font"
done
echo "Installed, played a level and packaged: ${debs[0]##*/}"
