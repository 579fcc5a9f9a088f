#!/bin/bash
# Installs everything the build and the tests need on a fresh Debian 12 machine
# (run as root), then cross-builds the Windows dependencies. Idempotent: what is
# already there is skipped. Usage: scripts/setup.sh [--no-win-deps]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(
  cmake ninja-build make pkg-config dpkg-dev locales autoconf automake libtool
  g++ clang libclang-rt-dev ccache nasm
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  wine wine64 xvfb xauth pulseaudio pulseaudio-utils sox lame vorbis-tools
  fonts-ipafont-gothic fonts-ipafont-mincho
  # Wine's own fonts: Marlett draws the caption buttons (scripts/wine-run.sh registers it).
  fonts-wine
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libogg-dev libvorbis-dev libtheora-dev
  libpixman-1-dev libsdl2-dev x11-apps x11-utils imagemagick
  lame vorbis-tools fp-utils
  # Wine's DirectShow decoders run on GStreamer: typefinding from -base, the MPEG audio
  # parser, ID3 demuxer and mpg123 decoder that MP3 needs from -good.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # The DirectShow movie tests make their AVI movies with gst-launch (motion JPEG and raw
  # frames, which Wine's GStreamer bridge decodes through -good's avidemux and jpegdec).
  gstreamer1.0-tools
)

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

# One query for every package, so that a machine that has them all is passed in a moment.
missing=()
declare -A installed=()
while read -r name status; do
  [ "$status" = "installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Wine takes the Unix side of file names from the locale: without a generated
# ja_JP.UTF-8 it cannot create Shift-JIS file names. The native tests also read numbers
# under a comma-decimal locale (de_DE.UTF-8) to show that the tables do not depend on it.
for loc in ja_JP de_DE; do
  if ! locale -a 2>/dev/null | grep -qi "^$loc\.utf-\?8$"; then
    echo "setup: generating the $loc.UTF-8 locale"
    if ! grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$loc.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
  fi
done

if [ "${1:-}" != "--no-win-deps" ]; then
  # The Windows libraries are cross-built from Debian's source packages. A fresh machine
  # lists only binary packages: add the matching deb-src entries, once, here and nowhere
  # else (configuring a tree never changes the machine's package sources).
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
         /etc/apt/sources.list.d/*.sources 2>/dev/null; then
    echo "setup: adding deb-src entries derived from the binary package sources"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed -E 's/^Types:.*/Types: deb-src/' "$f" | $SUDO tee "/etc/apt/sources.list.d/zv-src-$(basename "$f")" >/dev/null
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      { grep -E '^deb ' "$f" || true; } | sed -E 's/^deb /deb-src /' \
        | $SUDO tee "/etc/apt/sources.list.d/zv-src-$(basename "$f").list" >/dev/null
    done
    $SUDO apt-get update -qq
  fi
  "$ROOT/scripts/build-win-deps.sh"
fi
