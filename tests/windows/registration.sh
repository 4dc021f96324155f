#!/usr/bin/env bash
# Registration and unregistration of lorvane.dll in the Wine prefix, as regsvr32 does
# them: for the machine, per user (regsvr32 /n /i:user, the form for a user without an
# administrator), and removed from both with nothing left behind. Ends registered for
# the machine, as the set-up leaves it. Also: the DLLs that lorvane.dll imports are
# Windows' own, for both bitnesses.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_programs.bash"
source "$here/../cli/helpers.bash" "$wine_lorvane"
cd "$windows_build"

clsid='{5B1569FC-1C00-45ED-B37F-61BE1F20E956}'
iid='{CD109849-0264-4546-8A81-8825765AA04C}'
libid='{22F2C0DE-456E-457C-A2C4-03871B8A2586}'
progid='Lorvane.clsLorvane'
grep -q "$clsid" "$windows_root/src/component/class_identity.h" || { echo "FAIL the class id of this test is not the component's"; exit 1; }

# The default (or the named) value of a key, or "(none)" when the key is not there.
value() {
  local key=$1 name=${2:-}
  local answer
  if [ -n "$name" ]; then answer=$(wine reg query "$key" /v "$name" 2>/dev/null); else answer=$(wine reg query "$key" /ve 2>/dev/null); fi
  [ $? -eq 0 ] || { echo "(none)"; return; }
  tr -d '\r' <<<"$answer" | sed -n 's/^ *[^ ]* *REG_SZ *//p' | head -n 1
}
# Whether any of the registration's keys is under ROOT (HKLM\Software\Classes, ...).
any_key() {
  local root=$1 key
  for key in "CLSID\\$clsid" "$progid" "TypeLib\\$libid" "Interface\\$iid"; do
    wine reg query "$root\\$key" >/dev/null 2>&1 && { echo "left: $key"; return; }
  done
  echo none
}

dll_path=$(winepath -w "$windows_build/lorvane.dll" | tr -d '\r')
for classes in 'HKLM\Software\Classes' 'HKCU\Software\Classes'; do
  wine regsvr32 /s /u lorvane.dll
  expect "unregistered: no key under $classes" none "$(any_key "$classes")"
done

wine regsvr32 /s lorvane.dll
machine='HKLM\Software\Classes'
expect "machine: the class's server" "$dll_path" "$(value "$machine\\CLSID\\$clsid\\InprocServer32")"
expect "machine: apartment threading" Apartment "$(value "$machine\\CLSID\\$clsid\\InprocServer32" ThreadingModel)"
expect "machine: the class's ProgID" "$progid" "$(value "$machine\\CLSID\\$clsid\\ProgID")"
expect "machine: the ProgID's class" "$clsid" "$(value "$machine\\$progid\\CLSID")"
expect "machine: the type library 1.0, 64-bit, in the DLL" "$dll_path" "$(value "$machine\\TypeLib\\$libid\\1.0\\0\\win64")"
expect "machine: the type library's name" Lorvane "$(value "$machine\\TypeLib\\$libid\\1.0")"
expect "machine: the interface's name" _clsLorvane "$(value "$machine\\Interface\\$iid")"
expect "machine: the interface marshalled from the type library" '{00020424-0000-0000-C000-000000000046}' \
  "$(value "$machine\\Interface\\$iid\\ProxyStubClsid32")"
expect "machine: the classes view shows it" "$dll_path" "$(value "HKCR\\CLSID\\$clsid\\InprocServer32")"
expect "machine: nothing per user" none "$(any_key 'HKCU\Software\Classes')"

wine regsvr32 /s /u lorvane.dll
wine regsvr32 /s /n /i:user lorvane.dll
user='HKCU\Software\Classes'
expect "per user: the class's server" "$dll_path" "$(value "$user\\CLSID\\$clsid\\InprocServer32")"
expect "per user: the ProgID's class" "$clsid" "$(value "$user\\$progid\\CLSID")"
expect "per user: the type library" "$dll_path" "$(value "$user\\TypeLib\\$libid\\1.0\\0\\win64")"
expect "per user: the interface" _clsLorvane "$(value "$user\\Interface\\$iid")"
expect "per user: nothing for the machine" none "$(any_key 'HKLM\Software\Classes')"
wine regsvr32 /s /u lorvane.dll
expect "per user unregistered: no key left" none "$(any_key 'HKCU\Software\Classes')"

wine regsvr32 /s lorvane.dll
expect "registered again for the machine" "$dll_path" "$(value "HKCR\\CLSID\\$clsid\\InprocServer32")"

# Only DLLs that Windows ships: no runtime of the compiler, no PCRE2 of its own.
windows_dlls='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|ole32|OLEAUT32|msvcrt|COMCTL32|UxTheme)\.dll$'
for dll in "$windows_build/lorvane.dll" "$windows_build/x86/bin/lorvane.dll"; do
  [ -f "$dll" ] || { expect "$(basename "$(dirname "$dll")") lorvane.dll is built" yes no; continue; }
  imports=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p')
  expect "imports of $dll are Windows' own" "" "$(grep -viE "$windows_dlls" <<<"$imports" | tr '\n' ' ')"
done
expect "the 32-bit lorvane.dll is a 32-bit DLL" 1 \
  "$(x86_64-w64-mingw32-objdump -f "$windows_build/x86/bin/lorvane.dll" 2>/dev/null | grep -c 'file format pei-i386')"
finish
