#!/usr/bin/env bash
# Installs everything the build, the demo and the tests need, from Debian's packages
# and, for the window's end-to-end test, from npm.
set -euo pipefail

packages=(
  cmake make g++ pkg-config git python3
  zlib1g-dev libminizip-dev libxml2-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium
  wine
  gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libboost-regex1.81-dev googletest dpkg-dev
  clang libclang-rt-14-dev lld
)
# The window's end-to-end test runs on node; the machine image brings node and npm.
command -v node > /dev/null || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# playwright-core for the window's end-to-end test, as package-lock.json pins it
# (it drives Debian's chromium; no browser is downloaded).
(cd "$(dirname "$0")/../tests/e2e" && npm ci --no-audit --no-fund --loglevel=error)
