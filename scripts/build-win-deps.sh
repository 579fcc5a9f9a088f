#!/bin/bash
# Cross-builds the Windows x64 static libraries the product needs (libpng, libjpeg-turbo,
# libogg, libvorbis with vorbisfile, libtheora, googletest) from Debian's source packages
# into one prefix. Nothing third-party is committed.
#
# The prefix is a machine-wide cache shared by every clone (/var/cache/zvgame/win-deps
# as root, ~/.cache/zvgame/win-deps otherwise), so a fresh clone reuses what an earlier
# one built. Each library records the source version it was built from and the newest
# version the package lists knew of then; a run that sees a newer listed version, or a
# changed recipe below, rebuilds that library (and the ones built on it).
#
# Usage: scripts/build-win-deps.sh [prefix]     prints the prefix as its last line
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$(id -u)" = 0 ]; then CACHE_DEFAULT=/var/cache/zvgame; else CACHE_DEFAULT="${XDG_CACHE_HOME:-$HOME/.cache}/zvgame"; fi
PREFIX="${1:-${ZV_WIN_DEPS_PREFIX:-$CACHE_DEFAULT/win-deps}}"
SRC="$PREFIX-src"
HOST=x86_64-w64-mingw32
JOBS="$(nproc)"
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
mkdir -p "$PREFIX" "$SRC"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=""

log() { echo "win-deps: $*" >&2; }

# Two clones building at once would write one prefix together: take turns.
exec 9>"$PREFIX.lock"
flock 9

# The recipe revision of each library: raise it when its build function changes, so that
# every cache rebuilds it.
declare -A RECIPE=([libpng1.6]=1 [libjpeg-turbo]=2 [libogg]=1 [libvorbis]=1 [libtheora]=1 [googletest]=1)
# What is built on what: a rebuilt library rebuilds these too.
declare -A BUILT_ON=([libvorbis]=libogg [libtheora]=libogg)

# Whether the package lists know of source packages. Adding deb-src entries changes the
# machine's package sources, so that is an explicit step of scripts/setup.sh, never a side
# effect of configuring a tree.
have_deb_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources 2>/dev/null
}

# The source versions apt knows of for a package, newest first.
# One apt-cache call for all of them: each call reads the whole package lists.
LISTED=""
if have_deb_src; then
  LISTED="$(apt-cache showsrc libpng1.6 libjpeg-turbo libogg libvorbis libtheora 2>/dev/null \
    | awk '/^Package:/{p=$2} /^Version:/{print p, $2}')"
fi
listed_versions() { awk -v p="$1" '$1 == p {print $2}' <<< "$LISTED" | sort -Vr | uniq; }

# What a library's stamp must say for the prefix to hold the right build of it.
wanted_stamp() {
  local pkg="$1" listed
  if [ "$pkg" = googletest ]; then
    listed="$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo none)"
  elif have_deb_src; then
    listed="$(listed_versions "$pkg" | head -1)"
    [ -n "$listed" ] || listed=unknown
  else
    # Without source lists the newest version is unknown: what was built stands.
    local have; have="$(stamp_of "$pkg")"
    if [[ "$have" == *" recipe=${RECIPE[$pkg]}" ]]; then listed="${have%% *}"; listed="${listed#listed=}"; else listed=unknown; fi
  fi
  echo "listed=$listed recipe=${RECIPE[$pkg]}"
}
stamp_of() { sed -n 1p "$PREFIX/.done-$1" 2>/dev/null || true; }

# Unpacks a Debian source package into $SRC/<pkg>; tries the listed versions newest
# first, since the newest one in the security suite can be missing from the mirror.
# Prints the unpacked folder.
fetch_source() {
  local pkg="$1" dir="$SRC/$1"
  rm -rf "$dir"; mkdir -p "$dir"
  local v
  for v in $(listed_versions "$pkg"); do
    if (cd "$dir" && apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1); then
      log "$pkg: source version $v"
      local dsc; dsc="$(ls "$dir"/*.dsc | head -1)"
      (cd "$dir" && dpkg-source -x --no-check "$dsc" src >/dev/null 2>&1) || {
        # Without the Debian diff, the upstream tarball alone will do.
        local orig; orig="$(ls "$dir"/*.orig.tar.* | head -1)"
        mkdir -p "$dir/src" && tar -xf "$orig" -C "$dir/src" --strip-components=1
      }
      echo "$v" > "$dir/.version"
      echo "$dir/src"
      return
    fi
    log "$pkg: version $v could not be fetched, trying an older one"
    rm -rf "${dir:?}"/*
  done
  echo "win-deps: no source of $pkg could be fetched" >&2
  exit 1
}

cmake_cross() {
  local src="$1" bld="$2"; shift 2
  cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" "$@" \
  && cmake --build "$bld" -j "$JOBS" && cmake --install "$bld"
}

# The three autoconf packages ask many of the same questions of the same compiler: libogg's
# answers are kept, and each library built on it starts from a copy of them (when libogg
# was configured in this run, by this compiler).
OGG_CACHE="$SRC/libogg.config.cache"
cache_from_ogg() { # <package>: prints the package's own cache file
  local cache="$SRC/$1.config.cache"
  rm -f "$cache"
  if [ -f "$OGG_CACHE" ]; then cp "$OGG_CACHE" "$cache"; fi
  echo "$cache"
}

configure_cross() {
  ./configure --host=$HOST --prefix="$PREFIX" --disable-shared --enable-static \
    CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-ar RANLIB=$HOST-ranlib "$@"
}

# Runs a package's build with its output in a log of its own, shown only on failure.
build_quietly() {
  local pkg="$1"; shift
  local logf="$SRC/$pkg.log"
  if ! ( "$@" ) >"$logf" 2>&1; then
    tail -n 60 "$logf" >&2
    echo "win-deps: building $pkg failed (full log: $logf)" >&2
    exit 1
  fi
}

build_libpng() {
  # CMAKE_SYSTEM_PROCESSOR x86_64 (set by the toolchain file) turns on libpng's SSE2 code.
  cmake_cross "$1" "$SRC/libpng1.6/build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_USE_STATIC_LIBS=ON -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$HOST/include || return 1
  rm -f "$PREFIX"/bin/png*
}

build_libjpeg() {
  cmake_cross "$1" "$SRC/libjpeg-turbo/build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
    -DCMAKE_ASM_NASM_COMPILER=nasm -DCMAKE_INSTALL_DOCDIR="$SRC/junk" -DCMAKE_INSTALL_MANDIR="$SRC/junk" || return 1
  # libjpeg-turbo always builds its programs; the product has no use for them.
  rm -f "$PREFIX"/bin/cjpeg* "$PREFIX"/bin/djpeg* "$PREFIX"/bin/jpegtran* "$PREFIX"/bin/rdjpgcom* \
    "$PREFIX"/bin/wrjpgcom* "$PREFIX"/bin/tjbench*
  return 0
}

build_libogg() {
  cd "$1" && configure_cross --cache-file="$OGG_CACHE" && make -j "$JOBS" -C src && make -C src install \
    && make -C include install && make install-pkgconfigDATA
}

build_libvorbis() {
  cd "$1" && configure_cross --cache-file="$(cache_from_ogg libvorbis)" --disable-docs --disable-examples \
         --disable-oggtest --with-ogg="$PREFIX" \
    && make -j "$JOBS" -C lib && make -C lib install && make -C include install && make install-pkgconfigDATA
}

build_libtheora() {
  # Only the library and headers: the tarball's doc/ Makefile breaks a full build.
  # Its inline assembly assumes the System V ABI, so it stays off on Win64.
  cd "$1" && { [ -x configure ] || autoreconf -fi; } \
    && configure_cross --cache-file="$(cache_from_ogg libtheora)" --disable-asm --disable-examples \
         --disable-oggtest --disable-vorbistest --disable-sdltest --with-ogg="$PREFIX" \
    && make -j "$JOBS" -C lib && make -C lib install && make -C include install
}

build_googletest() {
  # Debian's googletest package carries the sources; gtest for mingw uses Win32 threads.
  cmake_cross /usr/src/googletest "$SRC/googletest/build" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
}

# Which libraries need building: a missing or stale stamp, or a rebuilt base.
todo=()
declare -A rebuilt=()
for pkg in libpng1.6 libjpeg-turbo libogg libvorbis libtheora googletest; do
  want="$(wanted_stamp "$pkg")"
  have="$(stamp_of "$pkg")"
  base="${BUILT_ON[$pkg]:-}"
  if [ "$have" = "$want" ] && { [ -z "$base" ] || [ -z "${rebuilt[$base]:-}" ]; }; then continue; fi
  if [ -n "$have" ]; then log "$pkg: rebuilding (built: ${have:-nothing}; now: $want)"; fi
  todo+=("$pkg")
  rebuilt[$pkg]=1
done

if ((${#todo[@]})) && [ "${todo[*]}" != googletest ] && ! have_deb_src; then
  echo "win-deps: ${todo[*]} must be built from Debian's source packages, but the package lists" \
       "have no deb-src entries: run scripts/setup.sh, which adds them" >&2
  exit 1
fi

build_fn() {
  case "$1" in
    libpng1.6) echo build_libpng ;; libjpeg-turbo) echo build_libjpeg ;; libogg) echo build_libogg ;;
    libvorbis) echo build_libvorbis ;; libtheora) echo build_libtheora ;; googletest) echo build_googletest ;;
  esac
}

# The sources first, one after another (apt fetches them), then the builds.
rm -f "$OGG_CACHE"
declare -A source_of=() version_of=()
for pkg in "${todo[@]}"; do
  rm -f "$PREFIX/.done-$pkg"
  if [ "$pkg" = googletest ]; then source_of[$pkg]=""; version_of[$pkg]="$(dpkg-query -W -f='${Version}' googletest)"; else
    source_of[$pkg]="$(fetch_source "$pkg")"; version_of[$pkg]="$(cat "$SRC/$pkg/.version")"; fi
done

build_one() {
  local pkg="$1"
  log "building $pkg ${version_of[$pkg]}"
  build_quietly "$pkg" "$(build_fn "$pkg")" "${source_of[$pkg]}"
  { wanted_stamp "$pkg"; echo "built=${version_of[$pkg]}"; } > "$PREFIX/.done-$pkg"
}

# The libraries build side by side, each after the one it is built on: much of each build
# is a configure script or a link that keeps one core busy, and a machine of two cores
# took three minutes for them one after another.
in_todo() { [[ " ${todo[*]} " == *" $1 "* ]]; }
jobs_started=()
for pkg in "${todo[@]}"; do
  base="${BUILT_ON[$pkg]:-}"
  if [ -n "$base" ] && in_todo "$base"; then continue; fi   # started after its base below
  (
    # The chain of libogg and the libraries built on it is the longest: the others give
    # it the cores first.
    on_it=()
    for next in "${todo[@]}"; do
      if [ "${BUILT_ON[$next]:-}" = "$pkg" ]; then on_it+=("$next"); fi
    done
    if ((${#on_it[@]} == 0)); then renice -n 10 "$BASHPID" >/dev/null; fi
    build_one "$pkg"
    pids=()
    for next in "${on_it[@]}"; do build_one "$next" & pids+=($!); done
    rc=0
    for job in "${pids[@]}"; do wait "$job" || rc=1; done
    exit $rc
  ) &
  jobs_started+=($!)
done
failed=0
for job in "${jobs_started[@]}"; do wait "$job" || failed=1; done
if [ $failed != 0 ]; then echo "win-deps: a library failed to build (its log is above)" >&2; exit 1; fi

log "prefix $PREFIX ready"
echo "$PREFIX"
