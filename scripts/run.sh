#!/usr/bin/env bash
# Runs oleclasses.exe: installs what is missing, builds, and starts it under
# Wine on the caller's DISPLAY. With no display it starts its own Xvfb, takes
# a screenshot of the program's first window into the build folder, says
# where it is, and ends the program.
#   scripts/run.sh        the 64-bit program
#   scripts/run.sh x86    the 32-bit program, through Wine's 32-bit loader (in a
#                         prefix with a 32-bit half; emulated, and so about a
#                         minute to its window, where the machine cannot run
#                         32-bit x86 code itself)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-x64}
source "$root/scripts/wine-session.sh"
case "$target" in
  x64) wine=$WINE64; window_wait=20 ;;
  x86) wine=$WINE32; window_wait=300 ;;
  *) echo "usage: $0 [x64|x86]" >&2; exit 2 ;;
esac

if [ "$target" = x86 ]; then
  bash "$root/scripts/install-deps.sh" x86
else
  bash "$root/scripts/install-deps.sh"
fi
bash "$root/scripts/build.sh" "$target"
exe="$root/build/$target/browser/oleclasses.exe"

if [ -n "${DISPLAY:-}" ]; then
  exec "$wine" "$exe"
fi

# Headless: a prefix of the build folder's own, our own X server and wineserver.
# The 32-bit program needs a prefix made with the 32-bit loader installed.
export WINEPREFIX="$root/build/run-prefix"
[ "$target" = x86 ] && WINEPREFIX="$root/build/run-prefix-x86"
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  wine_session_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM
wine_session_start_xvfb
wine_session_start_wine

"$wine" "$exe" &
program_pid=$!
shot="$root/build/oleclasses-screenshot.png"
[ "$target" = x86 ] && shot="$root/build/oleclasses-x86-screenshot.png"
window=""
for _ in $(seq 1 $((window_wait * 5))); do
  window=$(xdotool search --onlyvisible --name "Available OLE classes" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "oleclasses.exe showed no window within $window_wait seconds" >&2
  else
    wait "$program_pid" && status=0 || status=$?
    program_pid=""
    echo "oleclasses.exe ended with exit code $status before showing a window" >&2
  fi
  exit 1
fi
sleep 1
import -window "$window" "$shot"
echo "screenshot of the first window: $shot"
