#!/usr/bin/env bash
# Installs the Debian packages that building, testing and fuzzing (clang and
# its libFuzzer and sanitizer runtimes) need, and the Windows build (the
# mingw-w64 cross compiler, GoogleTest's sources and Wine), when missing,
# and generates the decimal-comma locale (de_DE.UTF-8) that the tests of the
# settings files use.
set -euo pipefail

packages=(build-essential cmake pkg-config binutils libgtest-dev libgmock-dev
          libbenchmark-dev locales
          libfltk1.3-dev libosmesa6-dev libgl-dev libx11-dev libpng-dev xvfb xdotool
          imagemagick clang libclang-rt-dev clang-format
          g++-mingw-w64-x86-64 mingw-w64-x86-64-dev googletest wine64 wine)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the locale de_DE.UTF-8"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
