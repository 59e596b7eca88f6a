#!/usr/bin/env bash
# Builds one or both targets: scripts/build.sh [x64|x86|all]  (default: all)
# Build folders: build/x64 (runs here under Wine) and build/x86 (32-bit, compiled and linked only);
# OLECLASSES_BUILD_ROOT moves them elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)

build_one() {
  local name=$1 toolchain=$2
  local dir="${OLECLASSES_BUILD_ROOT:-$root/build}/$name"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" -- --no-print-directory >/dev/null
  echo "built $name: $dir"
}

case "$which" in
  x64) build_one x64 mingw-x86_64.cmake ;;
  x86) build_one x86 mingw-i686.cmake ;;
  all) build_one x64 mingw-x86_64.cmake; build_one x86 mingw-i686.cmake ;;
  *) echo "usage: $0 [x64|x86|all]" >&2; exit 2 ;;
esac
