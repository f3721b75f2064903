#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (the build's emulator, so that
# ctest and the test discovery run the tests this way): headless, quiet, in the
# prefix WINEPREFIX names; without one, in <build>/wine-scratch, which the first
# run makes. The listing of GoogleTest's tests loses its carriage returns, as the
# discovery reads it line by line.
set -uo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
  here=$(pwd)
  while [ "$here" != / ] && [ ! -f "$here/CMakeCache.txt" ]; do here=$(dirname "$here"); done
  [ -f "$here/CMakeCache.txt" ] || { echo "wine-run.sh: set WINEPREFIX to a scratch prefix" >&2; exit 2; }
  export WINEPREFIX=$here/wine-scratch
fi
for argument in "$@"; do
  if [ "$argument" = --gtest_list_tests ]; then
    wine "$@" | tr -d '\r'
    exit "${PIPESTATUS[0]}"
  fi
done
exec wine "$@"
