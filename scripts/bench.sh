#!/usr/bin/env bash
# Runs the benchmarks of the 64-bit build under Wine, each once, in a
# throwaway prefix on a private X server: scripts/bench.sh [name-filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
filter=${1:-}

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" x64
source "$root/scripts/wine-session.sh"
wine_session_throwaway bench
wine_session_start_xvfb
wine_session_start_wine

status=0
while IFS= read -r exe; do
  case "$(basename "$exe")" in *"$filter"*) ;; *) continue ;; esac
  # Helpers are started by a benchmark, not run on their own.
  case "$(basename "$exe")" in *_helper.exe) continue ;; esac
  echo "== $(basename "$exe" .exe)"
  (cd "$workdir" && "$WINE64" "$exe") || status=1
done < <(find "${OLECLASSES_BUILD_ROOT:-$root/build}/x64/bench" -name '*.exe' | sort)
exit $status
