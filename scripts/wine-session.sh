# Sourced by the run and test scripts: a Wine prefix with its own wineserver
# and, when needed, its own Xvfb. Everything started here is remembered by
# process id and stopped by that id in wine_session_stop.

WINE64=/usr/lib/wine/wine64
# Wine's 32-bit loader, for the 32-bit build (scripts/install-deps.sh x86).
WINE32=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

session_xvfb_pid=""
session_wineserver_pid=""
session_throwaway=""
workdir=""

# A throwaway folder ($workdir) holding a fresh prefix (WINEPREFIX), removed
# together with everything the session started when the script ends.
# $1 names the kind of run in the folder's name.
wine_session_throwaway() {
  workdir=$(mktemp -d "/tmp/oleclasses-$1.XXXXXX")
  export WINEPREFIX="$workdir/prefix"
  session_throwaway=1
  trap wine_session_end EXIT
  trap 'exit 130' INT TERM
}

wine_session_end() {
  wine_session_stop
  [ -z "$workdir" ] || rm -rf "$workdir"
}

# Starts Xvfb on the first free display number from 90 on and exports DISPLAY.
wine_session_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    session_xvfb_pid=$!
    local tries=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $tries -lt 100 ]; do
      kill -0 "$session_xvfb_pid" 2>/dev/null || break
      sleep 0.05; tries=$((tries + 1))
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    session_xvfb_pid=""
  done
  echo "could not start Xvfb" >&2
  return 1
}

wine_session_start_server() {
  "$WINESERVER" -f -p >/dev/null 2>&1 &
  session_wineserver_pid=$!
}

# Starts a persistent wineserver for WINEPREFIX (with DISPLAY already set, so
# windows appear on it) and makes the prefix when it is new.
wine_session_start_wine() {
  mkdir -p "$WINEPREFIX"
  wine_session_start_server
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE64" wineboot -i >/dev/null 2>&1
    # In a throwaway prefix a program that crashes ends at once with a
    # backtrace, instead of waiting behind Wine's crash dialog until the
    # test's time runs out.
    if [ -n "$session_throwaway" ]; then
      "$WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
    fi
    # The session that made the prefix does not start the RPC service (its
    # start times out, or finds the service database locked), without which
    # COM cannot start a server program of its own; the next session of the
    # prefix does. Seen with and without a 32-bit half (syswow64). So the new
    # prefix starts afresh: its processes end with their wineserver, and a
    # new one starts with the prefix's own (whose output must not go to a test's).
    wine_session_stop_server
    wine_session_start_server
    "$WINE64" wineboot >/dev/null 2>&1 || true
  else
    "$WINE64" wineboot >/dev/null 2>&1 || true
  fi
}

wine_session_stop() {
  wine_session_stop_server
  if [ -n "$session_xvfb_pid" ]; then
    kill "$session_xvfb_pid" 2>/dev/null || true
    wait "$session_xvfb_pid" 2>/dev/null || true
    session_xvfb_pid=""
  fi
}

wine_session_stop_server() {
  if [ -n "$session_wineserver_pid" ]; then
    # Our wineserver ends every Wine process of the prefix (services,
    # explorer, the programs) and then itself; a server killed on its own
    # would leave those processes behind.
    "$WINESERVER" -k >/dev/null 2>&1 || true
    local tries=0
    while kill -0 "$session_wineserver_pid" 2>/dev/null && [ $tries -lt 100 ]; do
      sleep 0.1; tries=$((tries + 1))
    done
    kill "$session_wineserver_pid" 2>/dev/null || true
    wait "$session_wineserver_pid" 2>/dev/null || true
    session_wineserver_pid=""
  fi
}
