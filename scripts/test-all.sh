#!/usr/bin/env bash
# Installs what is needed, checks the include order of the layers, builds, and
# runs every test, each where it can find something:
#   build/win32  the Windows build (mingw-w64); its suites under Wine, one Wine
#                process per test program, after the plain run, whose demo
#                product tamblix.exe is started on
#   build/tests  plain (GCC): every Linux suite, the Wine interop suites, the scan
#                by both platforms' programs and the window in headless Chromium
#   build/asan   clang, AddressSanitizer with UndefinedBehaviorSanitizer: the same
#                suites as plain, then the fuzz targets built there, each for 20 s,
#                as many at once as there are cores
#   build/tsan   clang, ThreadSanitizer: the suites that start threads and the
#                window in headless Chromium
# The tests spend most of their time waiting (for Wine, servers, browsers, time
# limits), so each sanitizer build compiles in the background, at a lower
# priority, while the tests of the build before it run; so do the fuzz targets
# while the last tests run. The test builds make every warning an error; in CI a
# missing interop peer fails its test instead of skipping it. Prints the time of
# each phase. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
started=$(date +%s)

phase() {
  echo "=== $(($(date +%s) - started)) s: $1"
}

run_tests() {
  (cd "$1" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
}

# background <log> <phase> <command...>: runs the command at a lower priority,
# in a process group of its own, its output in build/<log>.log; finish <log>
# waits for it, shows the output and fails when it failed.
declare -A background_pids background_phases
background() {
  local log=$1 name=$2
  shift 2
  phase "$name (in the background)"
  setsid -w nice -n 10 "$@" > "build/$log.log" 2>&1 &
  background_pids[$log]=$!
  background_phases[$log]=$name
}
finish() {
  local status=0
  wait "${background_pids[$1]}" || status=$?
  unset "background_pids[$1]"
  cat "build/$1.log"
  phase "${background_phases[$1]}: done"
  [ "$status" -eq 0 ] || { echo "${background_phases[$1]} failed (exit $status)" >&2; exit "$status"; }
}

phase "install"
bash scripts/install-deps.sh
phase "include order of the layers"
bash scripts/check-layers.sh
mkdir -p build

# The Windows build first: the Linux suites compare its tamblix-cli.exe with theirs.
phase "build/win32: build"
bash scripts/windows-deps.sh build/windows-deps
# Without debug information: the static programs link in a fraction of the time.
bash scripts/build.sh build/win32 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DTAMBLIX_PLATFORM=win32 \
  -DTAMBLIX_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
wine_scratch=$(mktemp -d)
stop() {
  for pid in "${background_pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  WINEPREFIX=$wine_scratch wineserver -k 2>/dev/null || true
  rm -rf "$wine_scratch"
}
trap stop EXIT

phase "build/tests: build"
# Without debug information too: it is most of the compile and link time.
bash scripts/build.sh build/tests -DTAMBLIX_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
background asan-build "build/asan: build" bash scripts/sanitizer-build.sh address build/asan -DTAMBLIX_WERROR=ON
phase "build/tests: tests"
run_tests build/tests
# The Windows tests once the plain build has laid out the demo product that
# tamblix.exe is started on.
phase "build/win32: tests under Wine"
(cd build/win32 && env -u DISPLAY WINEPREFIX="$wine_scratch" WINEDEBUG=-all \
  ctest --output-on-failure -j "$(nproc)" --timeout 600)
finish asan-build

background tsan-build "build/tsan: build" bash scripts/sanitizer-build.sh thread build/tsan -DTAMBLIX_WERROR=ON
phase "build/asan: tests"
run_tests build/asan
finish tsan-build

background fuzz "build/asan: fuzz targets" bash scripts/fuzz-all.sh 20
phase "build/tsan: tests"
TSAN_OPTIONS="halt_on_error=1" run_tests build/tsan
finish fuzz

phase "all test runs passed"
