#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (the build's emulator, so that
# ctest runs the test programs this way): headless, quiet, in the
# prefix WINEPREFIX names; without one, in <build>/wine-scratch, which the first
# run makes.
set -uo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
  here=$(pwd)
  while [ "$here" != / ] && [ ! -f "$here/CMakeCache.txt" ]; do here=$(dirname "$here"); done
  [ -f "$here/CMakeCache.txt" ] || { echo "wine-run.sh: set WINEPREFIX to a scratch prefix" >&2; exit 2; }
  export WINEPREFIX=$here/wine-scratch
fi
# The prefix's server and its services (made with the prefix where it is new)
# start here, once, apart from the program and with none of its output: started
# by the program, they would hold its output pipe open until the server ends, and
# ctest would wait for the program as long. A server kept for 10 s after its last
# program serves the programs of a run that follow.
mkdir -p "$WINEPREFIX"
(
  flock 9
  # Neither keeps the lock: they outlive this script.
  if wineserver -p10 9>&-; then wine wineboot 9>&-; fi
) 9> "$WINEPREFIX/.wine-run.lock" < /dev/null > /dev/null 2>&1
exec wine "$@"
