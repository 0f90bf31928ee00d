#!/bin/sh
# check_tables.sh DLL HEADERS: the DLL exports exactly as many names as the
# javac -h headers in HEADERS declare natives, every one a native method of
# the package (lld adds an unnamed entry of ordinal 0, not an export), and
# imports the three host DLLs and the system's only.
set -e
dll=$1
count=$(cat "$2"/velkor_cadcaeprep_*.h | grep -c '^JNIEXPORT ')
exports=$(llvm-readobj --coff-exports "$dll" | sed -n 's/^ *Name: //p' | grep -v '^$' || true)
named=$(printf '%s\n' "$exports" | grep -c . || true)
natives=$(printf '%s\n' "$exports" | grep -c '^Java_velkor_cadcaeprep_' || true)
[ "$named" = "$count" ] && [ "$natives" = "$count" ] || { echo "exports: $named named, $natives natives, $count expected"; exit 1; }
imports=$(llvm-objdump -p "$dll" | sed -n 's/^ *DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[ "$imports" = "halm.dll kernel32.dll msvcrt.dll orv.dll velkorjavacoreutils.dll " ] || { echo "imports: $imports"; exit 1; }
echo "$named exports, imports: $imports"
