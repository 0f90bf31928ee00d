#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a user would: the
# layout, the jars' manifests and parameter names, the README's first program
# compiled against the installed jars and run under both launchers, the example
# in the installed velkor-host, and all of it again after the tree is moved;
# and the README's own javac and run lines against the build tree. Each
# program's output is read from the file named by -Dvelkor.report.
set -euo pipefail
build=$1 source=$2 version=$3 jdk_bin=$4 java=$5 cmake=$6
javac=$jdk_bin/javac javap=$jdk_bin/javap jar=$jdk_bin/jar
work=$(mktemp -d "${TMPDIR:-/tmp}/velkor-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAILED: $*"; exit 1; }

# An install from a build that lacks a file stops before it copies anything,
# and says what to build: the same install script, one file in it renamed.
sed 's|/java/velkor-sources\.jar"|/java/velkor-sources-never-built.jar"|' "$build/cmake_install.cmake" > "$work/lacking.cmake"
grep -q 'velkor-sources-never-built.jar' "$work/lacking.cmake" || fail "the install script names no velkor-sources.jar"
if "$cmake" -DCMAKE_INSTALL_PREFIX="$work/half" -P "$work/lacking.cmake" > "$work/lacking.log" 2>&1; then
  fail "an install without velkor-sources.jar succeeded"
fi
grep -q 'velkor-sources-never-built.jar' "$work/lacking.log" && grep -q 'installable' "$work/lacking.log" \
  || { cat "$work/lacking.log"; fail "a failed install does not say what to build"; }
[ ! -e "$work/half" ] || fail "a failed install left $(cd "$work/half" && find . -type f | head -3)"

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
for f in bin/velkor-host lib/libvelkorjava_cadcaeprep.so lib/libvelkorhost.so lib/libvelkorjavacoreutils.so \
         lib/liborv.so lib/libhalm.so share/java/velkor.jar share/java/velkor-sources.jar \
         share/java/velkor-javadoc.jar share/java/velkor-host.jar share/java/velkor-host-sources.jar \
         share/java/velkor-host-javadoc.jar share/java/velkor-example.jar \
         share/doc/velkor-cadcaeprep/README.md share/doc/velkor-cadcaeprep/api/index.html \
         share/doc/velkor-cadcaeprep/api/velkor/host/Host.html; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# One API documentation: the host's entry point links to the types of velkor.jar.
grep -q 'href="../cadcaeprep/IdealizedBeamManager.html"' "$prefix/share/doc/velkor-cadcaeprep/api/velkor/host/Host.html" \
  || fail "the API documentation's Host.html does not link to IdealizedBeamManager"
for name in velkor velkor-host; do
  mkdir -p "$work/manifest-$name"
  (cd "$work/manifest-$name" && "$jar" --extract --file "$prefix/share/java/$name.jar" META-INF/MANIFEST.MF)
  manifest=$(tr -d '\r' < "$work/manifest-$name/META-INF/MANIFEST.MF")
  grep -qx "Implementation-Version: $version" <<<"$manifest" || fail "$name.jar manifest: $manifest"
  grep -q '^Implementation-Title: ' <<<"$manifest" || fail "$name.jar manifest has no title: $manifest"
done
# Parameter names reach an IDE: the Chan/T order is told by name, not by position.
"$javap" -v -cp "$prefix/share/java/velkor.jar" velkor.cadcaeprep.IdealizedBeamManager > "$work/javap.txt"
grep -q 'MethodParameters' "$work/javap.txt" || fail "velkor.jar has no parameter names"
"$jar" --list --file "$prefix/share/java/velkor-sources.jar" | grep -q 'velkor/cadcaeprep/BeamSectionChan.java' \
  || fail "the sources jar lacks BeamSectionChan.java"

# The README's first program, as it is written there.
mkdir -p "$work/src" "$work/classes"
awk '/^```java$/ {inside=1; next} /^```$/ && inside {exit} inside' "$source/README.md" > "$work/src/FirstBeam.java"
[ -s "$work/src/FirstBeam.java" ] || fail "README.md has no java block"
"$javac" -cp "$prefix/share/java/velkor.jar:$prefix/share/java/velkor-host.jar" -d "$work/classes" \
  "$work/src/FirstBeam.java" "$source/tests/install/ReportToFile.java"

expect() {  # expect <report> <text> <what>
  grep -qF -- "$2" "$1" || { echo "report:"; cat "$1" 2>/dev/null; fail "$3: no line with '$2'"; }
}
run_all() {  # run_all <prefix>
  local p=$1
  "$p/bin/velkor-host" --version | grep -qx "velkor-host $version" || fail "velkor-host --version"
  rm -f "$work/"*.report
  "$p/bin/velkor-host" -J-Dvelkor.report="$work/embedded.report" -cp "$work/classes" ReportToFile FirstBeam \
    || fail "FirstBeam in velkor-host exited with $?"
  expect "$work/embedded.report" "Beam 1: I section IPE 300, S355" "FirstBeam in velkor-host"
  "$java" --enable-native-access=ALL-UNNAMED -Dvelkor.report="$work/java.report" -Djava.library.path="$p/lib" \
    -cp "$p/share/java/velkor.jar:$p/share/java/velkor-host.jar:$work/classes" ReportToFile FirstBeam \
    || fail "FirstBeam under java exited with $?"
  expect "$work/java.report" "Beam 1: I section IPE 300, S355" "FirstBeam under java"
  "$p/bin/velkor-host" -J-Dvelkor.report="$work/example.report" \
    -cp "$p/share/java/velkor-example.jar:$work/classes" ReportToFile velkor.examples.SteelFrame \
    || fail "the example in velkor-host exited with $?"
  expect "$work/example.report" "sections before: 11, after: 11" "the example in velkor-host"
}
# The README's own javac and run lines, as written, from a folder whose
# build/dev is this build tree. Judged by their exit status: what the program
# prints is checked through the reports below.
mkdir -p "$work/readme/build"
ln -s "$build" "$work/readme/build/dev"
cp "$work/src/FirstBeam.java" "$work/readme/"
lines=$(awk '/^## / {first = ($0 == "## A first program")} /^```/ {inside = !inside; next}
             first && inside && /^(javac|java|build\/dev\/bin\/velkor-host) /' "$source/README.md")
[ "$(grep -c . <<<"$lines")" -ge 3 ] || fail "README.md lacks the javac and run lines: $lines"
while IFS= read -r line; do
  (cd "$work/readme" && PATH="$jdk_bin:$PATH" bash -c "$line" > "$work/readme/console.log" 2>&1) \
    || { cat "$work/readme/console.log"; fail "README line failed: $line"; }
done <<<"$lines"

run_all "$prefix"
# Nothing points back into the build or the first prefix.
mv "$prefix" "$work/moved"
run_all "$work/moved"
echo "installed, compiled and ran from $prefix and again after moving it"
