#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, SDL2_ttf, freetype, Bullet) for
# WebAssembly from Debian's own source packages, into a cache folder outside the source tree.
# Emscripten's ports would download their own copies at link time; these machines cannot, and
# the versions would not be Debian's. A finished cache is reused: delete it to rebuild.
# Usage: cmake/web/build-deps.sh CACHE_DIR
set -euo pipefail
cache=${1:?usage: build-deps.sh CACHE_DIR}
prefix=$cache/prefix
jobs=${WOBBLE_WEB_JOBS:-6}
if [[ -f $prefix/.complete ]]; then exit 0; fi
# Two checkouts on one machine share the cache: a second build waits for the first (and then
# finds the cache complete) instead of writing the same libraries at the same time.
mkdir -p "$cache"
exec 9>"$cache/.lock"
if ! flock -n 9; then
    echo "web deps: waiting for another build of $cache" >&2
    flock 9
fi
if [[ -f $prefix/.complete ]]; then exit 0; fi
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src" "$prefix"

# A private apt configuration with a deb-src line for the archive this system uses; the
# system's own sources and lists are not touched.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat >"$cache/apt/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$cache/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache::Archives=$cache/apt/archives"
          -o "Dir::Cache=$cache/apt" -o "APT::Get::Only-Source=true"
          -o "APT::Sandbox::User=$(id -un)")
logged() {  # logged LOG COMMAND...: the command's output to LOG; its end on screen if it fails
    local log=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        echo "web deps: failed: $*; the end of $log:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
}

logged "$cache/apt.log" apt-get "${apt_opts[@]}" -q update

fetch() {  # fetch SOURCE-PACKAGE: unpacks it once under src/ and prints its folder
    local name=$1
    local dir
    dir=$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n1)
    if [[ -z $dir ]]; then
        (cd "$cache/src" && apt-get "${apt_opts[@]}" -qq source --download-only "$name" >/dev/null &&
         dpkg-source --no-check -x "$(ls -t "${name}"_*.dsc | head -n1)" >/dev/null)
        dir=$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n1)
    fi
    echo "$dir"
}

# What a library's configure checks found with this emscripten (HAVE_STRCASECMP and the like),
# kept per source version so that a cold build need not run them: each check is a compile and
# a link through emcc, about a second apiece, one after another (SDL has some 160). A library
# whose version has no file here runs its checks as usual; WOBBLE_WEB_RECORD=1 writes the file.
here=$(cd "$(dirname "$0")" && pwd)
emscripten_version=$(tr -d '"[:space:]' </usr/share/emscripten/emscripten-version.txt)
known_dir=$here/known/emscripten-$emscripten_version

record_known() {  # record_known BUILD-DIR FILE: the check results of a configured build
    {
        echo "# Configure-check results of $(basename "$2" .cmake) with emscripten" \
            "$emscripten_version, written by build-deps.sh (WOBBLE_WEB_RECORD=1)."
        # Check results are the INTERNAL entries that are neither CMake's own nor paths.
        sed -n -E '/^(CMAKE_|_|FIND_PACKAGE_)/d; /-(ADVANCED|STRINGS):/d
                   s/^([A-Za-z0-9_]+):INTERNAL=([^/]*)$/set(\1 "\2" CACHE INTERNAL "")/p' \
            "$1/CMakeCache.txt"
    } >"$2"
}

build() {  # build NAME SOURCE-DIR CMAKE-ARGS... (then TARGETS=... to build only those)
    local name=$1 src=$2
    shift 2
    local known=$known_dir/$(basename "$src").cmake preload=() started=$SECONDS configured
    local log=$cache/build-$name.log checks="checks run"
    if [[ -f $known && -z ${WOBBLE_WEB_RECORD:-} ]]; then
        preload=(-C "$known")
        checks="known check results"
    fi
    : >"$log"
    logged "$log" emcmake cmake "${preload[@]}" -S "$src" -B "$cache/build/$name" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    configured=$SECONDS
    if [[ -n ${WOBBLE_WEB_RECORD:-} ]]; then
        mkdir -p "$known_dir"
        record_known "$cache/build/$name" "$known"
    fi
    # shellcheck disable=SC2086 # TARGETS is a list
    logged "$log" cmake --build "$cache/build/$name" -j "$jobs" ${TARGETS:+--target $TARGETS}
    [[ -n ${TARGETS:-} ]] || logged "$log" cmake --install "$cache/build/$name"
    echo "web deps: $name configured in $((configured - started)) s" \
        "($checks), built in" \
        "$((SECONDS - configured)) s" >&2
}

sdl=$(fetch libsdl2)
build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
freetype=$(fetch freetype)
build freetype "$freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
ttf=$(fetch libsdl2-ttf)
build sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype"
mixer=$(fetch libsdl2-mixer)
# Only WAV: the game's sounds are WAV files the build synthesises.
build sdl2_mixer "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
bullet=$(fetch bullet)
# Only the three libraries the game links (btBulletDynamicsCommon.h): not Bullet 3, the soft
# bodies or the inverse dynamics, which its install would otherwise need built.
TARGETS="BulletDynamics BulletCollision LinearMath" \
    build bullet "$bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBULLET2_MULTITHREADING=OFF -DUSE_DOUBLE_PRECISION=OFF
mkdir -p "$prefix/include/bullet" "$prefix/lib"
cp "$cache/build/bullet/src"/{BulletDynamics,BulletCollision,LinearMath}/*.a "$prefix/lib/"
cp "$bullet/src"/btBullet{Dynamics,Collision}Common.h "$prefix/include/bullet/"
(cd "$bullet/src" && find BulletDynamics BulletCollision LinearMath -name '*.h' \
    -exec cp --parents {} "$prefix/include/bullet/" \;)
touch "$prefix/.complete"
