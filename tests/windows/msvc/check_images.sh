#!/bin/sh
# check_images.sh BIN_DIR: the MSVC-ABI images as the toolchain's own tools
# read them. The library exports exactly the 76 natives (lld adds an unnamed
# entry of ordinal 0, not an export), imports the three host DLLs and the
# runtime DLLs of an MSVC /MD build only, every host function by its MSVC
# name, and has no TLS directory; the host DLLs export their C++ API with
# MSVC names.
set -e
bin=$1
dll=$bin/velkorjava_cadcaeprep.dll
fail() { echo "$*"; exit 1; }

exports=$(llvm-readobj-14 --coff-exports "$dll" | sed -n 's/^ *Name: //p' | grep -v '^$' || true)
named=$(printf '%s\n' "$exports" | grep -c . || true)
natives=$(printf '%s\n' "$exports" | grep -c '^Java_velkor_cadcaeprep_' || true)
[ "$named" = 76 ] && [ "$natives" = 76 ] || fail "exports: $named named, $natives natives, 76 expected"

imports=$(llvm-objdump-14 -p "$dll" | sed -n 's/^ *DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[ "$imports" = "halm.dll kernel32.dll msvcp140.dll orv.dll ucrtbase.dll vcruntime140.dll velkorjavacoreutils.dll " ] ||
  fail "imports: $imports"

# "DLL symbol" per imported function.
symbols=$(llvm-readobj-14 --coff-imports "$dll" | awk '$1 == "Name:" { d = $2 } $1 == "Symbol:" { print d, $2 }')
host=$(printf '%s\n' "$symbols" | grep -E '^(velkorjavacoreutils|orv|halm)\.dll ')
[ "$(printf '%s\n' "$host" | grep -c .)" -ge 20 ] || fail "host imports: $host"
# Every host function but the filter, which is extern "C", by its MSVC name.
itanium=$(printf '%s\n' "$host" | grep -v -E ' (\?|ORV_wnt_jni_exception$)' || true)
[ -z "$itanium" ] || fail "host imports without MSVC names: $itanium"
for name in '?StartCall@ORVJni@Velkor@@SAXXZ' '?GetJournalledInterface@ClassInitializer@ORV@@SAPEAXPEBD@Z' \
            '??0LibraryRegistrant@L10N@System@@QEAA@PEBD@Z' ORV_wnt_jni_exception; do
  printf '%s\n' "$host" | grep -qF " $name" || fail "no import of $name"
done
msvcp=$(printf '%s\n' "$symbols" | sed -n 's/^msvcp140\.dll //p' | tr '\n' ' ')
[ "$msvcp" = "?uncaught_exceptions@std@@YAHXZ " ] || fail "from msvcp140: $msvcp"

llvm-readobj-14 --file-headers "$dll" | grep -q 'TLSTableSize: 0x0$' || fail "the library has a TLS directory"

for pair in 'velkorjavacoreutils.dll ?HandleUnknownNativeException@ORVJni@Velkor@@SAXPEAUJNIEnv_@@@Z' \
            'orv.dll ?CheckUniqueID@ClassInitializer@ORV@@SAHIIPEBD@Z' \
            'halm.dll ??0LibraryRegistrant@L10N@System@@QEAA@PEBD@Z'; do
  set -- $pair
  llvm-readobj-14 --coff-exports "$bin/$1" | grep -qxF "  Name: $2" || fail "$1 does not export $2"
done
echo "76 exports; imports: $imports; $(printf '%s\n' "$host" | grep -c .) host functions by MSVC name; no TLS directory"
