#!/usr/bin/env bash
# Installs what is needed, checks the include order of the layers, builds, and
# runs every test: once plain, once under AddressSanitizer with
# UndefinedBehaviorSanitizer, once under ThreadSanitizer, after the Windows build
# (mingw-w64), whose tests run under Wine after the plain run, headless, in a
# scratch Wine prefix. The test builds make every warning an error. Then builds
# the fuzz targets with clang and runs each for 20 s, as many at once as there
# are cores. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
echo "=== include order of the layers"
bash scripts/check-layers.sh

run_suite() {
  local folder=$1
  shift
  echo "=== $folder: build"
  bash scripts/build.sh "$folder" -DTAMBLIX_WERROR=ON "$@"
  echo "=== $folder: tests"
  (cd "$folder" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
}

# The Windows build first: the Linux suites compare its tamblix-cli.exe with theirs.
echo "=== build/win32: the Windows build"
bash scripts/windows-deps.sh build/windows-deps
# Without debug information: the static programs link in a fraction of the time.
bash scripts/build.sh build/win32 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DTAMBLIX_PLATFORM=win32 \
  -DTAMBLIX_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
wine_scratch=$(mktemp -d)
stop_wine() {
  WINEPREFIX=$wine_scratch wineserver -k 2>/dev/null || true
  rm -rf "$wine_scratch"
}
trap stop_wine EXIT

# Sanitizer builds: lighter optimisation and line tables only, which keeps the
# reports readable and the build short.
sanitizer_flags="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
run_suite build/tests
# The Windows tests once the plain build has laid out the demo product that
# tamblix.exe is started on.
echo "=== build/win32: tests under Wine"
(cd build/win32 && env -u DISPLAY WINEPREFIX="$wine_scratch" WINEDEBUG=-all \
  ctest --output-on-failure -j "$(nproc)" --timeout 600)
run_suite build/asan -DTAMBLIX_SANITIZE=address,undefined "$sanitizer_flags"
TSAN_OPTIONS="halt_on_error=1" run_suite build/tsan -DTAMBLIX_SANITIZE=thread "$sanitizer_flags"
echo "=== fuzz targets"
bash scripts/fuzz-all.sh 20

echo "All test runs passed."
