#!/usr/bin/env bash
# Builds one or both targets: scripts/build.sh [x64|x86|all]  (default: all)
# Build folders: build/x64 and build/x86, both run here under Wine (the 32-bit
# one through a user-mode emulator where the machine cannot execute 32-bit
# x86 code itself); OLECLASSES_BUILD_ROOT moves them elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)

# Configures the build folder when it is new, or again when one of the
# -DNAME:TYPE=VALUE options differs from what its cache holds.
build_one() {
  local name=$1 toolchain=$2
  shift 2
  local dir="${OLECLASSES_BUILD_ROOT:-$root/build}/$name"
  local configure=""
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    configure=1
  else
    local option
    for option in "$@"; do
      grep -qxF -- "${option#-D}" "$dir/CMakeCache.txt" || configure=1
    done
  fi
  if [ -n "$configure" ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" -- --no-print-directory >/dev/null
  echo "built $name: $dir"
}

# Whether 32-bit x86 programs run here through a user-mode emulator that the
# kernel hands them to (scripts/install-deps.sh x86 registers one where the
# kernel cannot run them itself). The 32-bit tests leave out a few cases there.
x86_emulated() {
  local entry=/proc/sys/fs/binfmt_misc/qemu-i386
  [ -r "$entry" ] && [ "$(head -n 1 "$entry")" = enabled ] &&
    [ "$(cat /proc/sys/fs/binfmt_misc/status 2>/dev/null)" = enabled ]
}

build_x86() {
  local emulated=OFF
  x86_emulated && emulated=ON
  build_one x86 mingw-i686.cmake "-DOLECLASSES_EMULATED:BOOL=$emulated"
}

case "$which" in
  x64) build_one x64 mingw-x86_64.cmake ;;
  x86) build_x86 ;;
  all) build_one x64 mingw-x86_64.cmake; build_x86 ;;
  *) echo "usage: $0 [x64|x86|all]" >&2; exit 2 ;;
esac
