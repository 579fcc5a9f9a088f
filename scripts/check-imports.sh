#!/bin/bash
# Fails when a Windows program imports any DLL that Windows itself does not ship:
# the product is linked statically and must run with nothing beside it.
set -uo pipefail
SYSTEM_DLLS='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|winmm|imm32|ws2_32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+|d3d9|ddraw|dsound|dinput|dinput8|xinput9_1_0|xinput1_4|msacm32|dwmapi|version|uuid|shlwapi|setupapi|bcrypt|ntdll|quartz|strmiids|winspool\.drv)\.dll$'
rc=0
if [ $# = 0 ]; then echo "check-imports: no program named"; exit 1; fi
for exe in "$@"; do
  # A program objdump cannot read, or one that imports nothing at all, is not a pass.
  if ! dump="$(x86_64-w64-mingw32-objdump -p "$exe")"; then
    echo "$exe: objdump cannot read it"
    rc=1
    continue
  fi
  dlls="$(awk '/DLL Name:/{print $3}' <<<"$dump")"
  if [ -z "$dlls" ]; then
    echo "$exe: no import table found"
    rc=1
    continue
  fi
  while read -r dll; do
    lower="$(echo "$dll" | tr 'A-Z' 'a-z')"
    if ! [[ "$lower" =~ $SYSTEM_DLLS ]]; then
      echo "$exe imports $dll, which is not a system DLL"
      rc=1
    fi
  done <<<"$dlls"
done
if [ $rc = 0 ]; then echo "only system DLLs imported: $*"; fi
exit $rc
