#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing oleclasses need.
# Idempotent: says nothing and does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-x86-64 g++-mingw-w64-i686
  googletest
  wine wine64
  xvfb xdotool imagemagick x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# wine32 must never come in: this kind of machine cannot execute 32-bit x86 code,
# and the wine wrapper would prefer the 32-bit loader if it were installed.
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
