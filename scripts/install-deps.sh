#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing oleclasses need:
#   scripts/install-deps.sh        what the build and the 64-bit program need
#   scripts/install-deps.sh x86    that, and what running the 32-bit build needs
# Idempotent: says nothing and does nothing when everything is already there.
set -euo pipefail
with_x86=""
case "${1:-}" in
  "") ;;
  x86) with_x86=1 ;;
  *) echo "usage: $0 [x86]" >&2; exit 2 ;;
esac

packages=(
  cmake make
  g++-mingw-w64-x86-64 g++-mingw-w64-i686
  googletest
  wine wine64
  xvfb xdotool imagemagick x11-utils
)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

apt_updated=""
apt_install() {
  echo "Installing: $*"
  if [ -z "$apt_updated" ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    apt_updated=1
  fi
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

# Only the 32-bit runs bring in wine32: once it is there, the `wine` wrapper and
# every tool started through it take the 32-bit loader. The 64-bit scripts call
# /usr/lib/wine/wine64 directly and are not affected.
[ -n "$with_x86" ] || exit 0

# Does this machine execute a 32-bit x86 Linux program, natively or through a
# registered emulator? The smallest such program: exit(0) through int 0x80.
i386_runs() {
  local probe status=0
  probe=$(mktemp /tmp/oleclasses-i386-probe.XXXXXX)
  # ELF header: identification, i386 executable, entry, one program header.
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$probe"
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' >>"$probe"
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' >>"$probe"
  # Program header: the whole file loaded at 0x08048000, readable and executable.
  printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' >>"$probe"
  printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' >>"$probe"
  # mov eax, 1; xor ebx, ebx; int 0x80
  printf '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >>"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || status=$?
  rm -f "$probe"
  return $status
}

# Where the kernel cannot run it, Debian's user-mode emulator does: registered
# through binfmt_misc for i386 ELF files, with F so that the kernel opens the
# emulator once, at registration.
if ! i386_runs; then
  installed qemu-user-static || apt_install qemu-user-static
  binfmt=/proc/sys/fs/binfmt_misc
  if [ ! -e "$binfmt/register" ]; then
    "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
  fi
  if [ ! -e "$binfmt/qemu-i386" ]; then
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf ':qemu-i386:M::%s:%s:/usr/bin/qemu-i386-static:F' "$magic" "$mask" |
      "${sudo_cmd[@]}" tee "$binfmt/register" >/dev/null
  fi
  if ! i386_runs; then
    echo "32-bit x86 programs still do not run on this machine" >&2
    exit 1
  fi
fi

# Wine's 32-bit loader, from Debian's i386 architecture.
if ! installed wine32:i386; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    apt_updated=""
  fi
  apt_install wine32:i386
fi
