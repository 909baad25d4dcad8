#!/usr/bin/env bash
# The Windows installer under Wine, as users meet it, each case in a fresh Wine prefix:
#   1. drive D: empty: install; the files, the Start menu, the Add/Remove Programs entry, the
#      sample on D:, no greeting at login; the installed program shows its window and ends
#      by itself; the greeting turned on afterwards (as LEEME.txt says); uninstall removes
#      all that and leaves the phrase file;
#   2. a phrase file of the user's own on D:: install with the greeting, and turn it off;
#      a raised version built from the same tree upgrades in place (one entry, the new
#      version); uninstall; the user's file stays as it was throughout;
#   3. no drive D: at all: the programs install and nothing else is written.
# Usage: test_msi.sh CMAKE MSI_SETTINGS MAKE_MSI MSI VERSION RAISED_VERSION STAGE
#                    PROGRAM_UNDER_WINE SAMPLE
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../tools/lib/xvfb.sh
. "$root/tools/lib/xvfb.sh"
# shellcheck source=../../tools/lib/wine-prefix.sh
. "$root/tools/lib/wine-prefix.sh"
if [ $# -ne 9 ]; then
  sed -n '2,12s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
cmake=$1 settings=$2 make_msi=$3 msi=$4 version=$5 raised=$6 stage=$7 watcher=$8 sample=$9
export LC_ALL=C  # the order in which ls and sort list the files

vz_wine_environment
work=$(mktemp -d "${TMPDIR:-/tmp}/vavize-msi.XXXXXX")
cleanup() {
  local status=$?
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  vz_stop_xvfb
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
if [ -z "${DISPLAY:-}" ]; then
  vz_start_xvfb "$work" || exit 125
fi

failures=0
check() {  # check WHAT COMMAND...: one line, ok or FAILED
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
absent() { [ ! -e "$1" ]; }
# A text file as Notepad reads it: CR LF line ends and, with "bom", UTF-8 with its mark.
windows_text() {
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); d.decode("utf-8")
sys.exit(d.count(b"\n") != d.count(b"\r\n") or (sys.argv[2:] == ["bom"]) != d.startswith(b"\xef\xbb\xbf"))' "$@"
}
same() { cmp -s "$1" "$2"; }

# A fresh prefix, drive D: mapped to the folder given (none without one).
new_prefix() {
  wineserver -k 2>/dev/null || true
  export WINEPREFIX="$work/$1"
  vz_wine_prefix "$WINEPREFIX"
  if [ -n "${2:-}" ]; then ln -sfn "$2" "$WINEPREFIX/dosdevices/d:"; fi
  programs="$WINEPREFIX/drive_c/Program Files/Vavize Rizi Vidivi"
}
msiexec() {
  echo "msiexec $*"
  wine msiexec "$@" </dev/null
}
# The registry as Wine keeps it on disk, written out when its server ends.
flush() { wineserver -k 2>/dev/null || true; }

# The Start menu folder and the Startup folder, wherever Wine keeps them for all users or
# for this one: their .lnk files, one name a line.
shortcuts() {
  find "$WINEPREFIX/drive_c" -ipath "*/Start Menu/Programs/$1/*.lnk" -printf '%f\n' | sort
}
# Each Add/Remove Programs entry of the product: DisplayName|DisplayVersion|Publisher|
# URLInfoAbout|Comments, one a line.
entries() {
  PYTHONIOENCODING=utf-8 python3 - "$WINEPREFIX/system.reg" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
for key, body in re.findall(r'^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\([^\]]*)\][^\n]*\n(.*?)(?=^\[|\Z)', text, re.M | re.S):
    values = {name: re.sub(r"\\x([0-9a-f]{1,4})|\\(.)",
                           lambda m: chr(int(m[1], 16)) if m[1] else m[2], value)
              for name, value in re.findall(r'^"([^"]+)"=(?:str\(2\):)?"((?:[^"\\]|\\.)*)"',
                                            body, re.M)}
    if values.get("DisplayName") == "Vavize Rizi Vidivi":
        print("|".join(values.get(k, "") for k in
                       ("DisplayName", "DisplayVersion", "Publisher", "URLInfoAbout", "Comments")))
PY
}
# The file of the entry's icon, which Wine names as ProductIcon (Windows as DisplayIcon).
product_icon() {
  local path
  path=$(sed -n 's/^"ProductIcon"="\(.*\)"$/\1/p' "$WINEPREFIX/system.reg" | head -n1)
  [ -n "$path" ] && printf '%s\n' "$WINEPREFIX/drive_c/${path#C:\\\\}" | sed 's|\\\\|/|g'
}

installed_files="LEEME.txt
LICENSE.txt
VAVIZE16.EXE
Vavize Rizi Vidivi.exe
vavize-frases.exe"
menu="Licencia.lnk
Vavize Rizi Vidivi (8 bits).lnk
Vavize Rizi Vidivi.lnk"
entry() {  # the entry of a version, as entries prints it
  local publisher homepage
  publisher=$(sed -n 's/^set(MANUFACTURER "\(.*\)")$/\1/p' "$settings")
  homepage=$(sed -n 's/^set(HOMEPAGE "\(.*\)")$/\1/p' "$settings")
  echo "Vavize Rizi Vidivi|$1|$publisher|$homepage|Licencia MIT: el texto está en LICENSE.txt, en la carpeta del programa."
}

echo "== 1. drive D: empty"
mkdir -p "$work/d1"
new_prefix one "$work/d1"
check "the installer ends with status 0" msiexec /i "$msi" /qn
check "the programs, the licence and LEEME.txt in Program Files" \
  [ "$(ls "$programs" 2>/dev/null)" = "$installed_files" ]
while IFS= read -r file; do
  check "Program Files holds $file as built" same "$stage/$file" "$programs/$file"
done <<<"$installed_files"
check "LEEME.txt in UTF-8 with its mark, with CR LF" windows_text "$programs/LEEME.txt" bom
check "LICENSE.txt with CR LF" windows_text "$programs/LICENSE.txt"
check "the Start menu folder: both programs and the licence" [ "$(shortcuts 'Vavize Rizi Vidivi')" = "$menu" ]
# A shortcut names its icon's file in UTF-16.
has_icon() { strings -el "$1" | grep -q 'vavize\.ico$'; }
for name in "Vavize Rizi Vidivi" "Vavize Rizi Vidivi (8 bits)"; do
  lnk=$(find "$WINEPREFIX/drive_c" -ipath "*/Start Menu/Programs/Vavize Rizi Vidivi/$name.lnk")
  check "the shortcut \"$name\" carries the program's icon" has_icon "$lnk"
done
check "no greeting at login unless chosen" [ -z "$(shortcuts 'Startup')" ]
check "the sample on D:, as it is in the tree" same "$sample" "$work/d1/vavize/vavize.txt"
flush
check "one Add/Remove Programs entry, version $version" [ "$(entries)" = "$(entry "$version")" ]
icon=$(product_icon || true)
check "the entry's icon is the program's" same "$stage/vavize.ico" "$icon"
check "the installed program shows its window and ends by itself with status 0" \
  wine "$watcher" 'C:\Program Files\Vavize Rizi Vidivi\Vavize Rizi Vidivi.exe' ends-by-itself "$sample"
check "turning the greeting on ends with status 0" msiexec /i "$msi" /qn ADDLOCAL=Saludo
check "the greeting's shortcut in the Startup folder" [ "$(shortcuts 'Startup')" = "Vavize Rizi Vidivi.lnk" ]
check "the uninstaller ends with status 0" msiexec /x "$msi" /qn
flush
check "uninstalling removes the programs' folder" absent "$programs"
check "uninstalling removes the greeting's shortcut" [ -z "$(shortcuts 'Startup')" ]
check "uninstalling removes the icon kept for the entry" absent "$icon"
check "uninstalling removes the Start menu folder" [ -z "$(find "$WINEPREFIX/drive_c" -ipath '*/Start Menu/Programs/Vavize Rizi Vidivi')" ]
check "uninstalling removes the entry" [ -z "$(entries)" ]
check "uninstalling removes the program's registry key" \
  [ -z "$(grep -i '^\[Software\\\\Vavize Rizi Vidivi\]' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg")" ]
check "uninstalling leaves the phrase file on D:" same "$sample" "$work/d1/vavize/vavize.txt"

echo "== 2. a phrase file of the user's own on D:; the greeting; an upgrade"
mkdir -p "$work/d2/vavize"
printf 'Mis frases\r\n$\r\n1\r\n*\r\n\r\nUna frase mía.\r\n*\r\n' >"$work/d2/vavize/vavize.txt"
cp "$work/d2/vavize/vavize.txt" "$work/mine.txt"
new_prefix two "$work/d2"
check "the installer with the greeting ends with status 0" msiexec /i "$msi" /qn ADDLOCAL=ALL
check "the greeting's shortcut in the Startup folder" [ "$(shortcuts 'Startup')" = "Vavize Rizi Vidivi.lnk" ]
check "the user's phrase file is left as it was" same "$work/mine.txt" "$work/d2/vavize/vavize.txt"
check "turning the greeting off ends with status 0" msiexec /i "$msi" /qn REMOVE=Saludo
check "the greeting's shortcut is gone" [ -z "$(shortcuts 'Startup')" ]
check "the programs stay" [ "$(ls "$programs" 2>/dev/null)" = "$installed_files" ]
# Windows carries the greeting's choice over an upgrade (MigrateFeatureStates); Wine's
# installer does not (the action is a stub there), so the upgrade is checked without it.
newer="$work/vavize-$raised.msi"
check "the installer of $raised is made from the same tree" \
  "$cmake" -D SETTINGS="$settings" -D VERSION="$raised" -D OUTPUT="$newer" -P "$make_msi"
check "installing $raised over $version ends with status 0" msiexec /i "$newer" /qn
flush
check "one Add/Remove Programs entry, version $raised" [ "$(entries)" = "$(entry "$raised")" ]
check "the programs after the upgrade" [ "$(ls "$programs" 2>/dev/null)" = "$installed_files" ]
check "the Start menu after the upgrade" [ "$(shortcuts 'Vavize Rizi Vidivi')" = "$menu" ]
check "uninstalling $raised ends with status 0" msiexec /x "$newer" /qn
flush
check "uninstalling removes the programs' folder" absent "$programs"
check "uninstalling removes the entry" [ -z "$(entries)" ]
check "the user's phrase file is left as it was" same "$work/mine.txt" "$work/d2/vavize/vavize.txt"

echo "== 3. no drive D:"
new_prefix three
check "the installer ends with status 0" msiexec /i "$msi" /qn
check "the programs in Program Files" [ "$(ls "$programs" 2>/dev/null)" = "$installed_files" ]
check "no sample written anywhere else" [ -z "$(find "$WINEPREFIX/drive_c" -path '*/vavize/vavize.txt')" ]

echo "$failures failed"
[ "$failures" -eq 0 ]
