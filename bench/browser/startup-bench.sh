#!/usr/bin/env bash
# Start-up of oleclasses.exe to its idle list window, against the floor (a
# bare program making the same registry calls), on a fresh prefix and again
# after importing 20,000 generated classes into it:
#   bench/browser/startup-bench.sh [class-count]
# Builds the 64-bit target, makes a throwaway prefix with its own wineserver,
# runs browser_startup_bench before and after the import, and prints how the
# program's cost above the floor changed with the number of rows. With
# DISPLAY set, the windows go there; without, a private Xvfb is started.
# Everything started is stopped again (by process id, and the prefix's
# wineserver -k).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-20000}

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" x64
source "$root/scripts/wine-session.sh"
driver="${OLECLASSES_BUILD_ROOT:-$root/build}/x64/bench/browser/browser_startup_bench.exe"

wine_session_throwaway startup
[ -n "${DISPLAY:-}" ] || wine_session_start_xvfb
wine_session_start_wine

# The .reg fixture: `count` classes, each with a class name, a ProgID and an
# in-process server with a threading model, as installers register them.
# Class ids, ProgIDs and file names come from a fixed pseudo-random sequence,
# so every run imports the same registry.
generate_classes() {
  awk -v count="$1" '
    function draw(n) { seed = (seed * 69069 + 1) % 4294967296; return int(seed / 4294967296 * n) }
    function hex(digits,   text, i) {
      text = ""
      for (i = 0; i < digits; i++) text = text substr("0123456789ABCDEF", draw(16) + 1, 1)
      return text
    }
    BEGIN {
      seed = 20000
      vendors = split("Contoso Fabrikam Northwind Litware Proseware Tailspin Wingtip Adatum Woodgrove Lucerne Humongous Alpine Coho Relecloud Trey Margie", vendor, " ")
      words = split("Document Viewer Control Parser Renderer Filter Codec Provider Handler Extension Service Manager Factory Broker Channel Session Font Shape Chart Grid Calendar Mail Print Scan Spell Search Sync Crypto Cache Media Audio Video", word, " ")
      print "Windows Registry Editor Version 5.00"
      print ""
      for (i = 1; i <= count; i++) {
        key = "HKEY_CLASSES_ROOT\\CLSID\\{" hex(8) "-" hex(4) "-" hex(4) "-" hex(4) "-" hex(12) "}"
        company = vendor[draw(vendors) + 1]
        first = word[draw(words) + 1]
        second = word[draw(words) + 1]
        print "[" key "]"
        print "@=\"" company " " first " " second " Class\""
        print ""
        print "[" key "\\ProgID]"
        print "@=\"" company "." first second i "." (draw(9) + 1) "\""
        print ""
        print "[" key "\\InprocServer32]"
        print "@=\"C:\\\\Program Files\\\\" company "\\\\" first " " second "\\\\bin\\\\" tolower(first second) i ".dll\""
        print "\"ThreadingModel\"=\"Apartment\""
        print ""
      }
    }'
}

# The number of subkeys of HKEY_CLASSES_ROOT\CLSID, as reg.exe lists them.
count_class_ids() {
  "$WINE64" reg query 'HKEY_CLASSES_ROOT\CLSID' 2>/dev/null | tr -d '\r' | grep -c '^HKEY_CLASSES_ROOT\\CLSID\\' || true
}

# A figure of a driver run: the number before " ms" after `label`.
figure() { tr -d '\r' <"$2" | sed -n "s/.*$1 \(-\{0,1\}[0-9.]*\) ms.*/\1/p" | head -n 1; }

cd "$workdir"
"$WINE64" "$driver" "fresh prefix" | tee plain.txt

generate_classes "$count" >classes.reg
before=$(count_class_ids)
"$WINE64" regedit /S "Z:$(echo "$workdir/classes.reg" | tr / '\\')"
after=$(count_class_ids)
echo "imported $((after - before)) classes ($before class ids before, $after after)"
if [ $((after - before)) -ne "$count" ]; then
  echo "the import of $count classes did not take" >&2
  exit 1
fi

"$WINE64" "$driver" "$count more classes" | tee many.txt
listed() { tr -d '\r' <"$1" | sed -n 's/.* class ids, \([0-9]*\) listed$/\1/p'; }
if [ $(($(listed many.txt) - $(listed plain.txt))) -ne "$count" ]; then
  echo "the walk does not list the $count imported classes" >&2
  exit 1
fi

echo "program - floor: $(figure 'program - floor:' plain.txt) ms on the fresh prefix," \
  "$(figure 'program - floor:' many.txt) ms with $count more classes"
echo "XBROWSE to idle, in one process: $(figure 'XBROWSE to idle' plain.txt) ms on the fresh prefix," \
  "$(figure 'XBROWSE to idle' many.txt) ms with $count more classes"
