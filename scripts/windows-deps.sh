#!/usr/bin/env bash
# Builds, once, the libraries of the Windows build that Debian ships only as
# sources, with mingw-w64 into one folder: windows-deps.sh <folder>
#
#   <folder>/gtest          GoogleTest (from /usr/src/googletest)
#   <folder>/minizip        minizip: unzip.c, ioapi.c and iowin32.c of the zlib
#                           source package's contrib/minizip, over mingw's zlib
#   <folder>/boost/boost    a link to Debian's Boost headers (Boost.Regex is used
#                           header-only), so that the Windows build sees
#                           Boost and nothing else of /usr/include
#
# Idempotent: a part that is complete (its .complete mark) is not built again.
# Only Debian's packages are used; the zlib sources come with apt-get source,
# for which a deb-src entry of the machine's own Debian mirror is added under
# /etc/apt/sources.list.d/ when the machine has none.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: windows-deps.sh <folder>" >&2; exit 2; }
mkdir -p "$1"
folder=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$top/cmake/mingw-w64.cmake
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

# --- Boost headers
if [ ! -e "$folder/boost/boost" ]; then
  [ -f /usr/include/boost/regex.hpp ] || { echo "libboost-regex1.81-dev is missing (scripts/install-deps.sh)" >&2; exit 1; }
  mkdir -p "$folder/boost"
  ln -sfn /usr/include/boost "$folder/boost/boost"
fi

# --- GoogleTest
if [ ! -f "$folder/gtest/.complete" ]; then
  echo "=== windows-deps: GoogleTest"
  rm -rf "$folder/gtest" "$folder/gtest-build"
  cmake -S /usr/src/googletest -B "$folder/gtest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF \
    -DCMAKE_INSTALL_PREFIX="$folder/gtest" > "$folder/gtest-build.log" 2>&1 ||
    { cat "$folder/gtest-build.log"; exit 1; }
  cmake --build "$folder/gtest-build" -j "$(nproc)" >> "$folder/gtest-build.log" 2>&1 ||
    { cat "$folder/gtest-build.log"; exit 1; }
  cmake --install "$folder/gtest-build" >> "$folder/gtest-build.log" 2>&1
  rm -rf "$folder/gtest-build"
  touch "$folder/gtest/.complete"
fi

# --- minizip from Debian's zlib sources
has_deb_src() {
  grep -rqsE '^\s*(deb-src\s|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# The URI and suite of the machine's own Debian mirror.
add_deb_src() {
  local uri suite
  uri=$(grep -rhsE '^\s*URIs:' /etc/apt/sources.list.d/*.sources | grep -m1 -E '/debian/?$' | awk '{print $2}' || true)
  suite=$(grep -rhsE '^\s*Suites:' /etc/apt/sources.list.d/debian.sources | head -1 | awk '{print $2}' || true)
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    read -r uri suite < <(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ {print $2, $3; exit}' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] && [ -n "$suite" ] || { echo "no Debian mirror found in the apt sources" >&2; exit 1; }
  echo "=== windows-deps: adding the deb-src entry of $uri $suite"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" | $sudo_cmd tee /etc/apt/sources.list.d/tamblix-deb-src.sources > /dev/null
  $sudo_cmd apt-get update -qq
}

if [ ! -f "$folder/minizip/.complete" ]; then
  echo "=== windows-deps: minizip"
  has_deb_src || add_deb_src
  rm -rf "$folder/zlib-source" "$folder/minizip"
  mkdir -p "$folder/zlib-source"
  (cd "$folder/zlib-source" && apt-get source -qq zlib > /dev/null 2>&1 ||
    { $sudo_cmd apt-get update -qq && apt-get source -qq zlib; })
  contrib=$(find "$folder/zlib-source" -maxdepth 3 -type d -path '*/contrib/minizip' | head -1)
  [ -n "$contrib" ] || { echo "the zlib sources hold no contrib/minizip" >&2; exit 1; }
  mkdir -p "$folder/minizip/include/minizip" "$folder/minizip/lib" "$folder/minizip/obj"
  for name in unzip ioapi iowin32; do
    $cc -O2 -c "$contrib/$name.c" -o "$folder/minizip/obj/$name.o"
  done
  $ar rcs "$folder/minizip/lib/libminizip.a" "$folder/minizip/obj/"*.o
  cp "$contrib/unzip.h" "$contrib/ioapi.h" "$contrib/iowin32.h" "$folder/minizip/include/minizip/"
  rm -rf "$folder/minizip/obj" "$folder/zlib-source"
  touch "$folder/minizip/.complete"
fi
# --- cpp-httplib whole (Debian's header declares only; its library is Linux's), for
# the loopback HTTP server of the download tests
if [ ! -f "$folder/httplib/.complete" ]; then
  echo "=== windows-deps: cpp-httplib"
  has_deb_src || add_deb_src
  rm -rf "$folder/httplib-source" "$folder/httplib"
  mkdir -p "$folder/httplib-source" "$folder/httplib"
  (cd "$folder/httplib-source" && apt-get source -qq cpp-httplib > /dev/null 2>&1 ||
    { $sudo_cmd apt-get update -qq && apt-get source -qq cpp-httplib; })
  header=$(find "$folder/httplib-source" -maxdepth 2 -name httplib.h | head -1)
  [ -n "$header" ] || { echo "the cpp-httplib sources hold no httplib.h" >&2; exit 1; }
  cp "$header" "$folder/httplib/httplib.h"
  rm -rf "$folder/httplib-source"
  touch "$folder/httplib/.complete"
fi
echo "windows-deps: $folder holds GoogleTest, minizip, cpp-httplib and the Boost headers"
