#!/bin/bash
# Cross-builds the Windows x64 static libraries the product needs (libpng, libjpeg-turbo,
# libogg, libvorbis with vorbisfile, libtheora, googletest) from Debian's source packages
# into one prefix under build/, reused by later runs. Nothing third-party is committed.
# Usage: scripts/build-win-deps.sh [prefix]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PREFIX="${1:-$ROOT/build/win-deps}"
SRC="$ROOT/build/win-deps-src"
HOST=x86_64-w64-mingw32
JOBS="$(nproc)"
mkdir -p "$PREFIX" "$SRC"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=""

log() { echo "win-deps: $*" >&2; }
done_already() { [ -f "$PREFIX/.done-$1" ]; }
mark_done() { echo "$2" > "$PREFIX/.done-$1"; }

# Fresh machines carry only binary sources: derive deb-src entries from them, once.
ensure_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null; then
    return
  fi
  log "adding deb-src entries derived from the binary sources"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" > "/etc/apt/sources.list.d/zv-src-$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb ' "$f" | sed -E 's/^deb /deb-src /' > "/etc/apt/sources.list.d/zv-src-$(basename "$f").list" || true
  done
  apt-get update -qq
}

# Unpacks a Debian source package into $SRC/<pkg>; tries the listed versions newest
# first, since the newest one in the security suite can be missing from the mirror.
# Prints the unpacked folder.
fetch_source() {
  local pkg="$1" dir="$SRC/$1"
  if [ -f "$dir/.unpacked" ]; then cat "$dir/.unpacked"; return; fi
  rm -rf "$dir"; mkdir -p "$dir"
  local versions v
  versions="$(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | sort -Vr | uniq)"
  for v in $versions; do
    if (cd "$dir" && apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1); then
      log "$pkg: source version $v"
      local dsc; dsc="$(ls "$dir"/*.dsc | head -1)"
      (cd "$dir" && dpkg-source -x --no-check "$dsc" src >/dev/null 2>&1) || {
        # Without the Debian diff, the upstream tarball alone will do.
        local orig; orig="$(ls "$dir"/*.orig.tar.* | head -1)"
        mkdir -p "$dir/src" && tar -xf "$orig" -C "$dir/src" --strip-components=1
      }
      echo "$pkg $v" > "$PREFIX/.version-$pkg"
      echo "$dir/src" > "$dir/.unpacked"
      echo "$dir/src"
      return
    fi
    log "$pkg: version $v could not be fetched, trying an older one" >&2
    rm -f "$dir"/*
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

NEED_SRC=0
for p in libpng1.6 libjpeg-turbo libogg libvorbis libtheora; do
  done_already "$p" || NEED_SRC=1
done
if [ "$NEED_SRC" = 1 ]; then ensure_deb_src; fi

build_libpng() {
  # CMAKE_SYSTEM_PROCESSOR x86_64 (set by the toolchain file) turns on libpng's SSE2 code.
  cmake_cross "$1" "$SRC/libpng1.6/build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_USE_STATIC_LIBS=ON -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$HOST/include || return 1
  rm -f "$PREFIX"/bin/png*
}

build_libjpeg() {
  cmake_cross "$1" "$SRC/libjpeg-turbo/build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DCMAKE_INSTALL_DOCDIR="$SRC/junk" -DCMAKE_INSTALL_MANDIR="$SRC/junk" || return 1
  # libjpeg-turbo always builds its programs; the product has no use for them.
  rm -f "$PREFIX"/bin/cjpeg* "$PREFIX"/bin/djpeg* "$PREFIX"/bin/jpegtran* "$PREFIX"/bin/rdjpgcom* \
    "$PREFIX"/bin/wrjpgcom* "$PREFIX"/bin/tjbench*
  return 0
}

build_libogg() {
  cd "$1" && configure_cross && make -j "$JOBS" -C src && make -C src install \
    && make -C include install && make install-pkgconfigDATA
}

build_libvorbis() {
  cd "$1" && configure_cross --disable-docs --disable-examples --disable-oggtest --with-ogg="$PREFIX" \
    && make -j "$JOBS" -C lib && make -C lib install && make -C include install && make install-pkgconfigDATA
}

build_libtheora() {
  # Only the library and headers: the tarball's doc/ Makefile breaks a full build.
  # Its inline assembly assumes the System V ABI, so it stays off on Win64.
  cd "$1" && { [ -x configure ] || autoreconf -fi; } \
    && configure_cross --disable-asm --disable-examples --disable-oggtest --disable-vorbistest \
         --disable-sdltest --with-ogg="$PREFIX" \
    && make -j "$JOBS" -C lib && make -C lib install && make -C include install
}

build_googletest() {
  # Debian's googletest package carries the sources; gtest for mingw uses Win32 threads.
  cmake_cross /usr/src/googletest "$SRC/googletest/build" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
}

for pkg in libpng1.6:build_libpng libjpeg-turbo:build_libjpeg libogg:build_libogg \
           libvorbis:build_libvorbis libtheora:build_libtheora googletest:build_googletest; do
  name="${pkg%%:*}"; fn="${pkg##*:}"
  if done_already "$name"; then continue; fi
  if [ "$name" = googletest ]; then s=""; else s="$(fetch_source "$name")"; fi
  log "building $name"
  build_quietly "$name" "$fn" "$s"
  mark_done "$name" ok
done

log "prefix $PREFIX ready"
