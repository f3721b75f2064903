#!/usr/bin/env bash
# Lays out a ready Windows product folder and a zip of it:
#
#   package-windows.sh <output-folder> [windows-build-folder]
#
#   <output-folder>/tamblix/tamblix.exe, tamblix-cli.exe      the programs
#   <output-folder>/tamblix/system/definitions.xml.tam        packed
#   <output-folder>/tamblix/system/permanent-definitions.xml.tam
#   <output-folder>/tamblix/system/definitions-sig.xml        signed
#   <output-folder>/tamblix/system/publickey.dat
#   <output-folder>/tamblix/system/banner.gif, newwindow.gif, icon.ico
#   <output-folder>/tamblix.zip                               the folder tamblix, zipped
#
# The programs come from the Windows build folder (default build/win32-release,
# built here without tests when it has no programs yet). The publisher's tool of
# that build packs and signs under Wine, in a Wine prefix of its own beside the
# output. What a publisher brands, from the environment:
#
#   TAMBLIX_DEFINITIONS  folder with definitions.xml and permanent-definitions.xml
#                        (default: the demo's, app/demo)
#   TAMBLIX_IMAGES       folder with banner.gif, newwindow.gif and icon.ico
#                        (default: the demo's, drawn by app/demo/make-images.py)
#   TAMBLIX_PRIVATE_KEY, TAMBLIX_PUBLIC_KEY
#                        the publisher's key pair (private.pem, publickey.dat);
#                        default: a pair made once in <output-folder>/keys, which
#                        is never part of the product
#
# A folder or zip of an earlier run is replaced only once the new one is whole.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: package-windows.sh <output-folder> [windows-build-folder]" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
build=${2:-$top/build/win32-release}

if [ ! -x "$build/programs/tamblix.exe" ] || [ ! -x "$build/tools/tamblix-publisher.exe" ]; then
  bash "$top/scripts/windows-deps.sh" "$top/build/windows-deps"
  bash "$top/scripts/build.sh" "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DTAMBLIX_PLATFORM=win32 \
    -DTAMBLIX_TESTS=OFF
fi
build=$(cd "$build" && pwd)

definitions=${TAMBLIX_DEFINITIONS:-$top/app/demo}
export WINEPREFIX=$out/wine
publisher() { bash "$top/cmake/wine-run.sh" "$build/tools/tamblix-publisher.exe" "$@"; }
windows() { echo "Z:${1//\//\\}"; }  # a host path as Wine shows it

keys=$out/keys
private=${TAMBLIX_PRIVATE_KEY:-$keys/private.pem}
public=${TAMBLIX_PUBLIC_KEY:-$keys/publickey.dat}
if [ -z "${TAMBLIX_PRIVATE_KEY:-}" ] && [ ! -f "$private" ]; then
  mkdir -p "$keys"
  rm -f "$private" "$public"
  publisher keygen "$(windows "$private")" "$(windows "$public")"
fi

staging=$out/staging
rm -rf "$staging"
mkdir -p "$staging/tamblix/system"
cp "$build/programs/tamblix.exe" "$build/programs/tamblix-cli.exe" "$staging/tamblix/"
system=$staging/tamblix/system
for name in definitions permanent-definitions; do
  publisher pack "$(windows "$definitions/$name.xml")" "$(windows "$system/$name.xml.tam")"
done
publisher sign "$(windows "$private")" "$(windows "$system/definitions.xml.tam")" "$(windows "$system/definitions-sig.xml")"
publisher verify "$(windows "$public")" "$(windows "$system/definitions.xml.tam")" "$(windows "$system/definitions-sig.xml")"
cp "$public" "$system/publickey.dat"
if [ -n "${TAMBLIX_IMAGES:-}" ]; then
  cp "$TAMBLIX_IMAGES/banner.gif" "$TAMBLIX_IMAGES/newwindow.gif" "$TAMBLIX_IMAGES/icon.ico" "$system/"
else
  python3 "$top/app/demo/make-images.py" "$system"
fi

(cd "$staging" && python3 -m zipfile -c tamblix.zip tamblix)
rm -rf "$out/tamblix"
mv "$staging/tamblix" "$out/tamblix"
mv "$staging/tamblix.zip" "$out/tamblix.zip"
rm -rf "$staging"
wineserver -k 2>/dev/null || true
echo "The product folder is $out/tamblix, its zip $out/tamblix.zip."
