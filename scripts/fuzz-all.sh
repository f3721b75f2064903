#!/usr/bin/env bash
# Builds the fuzz targets in the clang build under AddressSanitizer (build/asan,
# or TAMBLIX_FUZZ_FOLDER; nothing is built again where the test command built
# it) and runs each for the given number of seconds: fuzz-all.sh <seconds>. Fails
# on the first crash, leak, timeout, memory limit or sanitizer report. For a long
# campaign of one target use fuzz.sh <target> <seconds>.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
folder=${TAMBLIX_FUZZ_FOLDER:-$top/build/asan}
export TAMBLIX_FUZZ_FOLDER=$folder
echo "=== $folder: build of the fuzz targets"
bash "$top/scripts/sanitizer-build.sh" address "$folder"
# As many targets at once as there are cores (each fuzzer runs on one), in
# alphabetical order; the first failure is shown once its batch has ended.
targets=()
for corpus in "$top"/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
batch=$(nproc)
for ((first = 0; first < ${#targets[@]}; first += batch)); do
  running=()
  for target in "${targets[@]:first:batch}"; do
    bash "$top/scripts/fuzz.sh" "$target" "$seconds" > "$folder/fuzz-$target.log" 2>&1 &
    running+=("$!:$target")
  done
  for job in "${running[@]}"; do
    target=${job#*:}
    if ! wait "${job%%:*}"; then
      tail -n 60 "$folder/fuzz-$target.log"
      echo "fuzz target $target failed; the input is in $folder/findings/$target/" >&2
      exit 1
    fi
    grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec" "$folder/fuzz-$target.log" | tr '\n' ' ' |
      sed "s/^/$target: /"
    echo
  done
done
echo "All fuzz targets ran clean."
