#!/usr/bin/env bash
# Runs the tests under Wine in one throwaway prefix on a private Xvfb:
# installs what is missing, builds, runs, prints CTest's summaries and exits
# non-zero on any failure. Arguments go to each ctest run (e.g. -R reader).
#
# OLECLASSES_TARGETS chooses what runs:
#   all (default)  both builds; every test of the 64-bit build, then the 32-bit
#                  stage: the 32-bit tests labelled stage32 (the reader's, the
#                  runtime's and one run of the whole program), with its time
#   x86            the 32-bit build and every one of its tests
#   x64            the 64-bit build and its tests only, no 32-bit loader needed
# OLECLASSES_BUILD_ROOT moves the build folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=${OLECLASSES_TARGETS:-all}
case "$targets" in
  all|x86) bash "$root/scripts/install-deps.sh" x86 ;;
  x64) bash "$root/scripts/install-deps.sh" ;;
  *) echo "OLECLASSES_TARGETS is all, x86 or x64, not '$targets'" >&2; exit 2 ;;
esac
bash "$root/scripts/build.sh" "$targets"
builds="${OLECLASSES_BUILD_ROOT:-$root/build}"

source "$root/scripts/wine-session.sh"
wine_session_throwaway test

wine_session_start_xvfb
boot_start=$SECONDS
wine_session_start_wine
echo "test prefix ready in $((SECONDS - boot_start)) s: $WINEPREFIX on display $DISPLAY"

status=0
if [ "$targets" != x86 ]; then
  (cd "$builds/x64" && ctest --output-on-failure --timeout 600 "$@") || status=1
fi
if [ "$targets" != x64 ]; then
  # Where the 32-bit build runs emulated, every step of it takes 30 to 40
  # times as long: the tests wait that much longer for the program.
  if grep -qx 'OLECLASSES_EMULATED:BOOL=ON' "$builds/x86/CMakeCache.txt"; then
    export OLECLASSES_TEST_TIME_SCALE=${OLECLASSES_TEST_TIME_SCALE:-10}
  fi
  # Entries labelled "subset" repeat part of another entry; a full run has that other one.
  chosen=(-LE subset)
  [ "$targets" = all ] && chosen=(-L stage32)
  stage_start=$SECONDS
  (cd "$builds/x86" && ctest --output-on-failure --timeout 1800 "${chosen[@]}" "$@") || status=1
  echo "32-bit tests took $((SECONDS - stage_start)) s"
fi
exit $status
