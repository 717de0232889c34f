#!/usr/bin/env bash
# shellcheck disable=SC2317 # the build_NAME functions are called by name
# Builds the libraries of the web build with emscripten, from Debian's source packages, into a
# cache outside build/, once: a second run finds them there and builds nothing.
#
# Emscripten's own ports download their sources, and Debian ships their cache frozen, so every
# library is built here with its own build system instead. Everything is a static archive
# without threads: threads in a browser need cross-origin isolation, and nothing may block the
# page's main thread anyway.
#
#   scripts/web-libs.sh          progress on stderr; the last line of stdout is the prefix
#   scripts/web-libs.sh --check  the same, then links scripts/web-libs-check/ against every
#                                library and runs it under Node.js
#
#   BRAINFALL_WEB_CACHE  the cache (default ${XDG_CACHE_HOME:-~/.cache}/brainfall-web)
#   JOBS                 compile jobs of each library's build (default: the processors)
#
# The prefix holds include/, lib/ (the archives), lib/pkgconfig/, the headers and CMake package
# files of glm and nlohmann-json, and brainfall-web-libs.cmake, which defines an imported target
# web::NAME for each library (see write_cmake_file below).
set -Eeuo pipefail

started=$(date +%s.%N)
script=$(readlink -f "${BASH_SOURCE[0]}")

check=0
case "${1:-}" in
"") ;;
--check) check=1 ;;
-h | --help)
    sed -n '3,/^set -Eeuo/{/^set -Eeuo/d;s/^# \{0,1\}//;p}' "$script"
    exit 0
    ;;
*)
    echo "web-libs: unknown option $1 (see --help)" >&2
    exit 2
    ;;
esac

log() { echo "web-libs: $*" >&2; }
die() {
    log "$*"
    exit 1
}
trap 'log "failed at line $LINENO: $BASH_COMMAND"' ERR

# --- What the build needs from the machine -------------------------------------------------

packages=(
    emscripten dpkg-dev cmake ninja-build make pkg-config xz-utils bzip2 util-linux
    fonts-dejavu-core libglm-dev nlohmann-json3-dev
)
missing=()
while read -r package status; do
    [ "$status" = "installed" ] || missing+=("$package")
done < <(for package in "${packages[@]}"; do
    printf '%s %s\n' "$package" "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
done)
if [ ${#missing[@]} -gt 0 ]; then
    log "installing missing packages: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# Emscripten's compiler scripts load acorn from Debian's Node.js module folder, which Node 20
# no longer searches by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- The cache and its key -----------------------------------------------------------------

# The result depends on this script (every option and source package is named in it), on the
# compiler (emscripten with the LLVM and binaryen it runs) and on the header-only libraries
# copied in.
toolchain=$(dpkg-query -W emscripten clang-14 lld-14 binaryen libglm-dev nlohmann-json3-dev)
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten | tr -c 'A-Za-z0-9.+\n-' '_')
key_hash=$({
    cat "$script"
    echo "$toolchain"
} | sha256sum | cut -c1-16)

root=${BRAINFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brainfall-web}
keydir=$root/emscripten-$emscripten_version-$key_hash
prefix=$keydir/prefix
stamp=$keydir/complete

took() { awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f s", b - a }'; }

# Links the check program against every library and runs it under Node.js.
run_check() {
    local dir
    dir=$(mktemp -d)
    log "checking the libraries with scripts/web-libs-check/ in $dir"
    if ! (emcmake cmake -G Ninja -S "$(dirname "$script")/web-libs-check" -B "$dir" \
        -DCMAKE_BUILD_TYPE=Release "-DBRAINFALL_WEB_LIBS=$prefix/brainfall-web-libs.cmake" \
        -DBRAINFALL_WEB_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf &&
        cmake --build "$dir" -v) >"$dir/build.log" 2>&1; then
        tail -n 30 "$dir/build.log" | sed 's/^/    /' >&2
        die "the check program did not build (see $dir/build.log)"
    fi
    (cd "$dir" && node --no-experimental-fetch web_libs_check.js) >&2 ||
        die "the check program failed (built in $dir)"
    rm -rf "$dir"
}

# The libraries are ready: say so, check them if asked, and give the prefix.
finish() {
    log "$1"
    if [ $check -eq 1 ]; then
        run_check
    fi
    echo "$prefix"
    exit 0
}

if [ -f "$stamp" ]; then
    finish "libraries found in the cache ($keydir) in $(took)"
fi

mkdir -p "$root"
# One run at a time: a second one waits, then finds what the first one built.
exec 9>"$root/.lock"
flock 9
if [ -f "$stamp" ]; then
    finish "libraries found in the cache ($keydir), built meanwhile by another run, in $(took)"
fi

# A folder without a stamp is what an interrupted or failed run left (none is running: the lock
# is ours). Complete folders of other keys stay, for other branches and checkouts.
for old in "$root"/emscripten-*/; do
    [ -f "$old/complete" ] || rm -rf "$old"
done
srcdir=$keydir/src
builddir=$keydir/build
logs=$keydir/logs
mkdir -p "$srcdir" "$builddir" "$logs" "$prefix"
jobs=${JOBS:-$(nproc)}
log "building the libraries into $keydir ($jobs jobs per library)"

# --- The sources ---------------------------------------------------------------------------

source_packages=(zlib libpng1.6 freetype harfbuzz fribidi libsdl2 libsdl2-ttf libsdl2-image
    libsdl2-mixer bullet)
sources=$root/sources

# apt-get works here on a private configuration of its own: a deb-src entry for each deb entry
# of the machine's sources, and lists of its own, so the machine's apt setup is left as it was.
apt_dir=$root/apt
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
)
if [ "$(id -u)" -eq 0 ]; then
    # The private folders are root's; apt's download user could not write into them.
    apt_options+=(-o "APT::Sandbox::User=root")
fi

write_apt_sources() {
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    # One-line entries: "deb [options] URI suite components" becomes the same with deb-src.
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$file"
    done | sort -u >"$apt_dir/sources.list"
    # deb822 stanzas: those of type deb, enabled, with their type changed to deb-src and every
    # other field (URIs, Suites, Components, Signed-By) kept.
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush() {
                if (stanza != "" && is_deb && enabled) printf "%s\n", stanza
                stanza = ""; is_deb = 0; enabled = 1
            }
            BEGIN { enabled = 1 }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            tolower($1) == "types:" {
                for (i = 2; i <= NF; i++) if ($i == "deb" || $i == "deb-src") is_deb = 1
                stanza = stanza "Types: deb-src\n"; next
            }
            tolower($1) == "enabled:" { if (tolower($2) == "no") enabled = 0; next }
            { stanza = stanza $0 "\n" }
            END { flush() }
        ' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
    grep -q . "$apt_dir/sources.list" "$apt_dir"/sources.list.d/* 2>/dev/null ||
        die "no deb entry found in /etc/apt/sources.list or /etc/apt/sources.list.d/ to derive a deb-src entry from"
}

# The .dsc of a source package in the cache, if it is there (the newest, should there be two).
cached_dsc() { find "$sources" -maxdepth 1 -name "$1_*.dsc" 2>/dev/null | sort -V | tail -n 1; }

fetch_sources() {
    local wanted=() package
    mkdir -p "$sources"
    for package in "${source_packages[@]}"; do
        [ -n "$(cached_dsc "$package")" ] || wanted+=("$package")
    done
    if [ ${#wanted[@]} -eq 0 ]; then
        log "sources found in $sources"
        return
    fi
    log "downloading the source packages ${wanted[*]}"
    write_apt_sources
    if ! apt-get "${apt_options[@]}" update >"$logs/apt.log" 2>&1; then
        log "apt-get update failed; the end of $logs/apt.log:"
        tail -n 20 "$logs/apt.log" | sed 's/^/    /' >&2
        exit 1
    fi
    # Downloaded beside the cache and moved in when complete, the .dsc last: a .dsc in the
    # cache means its files are there.
    local download
    download=$(mktemp -d "$sources/.download.XXXXXX")
    if ! (cd "$download" && apt-get "${apt_options[@]}" source --download-only "${wanted[@]}") \
        >>"$logs/apt.log" 2>&1; then
        rm -rf "$download"
        log "apt-get source failed; the end of $logs/apt.log:"
        tail -n 20 "$logs/apt.log" | sed 's/^/    /' >&2
        exit 1
    fi
    find "$download" -maxdepth 1 -type f ! -name '*.dsc' -exec mv -f {} "$sources/" \;
    find "$download" -maxdepth 1 -type f -name '*.dsc' -exec mv -f {} "$sources/" \;
    # The package lists (20 MB) are made again in a second should a source be missing later.
    rm -rf "$download" "$apt_dir"
}

# Unpacks a source package with Debian's patches applied (their security fixes among them).
unpack() {
    local package=$1 dsc
    dsc=$(cached_dsc "$package")
    [ -n "$dsc" ] || die "no source package $package in $sources"
    dpkg-source --no-copy -x "$dsc" "$srcdir/$package" >>"$logs/unpack.log" 2>&1 ||
        die "could not unpack $dsc (see $logs/unpack.log)"
    basename "$dsc" .dsc >>"$keydir/versions"
}

fetch_sources
for package in "${source_packages[@]}"; do
    unpack "$package"
done

# --- The libraries -------------------------------------------------------------------------

# Every library: -O2 (FreeType and FriBidi -Os: smaller, and as fast where the game uses
# them), static, no threads. C++ is compiled with -fexceptions to match the game, whose error
# handling throws through library frames (Bullet's callbacks).
cmake_common=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
    -DCMAKE_CXX_FLAGS=-fexceptions
    "-DCMAKE_INSTALL_PREFIX=$prefix"
    -DCMAKE_INSTALL_LIBDIR=lib
    "-DCMAKE_PREFIX_PATH=$prefix"
    # Emscripten's toolchain searches only its sysroot; the prefix is searched as a root too,
    # and the machine's own libraries never.
    "-DCMAKE_FIND_ROOT_PATH=$prefix"
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)
# pkg-config looks in the prefix only (emconfigure adds emscripten's sysroot): never at the
# machine's own libraries.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
unset PKG_CONFIG_PATH

# Configures, builds and installs one CMake project: cmake_build NAME SOURCE [OPTIONS...]
cmake_build() {
    local name=$1 source=$2
    shift 2
    emcmake cmake -S "$source" -B "$builddir/$name" "${cmake_common[@]}" "$@"
    cmake --build "$builddir/$name" -j "$jobs"
    cmake --install "$builddir/$name"
}

build_zlib() {
    # zlib's configure writes the zconf.h that matches how it builds (unistd.h found).
    cd "$srcdir/zlib"
    CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix"
    emmake make -j "$jobs" libz.a
    emmake make install
}

build_libpng() {
    cmake_build libpng "$srcdir/libpng1.6" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        "-DZLIB_LIBRARY=$prefix/lib/libz.a" "-DZLIB_INCLUDE_DIR=$prefix/include"
}

build_freetype() {
    # FT_REQUIRE_ZLIB: the prefix's zlib, not FreeType's own copy, whose symbols would clash
    # with it at link. No bzip2, PNG, Brotli or HarfBuzz: the fonts are plain TrueType, and
    # HarfBuzz links FreeType rather than the other way round. -Os: 80 KB less wasm, and text
    # draws as fast.
    cmake_build freetype "$srcdir/freetype" "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG" \
        -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
        "-DZLIB_LIBRARY=$prefix/lib/libz.a" "-DZLIB_INCLUDE_DIR=$prefix/include"
}

build_harfbuzz() {
    # Only what SDL_ttf's shaping needs: the FreeType functions, no subsetter, no GLib or ICU,
    # and no threads (HB_NO_MT: no locking; Threads not looked for, so no -pthread). Left out
    # too: API that SDL_ttf never calls and tables that only HarfBuzz's own font functions or
    # Apple's AAT fonts use (glyphs come from FreeType through hb-ft), which shapes the same text
    # the same way and takes a third off the compile and 220 KB off the wasm. HarfBuzz compiles
    # itself without exceptions whatever it is given; it calls no code of the game's.
    local trim=(
        HB_DISABLE_DEPRECATED HB_NO_BUFFER_SERIALIZE HB_NO_BUFFER_MESSAGE HB_NO_BUFFER_VERIFY
        HB_NO_BITMAP HB_NO_COLOR HB_NO_DRAW HB_NO_MATH HB_NO_META HB_NO_NAME HB_NO_STYLE
        HB_NO_FACE_COLLECT_UNICODES HB_NO_LAYOUT_COLLECT_GLYPHS HB_NO_LAYOUT_FEATURE_PARAMS
        HB_NO_LAYOUT_UNUSED HB_NO_OT_FONT_GLYPH_NAMES HB_NO_CFF HB_NO_AAT HB_NO_OPEN HB_NO_MMAP
    )
    cmake_build harfbuzz "$srcdir/harfbuzz" \
        -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
        -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON \
        "-DCMAKE_CXX_FLAGS=-fexceptions -DHB_NO_MT ${trim[*]/#/-D}" \
        "-DFREETYPE_LIBRARY=$prefix/lib/libfreetype.a" \
        "-DFREETYPE_INCLUDE_DIR_ft2build=$prefix/include/freetype2" \
        "-DFREETYPE_INCLUDE_DIR_freetype2=$prefix/include/freetype2"
}

build_fribidi() {
    cd "$srcdir/fribidi"
    # -Os as Debian builds it: it reorders each text once, when it changes.
    CFLAGS="-Os" emconfigure ./configure --host=wasm32 --prefix="$prefix" \
        --disable-shared --enable-static --enable-malloc --disable-dependency-tracking
    # The library and its pkg-config file only: the command-line tool and the tests are not
    # for the browser.
    emmake make -j "$jobs" -C lib
    emmake make -C lib install
    emmake make install-pkgconfigDATA
}

build_sdl2() {
    # Video (the canvas and WebGL), audio, events, timers and files: what the game, SDL_ttf,
    # SDL_image and SDL_mixer use. No threads, so nothing ever blocks the browser's main
    # thread. The dummy drivers stay (tiny), for runs under Node.js with no page.
    cmake_build sdl2 "$srcdir/libsdl2" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
        -DSDL_RENDER=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF \
        -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF -DSDL_CCACHE=OFF
}

sdl_addon_common=("-DSDL2_DIR=$prefix/lib/cmake/SDL2")

build_sdl2_ttf() {
    # The prefix's FreeType and HarfBuzz, not copies of its own.
    cmake_build sdl2_ttf "$srcdir/libsdl2-ttf" "${sdl_addon_common[@]}" \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
        "-DFREETYPE_LIBRARY=$prefix/lib/libfreetype.a" \
        "-DFREETYPE_INCLUDE_DIR_ft2build=$prefix/include/freetype2" \
        "-DFREETYPE_INCLUDE_DIR_freetype2=$prefix/include/freetype2" \
        "-Dharfbuzz_LIBRARY=$prefix/lib/libharfbuzz.a" \
        "-Dharfbuzz_INCLUDE_PATH=$prefix/include/harfbuzz"
}

build_sdl2_image() {
    # PNG through the prefix's libpng (loading and saving), no other format.
    local off=() format
    for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
        off+=("-DSDL2IMAGE_$format=OFF")
    done
    cmake_build sdl2_image "$srcdir/libsdl2-image" "${sdl_addon_common[@]}" \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON "${off[@]}" \
        "-DPNG_LIBRARY=$prefix/lib/libpng16.a" "-DPNG_PNG_INCLUDE_DIR=$prefix/include" \
        "-DZLIB_LIBRARY=$prefix/lib/libz.a" "-DZLIB_INCLUDE_DIR=$prefix/include"
}

build_sdl2_mixer() {
    # WAV, and Ogg Vorbis through the stb_vorbis decoder SDL_mixer carries: the page's sounds
    # are packed as Ogg Vorbis, a fifth of their WAV size.
    cmake_build sdl2_mixer "$srcdir/libsdl2-mixer" "${sdl_addon_common[@]}" \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}

build_bullet() {
    # Only the three libraries the game links; the soft-body and inverse-dynamics ones, Bullet
    # 3, the demos and extras are never configured or built.
    local d
    emcmake cmake -S "$srcdir/bullet" -B "$builddir/bullet" "${cmake_common[@]}" \
        -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF \
        -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF -DINSTALL_LIBS=ON
    cmake --build "$builddir/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
    for d in LinearMath BulletCollision BulletDynamics; do
        cmake --install "$builddir/bullet/src/$d"
    done
    install -m 644 "$srcdir/bullet/src/btBulletCollisionCommon.h" \
        "$srcdir/bullet/src/btBulletDynamicsCommon.h" "$prefix/include/bullet/"
    local version
    version=$(cat "$srcdir/bullet/VERSION")
    cat >"$prefix/lib/pkgconfig/bullet.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: bullet
Description: Bullet Continuous Collision Detection and Physics Library (dynamics, collision, linear math)
Version: $version
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}/bullet
EOF
}

# Builds one library, its output in its own log; on failure says which one, with the log's end,
# and ends the chain it runs in. Neither this nor a chain may run where bash ignores set -e (in
# an if, or before || or &&): the build's subshell would then go on past a failed step.
build() {
    local lib=$1 start=$SECONDS
    ("build_$lib") >"$logs/$lib.log" 2>&1 &
    if ! wait $!; then
        log "$lib failed after $((SECONDS - start)) s; the end of $logs/$lib.log:"
        tail -n 40 "$logs/$lib.log" | sed 's/^/    /' >&2
        exit 1
    fi
    log "$lib built in $((SECONDS - start)) s"
}

# Libraries one after another, stopping at the first that fails. With --nice first, at a lower
# priority: SDL2's configure, one process checking one thing after another for minutes, is the
# longest chain, and keeps a processor of a small machine to itself that way.
chain() {
    local lib
    if [ "$1" = "--nice" ]; then
        shift
        renice -n 10 -p "$BASHPID" >/dev/null
    fi
    for lib in "$@"; do
        build "$lib"
    done
}

# Each chain runs as a job of its own (set -m: its own process group), so an interrupted run
# stops every build under way rather than leaving them running.
set -m
chains=()
stop_chains() {
    local pid
    for pid in "${chains[@]}"; do
        kill -- "-$pid" 2>/dev/null || true
    done
}
trap stop_chains EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs chains side by side; the first that fails stops the others.
run_chains() {
    local libs left=$#
    chains=()
    for libs in "$@"; do
        # shellcheck disable=SC2086 # a list of library names
        chain $libs &
        chains+=($!)
    done
    while [ "$left" -gt 0 ]; do
        if ! wait -n; then
            stop_chains
            die "the libraries were not built (logs in $logs)"
        fi
        left=$((left - 1))
    done
    chains=()
}

# SDL2's configure is the longest step: it runs beside the font libraries, FriBidi and Bullet.
run_chains "sdl2 sdl2_mixer" "--nice zlib libpng freetype harfbuzz" "--nice fribidi" "--nice bullet"
run_chains "sdl2_ttf" "sdl2_image"
set +m

# --- What the game's build includes --------------------------------------------------------

# The SDL add-ons install a pkg-config file only when built shared: these are what their own
# would say for a static build.
upstream_version() { sed -n -E "s/^$1_([0-9.]+).*/\1/p" "$keydir/versions"; }
write_pc() {
    local name=$1 package=$2 description=$3 requires_private=$4
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $description
Version: $(upstream_version "$package")
Requires: sdl2
Requires.private: $requires_private
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
EOF
}
write_pc SDL2_ttf libsdl2-ttf "TrueType font library for SDL2, shaping with HarfBuzz" \
    "freetype2 harfbuzz"
write_pc SDL2_image libsdl2-image "Image loading library for SDL2 (PNG)" "libpng16"
write_pc SDL2_mixer libsdl2-mixer "Audio mixing library for SDL2 (WAV, Ogg Vorbis)" ""
rm -f "$prefix"/lib/*.la

# glm and nlohmann-json are headers only: copied from the machine's packages (the same versions
# as the desktop build's) with their CMake package files, which find their headers relative to
# themselves. The machine's /usr/include itself must never be on emscripten's include path: its
# C library headers would shadow emscripten's.
cp -R /usr/include/glm /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -R /usr/share/cmake/glm /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# SDL2's audio calls these emscripten library functions from its inline JavaScript; emscripten's
# own SDL2 port asks for them, an SDL2 built outside it must be linked with them named. A file
# keeps the "$" of their names away from the shells and build tools on the way to emcc.
# shellcheck disable=SC2016 # the names are JavaScript's, with their "$"
echo '["$autoResumeAudioContext", "$dynCall"]' >"$prefix/sdl2-library-funcs.json"

# Imported targets for the game's emscripten configure, each with its include folders and the
# libraries it needs after it. Archives are named by path: emcc turns -lSDL2_mixer into its
# SDL_mixer port.
write_cmake_file() {
    local out=$prefix/brainfall-web-libs.cmake
    {
        cat <<EOF
# Written by scripts/web-libs.sh: the web build's libraries, static, built with emscripten.
#
# Targets web::zlib, web::png, web::freetype, web::harfbuzz, web::fribidi, web::SDL2,
# web::SDL2_ttf, web::SDL2_image, web::SDL2_mixer, web::LinearMath, web::BulletCollision,
# web::BulletDynamics and web::Bullet (the three), each with its include folders and the
# targets it needs. web::SDL2 carries BRAINFALL_WEB_LINK_OPTIONS: -sUSE_SDL=0 (no SDL of
# emscripten's) and the JavaScript library functions SDL2's audio calls (a game that names
# DEFAULT_LIBRARY_FUNCS_TO_INCLUDE itself must add \$autoResumeAudioContext and \$dynCall to
# its own list: the last such option wins). Never link them as -lSDL2_mixer and the like:
# emcc takes that for its SDL_mixer port.
#
# BRAINFALL_WEB_<NAME>_LIBRARY is each archive's path (NAME upper case), BRAINFALL_WEB_LIBRARIES
# all of them in link order. The prefix is added to CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH,
# so find_package(glm) and find_package(nlohmann_json) find the copies in it.
set(BRAINFALL_WEB_PREFIX "$prefix")
set(BRAINFALL_WEB_INCLUDE_DIR "$prefix/include")
EOF
        cat <<'EOF'
set(BRAINFALL_WEB_LINK_OPTIONS "-sUSE_SDL=0"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${BRAINFALL_WEB_PREFIX}/sdl2-library-funcs.json")
list(APPEND CMAKE_PREFIX_PATH "${BRAINFALL_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${BRAINFALL_WEB_PREFIX}")

# brainfall_web_library(NAME ARCHIVE INCLUDE_DIRS DEPENDENCIES)
function(brainfall_web_library name archive includes deps)
    set(path "${BRAINFALL_WEB_PREFIX}/lib/${archive}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "web library ${path} is missing: run scripts/web-libs.sh again")
    endif()
    string(TOUPPER "${name}" upper)
    set(BRAINFALL_WEB_${upper}_LIBRARY "${path}" PARENT_SCOPE)
    if(NOT TARGET web::${name})
        add_library(web::${name} STATIC IMPORTED GLOBAL)
        list(TRANSFORM includes PREPEND "${BRAINFALL_WEB_PREFIX}/include")
        set_target_properties(web::${name} PROPERTIES
            IMPORTED_LOCATION "${path}"
            INTERFACE_INCLUDE_DIRECTORIES "${includes}"
            INTERFACE_LINK_LIBRARIES "${deps}")
    endif()
endfunction()

brainfall_web_library(zlib libz.a "/" "")
brainfall_web_library(png libpng16.a "/;/libpng16" "web::zlib")
brainfall_web_library(freetype libfreetype.a "/freetype2" "web::zlib")
brainfall_web_library(harfbuzz libharfbuzz.a "/harfbuzz" "web::freetype")
brainfall_web_library(fribidi libfribidi.a "/fribidi" "")
brainfall_web_library(SDL2 libSDL2.a "/SDL2" "")
set_property(TARGET web::SDL2 PROPERTY INTERFACE_LINK_OPTIONS ${BRAINFALL_WEB_LINK_OPTIONS})
brainfall_web_library(SDL2_ttf libSDL2_ttf.a "/SDL2" "web::harfbuzz;web::freetype;web::SDL2")
brainfall_web_library(SDL2_image libSDL2_image.a "/SDL2" "web::png;web::SDL2")
brainfall_web_library(SDL2_mixer libSDL2_mixer.a "/SDL2" "web::SDL2")
brainfall_web_library(LinearMath libLinearMath.a "/bullet" "")
brainfall_web_library(BulletCollision libBulletCollision.a "/bullet" "web::LinearMath")
brainfall_web_library(BulletDynamics libBulletDynamics.a "/bullet" "web::BulletCollision")
if(NOT TARGET web::Bullet)
    add_library(web::Bullet INTERFACE IMPORTED GLOBAL)
    set_property(TARGET web::Bullet PROPERTY INTERFACE_LINK_LIBRARIES web::BulletDynamics)
endif()

# Every archive, each before the ones it needs.
set(BRAINFALL_WEB_LIBRARIES
    "${BRAINFALL_WEB_SDL2_TTF_LIBRARY}" "${BRAINFALL_WEB_HARFBUZZ_LIBRARY}"
    "${BRAINFALL_WEB_FREETYPE_LIBRARY}" "${BRAINFALL_WEB_SDL2_IMAGE_LIBRARY}"
    "${BRAINFALL_WEB_PNG_LIBRARY}" "${BRAINFALL_WEB_ZLIB_LIBRARY}"
    "${BRAINFALL_WEB_SDL2_MIXER_LIBRARY}" "${BRAINFALL_WEB_SDL2_LIBRARY}"
    "${BRAINFALL_WEB_FRIBIDI_LIBRARY}" "${BRAINFALL_WEB_BULLETDYNAMICS_LIBRARY}"
    "${BRAINFALL_WEB_BULLETCOLLISION_LIBRARY}" "${BRAINFALL_WEB_LINEARMATH_LIBRARY}")
EOF
    } >"$out"
}
write_cmake_file

# Every archive the CMake file names must be there.
for archive in libz.a libpng16.a libfreetype.a libharfbuzz.a libfribidi.a libSDL2.a libSDL2_ttf.a \
    libSDL2_image.a libSDL2_mixer.a libLinearMath.a libBulletCollision.a libBulletDynamics.a; do
    [ -f "$prefix/lib/$archive" ] || die "$archive was not installed into $prefix/lib"
done

# The sources and build trees are not needed any more; the logs stay for reference.
rm -rf "$srcdir" "$builddir"

# The stamp last, atomically: a folder without it is never taken for a complete cache.
{
    echo "built $(date -u +%Y-%m-%dT%H:%M:%SZ) in $(took)"
    echo "$toolchain"
    cat "$keydir/versions"
} >"$stamp.tmp"
mv -f "$stamp.tmp" "$stamp"

finish "libraries built in $(took) into $keydir"
