#!/usr/bin/env bash
# Runs oleclasses.exe: installs what is missing, builds, and starts it under
# Wine on the caller's DISPLAY. With no display it starts its own Xvfb, takes
# a screenshot of the program's first window into the build folder, says
# where it is, and ends the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" x64
source "$root/scripts/wine-session.sh"
exe="$root/build/x64/browser/oleclasses.exe"

if [ -n "${DISPLAY:-}" ]; then
  exec "$WINE64" "$exe"
fi

# Headless: a prefix of the build folder's own, our own X server and wineserver.
export WINEPREFIX="$root/build/run-prefix"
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

"$WINE64" "$exe" &
program_pid=$!
shot="$root/build/oleclasses-screenshot.png"
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name "Available OLE classes" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "oleclasses.exe showed no window within 20 seconds" >&2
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
