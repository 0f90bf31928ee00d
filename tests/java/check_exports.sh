#!/usr/bin/env bash
# The functions that javac -h declares for the _impl classes are exactly the
# library's dynamic exports, and the descriptors the library relies on hold.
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
# javac -h writes nested classes with '/' in its comments; javap gives the real descriptors.
javap="$(dirname "$javac")/javap"
"$javap" -s -p -cp "$work/classes" $(cd "$work/classes" && ls velkor/cadcaeprep/*_impl.class | sed 's/\.class$//') \
  | grep -A1 ' native ' > "$work/descriptors"
while read -r method signature; do
  grep -A1 -F " $method(" "$work/descriptors" | grep -qF "descriptor: $signature" \
    || { echo "no native $method with descriptor $signature"; exit 1; }
done <<'LIST'
setOffsetStart (Lvelkor/Point2d;)V
setOrientationByVector (Lvelkor/Vector3d;Lvelkor/cadcaeprep/OrientationByVector$OrientAxis;ZZ)V
getOrientationByVector ()Lvelkor/cadcaeprep/IdealizedBeam$OrientationByVectorData;
name ()Ljava/lang/String;
type ()Lvelkor/cadcaeprep/IBeamSection$Sectiontype;
_find_next (Ljava/lang/Object;)Ljava/lang/Object;
edit (DDDDDD)V
tss ()D
LIST
echo "javac -h declares the $count functions the library exports"
