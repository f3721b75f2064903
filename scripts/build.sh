#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> [cmake options...]
# Compiles through ccache where it is installed (its cache lives outside the
# clone, in ccache's own folder; CCACHE_DIR names another, CCACHE_DISABLE=1 turns
# it off). The suites' files use a precompiled header, which ccache takes only
# when told that the header's macros and time stamps do not matter.
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
fi
cmake -S "$(dirname "$0")/.." -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" \
  > "$folder.configure.log" 2>&1 || { cat "$folder.configure.log"; exit 1; }
cmake --build "$folder" -j "$(nproc)"
