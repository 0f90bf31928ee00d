#!/bin/sh
# host-exports.sh OUT.def OBJECT...: a module-definition file exporting the
# host layer's own external symbols (namespace velkor::host, the halm_ test
# queries), nothing of the statically linked runtime.
out=$1
shift
{
  echo EXPORTS
  llvm-nm --extern-only --defined-only --format=just-symbols "$@" |
    grep -E '^(_Z[A-Z]*N[KVr]*6velkor4host|_ZT[VIS]N6velkor4host|halm_registered_)' | sort -u
} > "$out.tmp" && mv "$out.tmp" "$out"
