#!/usr/bin/env bash
# Runs every test: installs what is missing, builds both targets, runs all
# tests of the 64-bit build under Wine in a throwaway prefix on a private
# Xvfb, and prints CTest's summary. Exits non-zero on any failure.
# Arguments go to ctest (e.g. -R kit_tests). OLECLASSES_TARGETS=x64 builds
# only the 64-bit target; OLECLASSES_BUILD_ROOT moves the build folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "${OLECLASSES_TARGETS:-all}"

source "$root/scripts/wine-session.sh"
wine_session_throwaway test

wine_session_start_xvfb
wine_session_start_wine
echo "test prefix ready: $WINEPREFIX on display $DISPLAY"

cd "${OLECLASSES_BUILD_ROOT:-$root/build}/x64"
ctest --output-on-failure --timeout 600 "$@"
