#!/usr/bin/env bash
# Follows the README's first program as a user would, its lines as written
# there: the install into ~/velkor (HOME a temporary folder, the repository's
# build/dev this build tree), the program in a folder of its own, the javac and
# run lines and jshell, each to exit 0 with no warning on the console, on the
# second JDK too. Then the installed tree: the layout, the jars' manifests and
# parameter names, the program under both launchers and the example in the
# installed velkor-host, and all of it again after the tree is moved. Each
# program's output is read from a file: the one named by -Dvelkor.report, or
# the one jshell is told to print to.
set -euo pipefail
build=$1 source=$2 version=$3 jdk_bin=$4 java=$5 cmake=$6 second_jdk=${7:-}
javac=$jdk_bin/javac javap=$jdk_bin/javap jar=$jdk_bin/jar
work=$(mktemp -d "${TMPDIR:-/tmp}/velkor-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/home/velkor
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

# The README's lines: its first block (but make run, whose build this is),
# the program saved in the folder that block makes, then its run block.
export HOME=$work/home
mkdir -p "$HOME" "$work/repo/build"
ln -s "$build" "$work/repo/build/dev"
blocks() {  # blocks <n>: the shell lines of the n-th plain block of "## A first program"
  awk -v want="$1" '/^## / {first = ($0 == "## A first program")}
       first && /^```$/ && !inside {inside = 1; n++; next} first && /^```/ && !inside {skip = 1; inside = 1; next}
       /^```$/ && inside {inside = 0; skip = 0; next} first && inside && !skip && n == want' "$source/README.md"
}
awk '/^```java$/ {inside=1; next} /^```$/ && inside {exit} inside' "$source/README.md" > "$work/FirstBeam.java"
[ -s "$work/FirstBeam.java" ] || fail "README.md has no java block"
setup=$(blocks 1 | grep -v '^make ')
run=$(blocks 2)
grep -q 'cmake --install build/dev --prefix' <<<"$setup" && grep -q '^mkdir ' <<<"$setup" \
  || fail "README.md's first block lacks the install or the program's folder: $setup"
for launcher in javac velkor-host 'java .*-cp ' 'java .* -p ' jshell; do
  grep -qE "(^|/)$launcher" <<<"$run" || fail "README.md's run lines lack $launcher: $run"
done
# jshell reads the rest of the script's input: the README's two steps, the
# program's output sent to a file.
cat > "$work/jshell.in" <<'JSHELL'
/open FirstBeam.java
var report = new java.io.PrintStream("jshell.report")
System.setOut(report)
FirstBeam.main(null)
report.close()
/exit
JSHELL
readme() {  # readme <jdk bin> <console> <lines>: the lines in one shell, each to exit 0; JAVA_HOME chooses velkor-host's JVM
  local script=$work/readme.sh
  { echo "set -e"; echo "cd '$work/repo'"; printf '%s\n' "$3"; } > "$script"
  sed -i "/^mkdir /a cp '$work/FirstBeam.java' ." "$script"
  JAVA_HOME=$(dirname "$1") PATH="$1:$(dirname "$cmake"):$PATH" bash "$script" < "$work/jshell.in" > "$2" 2>&1 \
    || { cat "$2"; fail "the README's lines (JDK $1) exited with $?: $(tail -1 "$2")"; }
  if grep -q 'WARNING' "$2"; then cat "$2"; fail "the README's lines warn on JDK $1"; fi
  grep -qF "Beam 1: I section IPE 300, S355" "$HOME/first-beam/jshell.report" \
    || fail "FirstBeam in jshell (JDK $1): $(cat "$HOME/first-beam/jshell.report" 2>/dev/null)"
  rm -f "$HOME/first-beam/jshell.report"
}
readme "$jdk_bin" "$work/readme.log" "$setup"$'\n'"$run"
if [ -n "$second_jdk" ]; then
  readme "$second_jdk/bin" "$work/readme-second.log" "cd ~/first-beam"$'\n'"$run"
fi
[ "$prefix" = "$HOME/velkor" ] || fail "the README installs elsewhere than the test looks"
for f in bin/velkor-host lib/libvelkorjava_cadcaeprep.so lib/libvelkorhost.so lib/libvelkorjavacoreutils.so \
         lib/liborv.so lib/libhalm.so share/java/velkor.jar share/java/velkor-sources.jar \
         share/java/velkor-javadoc.jar share/java/velkor-host.jar share/java/velkor-host-sources.jar \
         share/java/velkor-host-javadoc.jar share/java/velkor-example.jar share/java/velkor.pom share/java/velkor-host.pom \
         share/doc/velkor-cadcaeprep/README.md share/doc/velkor-cadcaeprep/docs/MAINTAINERS.md \
         share/doc/velkor-cadcaeprep/api/index.html \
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

# The README's program again, with the runner that reports to a file.
mkdir -p "$work/classes"
"$javac" -cp "$prefix/share/java/velkor.jar:$prefix/share/java/velkor-host.jar" -d "$work/classes" \
  "$work/FirstBeam.java" "$source/tests/install/ReportToFile.java"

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
run_all "$prefix"
# Nothing points back into the build or the first prefix.
mv "$prefix" "$work/moved"
run_all "$work/moved"
echo "installed, compiled and ran from $prefix and again after moving it"
