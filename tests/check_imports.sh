#!/bin/bash
# Vistrel.exe may import only DLLs that every supported Windows has: the runtime is linked
# statically, and late additions (dwmapi, uxtheme) are loaded at run time.
# Usage: check_imports.sh OBJDUMP EXE
objdump="$1"; exe="$2"
allowed="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll ole32.dll
oleaut32.dll psapi.dll shell32.dll shlwapi.dll urlmon.dll user32.dll version.dll winmm.dll"
imports="$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')"
[ -n "$imports" ] || { echo "no import table found in $exe"; exit 1; }
status=0
for dll in $imports; do
    if ! grep -qw -- "$dll" <<<"$allowed"; then
        echo "unexpected import: $dll"
        status=1
    fi
done
echo "imports: $(echo $imports)"
exit $status
