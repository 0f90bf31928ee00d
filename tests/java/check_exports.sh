#!/usr/bin/env bash
# The functions that javac -h declares for the _impl classes are exactly the
# library's dynamic exports. Their parameter lists need no check here: every
# class file is compiled against its javac -h header.
set -euo pipefail
javac=$1 sources=$2 library=$3 work=$4
rm -rf "$work" && mkdir -p "$work/classes" "$work/headers"
"$javac" -h "$work/headers" -d "$work/classes" -sourcepath "$sources" "$sources"/velkor/cadcaeprep/*_impl.java
grep -ho 'JNICALL Java_[A-Za-z0-9_]*' "$work"/headers/velkor_cadcaeprep_*_impl.h | sed 's/JNICALL //' | sort > "$work/declared"
nm -D --defined-only "$library" | awk '{print $3}' | sort > "$work/exported"
if ! diff -u "$work/declared" "$work/exported"; then
  echo "javac -h and the library's exports differ (- declared only, + exported only)"
  exit 1
fi
count=$(wc -l < "$work/declared")
[ "$count" -eq 76 ] || { echo "expected 76 native methods, javac -h declares $count"; exit 1; }
echo "javac -h declares the $count functions the library exports"
