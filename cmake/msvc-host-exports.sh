#!/bin/sh
# msvc-host-exports.sh OUT.def OBJECT...: a module-definition file exporting
# the host layer's own functions (namespace velkor::host by their MSVC names,
# the halm_ test queries), nothing of the statically linked runtime; the
# deleting destructors are reached through the vftables alone.
out=$1
shift
{
  echo EXPORTS
  llvm-nm-14 --extern-only --defined-only "$@" |
    awk '$2 == "T" && $3 !~ /^\?\?_[GE]/ && ($3 ~ /@host@velkor@@/ || $3 ~ /^halm_registered_/) { print "  " $3 }' | sort -u
} > "$out.tmp" && mv "$out.tmp" "$out"
