#!/usr/bin/env bash
# Installs what is needed, checks the include order of the layers, builds, and
# runs every test, each where it can find something:
#   build/win32  the Windows build (mingw-w64); its suites under Wine, one Wine
#                process per test program, after the plain run, whose
#                demo product tamblix.exe is started on
#   build/tests  plain (GCC): every Linux suite, the Wine interop suites, the scan
#                by both platforms' programs and the window in headless Chromium
#   build/asan   clang, AddressSanitizer with UndefinedBehaviorSanitizer: the same
#                suites as plain, then the fuzz targets built there, each for 20 s,
#                as many at once as there are cores
#   build/tsan   clang, ThreadSanitizer: the suites that start threads and the
#                window in headless Chromium
# The test builds make every warning an error; in CI a missing interop peer fails
# its test instead of skipping it. Prints the time of each phase. Exits non-zero
# on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

phase_start=$(date +%s)
phases=()
phase() {
  local now
  now=$(date +%s)
  [ -z "${phase_name:-}" ] || phases+=("$phase_name: $((now - phase_start)) s")
  phase_name=$1
  phase_start=$now
  [ -z "$phase_name" ] || echo "=== $phase_name"
}

phase "install"
bash scripts/install-deps.sh
phase "include order of the layers"
bash scripts/check-layers.sh

run_tests() {
  (cd "$1" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
}

# The Windows build first: the Linux suites compare its tamblix-cli.exe with theirs.
phase "build/win32: build"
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

phase "build/tests: build"
bash scripts/build.sh build/tests -DTAMBLIX_WERROR=ON
phase "build/tests: tests"
run_tests build/tests
phase "build/win32: tests under Wine"
(cd build/win32 && env -u DISPLAY WINEPREFIX="$wine_scratch" WINEDEBUG=-all \
  ctest --output-on-failure -j "$(nproc)" --timeout 600)

phase "build/asan: build"
bash scripts/sanitizer-build.sh address build/asan -DTAMBLIX_WERROR=ON
phase "build/asan: tests"
run_tests build/asan
phase "build/asan: fuzz targets"
bash scripts/fuzz-all.sh 20

phase "build/tsan: build"
bash scripts/sanitizer-build.sh thread build/tsan -DTAMBLIX_WERROR=ON
phase "build/tsan: tests"
TSAN_OPTIONS="halt_on_error=1" run_tests build/tsan
phase ""

printf '%s\n' "${phases[@]}"
echo "All test runs passed."
