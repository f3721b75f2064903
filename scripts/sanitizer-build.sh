#!/usr/bin/env bash
# Configures and builds a sanitizer build: sanitizer-build.sh address|thread <folder> [cmake options...]
#   address  AddressSanitizer with UndefinedBehaviorSanitizer, with clang, and the
#            fuzz targets beside the tests (scripts/fuzz-all.sh runs them)
#   thread   ThreadSanitizer, with clang, and only the suites that start threads
# Clang compiles these builds in about half GCC's time, and its libFuzzer is what
# the fuzz targets need. Without optimisation and with line tables only: a
# report names every frame as the source has it (nothing inlined), and the build
# takes less than half the time it takes at -O1, while the tests, which mostly
# wait, take no longer. LLVM's linker links a test program in a fifth of the time
# GNU ld takes.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: sanitizer-build.sh address|thread <folder> [cmake options...]" >&2; exit 2; }
kind=$1
folder=$2
shift 2
case $kind in
  address) options=(-DTAMBLIX_SANITIZE=address,undefined -DTAMBLIX_FUZZ=ON) ;;
  thread) options=(-DTAMBLIX_SANITIZE=thread) ;;
  *) echo "sanitizer-build.sh: '$kind' is neither address nor thread" >&2; exit 2 ;;
esac
exec bash "$(dirname "$0")/build.sh" "$folder" -DCMAKE_CXX_COMPILER=clang++ "${options[@]}" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld "$@"
