#!/bin/sh
# msvc-import-lib.sh DLL OUT.lib [NAME...]: an import library for a PE DLL
# made from its own export table (Wine's runtime DLLs come without MSVC import
# libraries), or only for the names given.
set -e
dll=$1
lib=$2
shift 2
name=$(basename "$dll")
{
  echo "LIBRARY $name"
  echo EXPORTS
  llvm-readobj-14 --coff-exports "$dll" | awk '$1 == "Name:" && NF == 2 { print "  " $2 }' |
    if [ $# -gt 0 ]; then grep -xF "$(printf '  %s\n' "$@")"; else cat; fi
} > "$lib.def"
llvm-dlltool-14 -m i386:x86-64 -D "$name" -d "$lib.def" -l "$lib"
