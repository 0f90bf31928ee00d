#!/usr/bin/env bash
# A Maven project that depends on the installed velkor-host POM alone, built
# offline: the jars and POMs of the installed tree are laid by Maven's layout
# into a copy of Debian's Maven repository (kept in the build tree, made once),
# the README's first program compiles against velkor.jar through velkor-host's
# dependency, and the packaged program runs; its output is read from the file
# named by -Dvelkor.report.
set -euo pipefail
build=$1 source=$2 version=$3 cmake=$4 mvn=$5 jdk_bin=$6 group=$7
here=$build/tests/install
repo=$here/maven-repo work=$here/maven-work
fail() { echo "FAILED: $*"; exit 1; }
# Debian's links in the repository are relative: cp -a would break them.
if [ ! -e "$repo/.copied" ]; then
  rm -rf "$repo" "$repo.part"
  cp -rL /usr/share/maven-repo "$repo.part"
  touch "$repo.part/.copied"
  mv "$repo.part" "$repo"
fi
rm -rf "$work" && mkdir -p "$work"
"$cmake" --install "$build" --prefix "$work/prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
for artifact in velkor velkor-host; do
  dir=$repo/$group/$artifact/$version
  rm -rf "$dir" && mkdir -p "$dir"
  cp "$work/prefix/share/java/$artifact.pom" "$dir/$artifact-$version.pom"
  cp "$work/prefix/share/java/$artifact.jar" "$dir/$artifact-$version.jar"
  for classifier in sources javadoc; do
    cp "$work/prefix/share/java/$artifact-$classifier.jar" "$dir/$artifact-$version-$classifier.jar"
  done
done
grep -q "<licenses>" "$work/prefix/share/java/velkor.pom" || fail "velkor.pom states no licence"

project=$work/project
mkdir -p "$project/src/main/java"
awk '/^```java$/ {inside=1; next} /^```$/ && inside {exit} inside' "$source/README.md" > "$project/src/main/java/FirstBeam.java"
[ -s "$project/src/main/java/FirstBeam.java" ] || fail "README.md has no java block"
# The plugins pinned to the versions Debian packages, so that nothing is fetched.
cat > "$project/pom.xml" <<POM
<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>example</groupId>
  <artifactId>first-beam</artifactId>
  <version>1.0</version>
  <properties>
    <maven.compiler.release>17</maven.compiler.release>
    <project.build.sourceEncoding>UTF-8</project.build.sourceEncoding>
  </properties>
  <dependencies>
    <dependency>
      <groupId>$group</groupId>
      <artifactId>velkor-host</artifactId>
      <version>$version</version>
    </dependency>
  </dependencies>
  <build>
    <plugins>
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-compiler-plugin</artifactId><version>3.10.1</version></plugin>
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-resources-plugin</artifactId><version>3.3.0</version></plugin>
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-jar-plugin</artifactId><version>3.3.0</version></plugin>
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-surefire-plugin</artifactId><version>2.22.3</version></plugin>
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-install-plugin</artifactId><version>3.1.0</version></plugin>
    </plugins>
  </build>
</project>
POM
(cd "$project" && JAVA_HOME=$(dirname "$jdk_bin") "$mvn" -o -B -q -Dmaven.repo.local="$repo" package) > "$work/mvn.log" 2>&1 \
  || { cat "$work/mvn.log"; fail "mvn -o package"; }
[ -f "$project/target/first-beam-1.0.jar" ] || fail "mvn built no first-beam-1.0.jar"

mkdir -p "$work/classes"
"$jdk_bin/javac" -d "$work/classes" "$source/tests/install/ReportToFile.java"
jars=$repo/$group/velkor/$version/velkor-$version.jar:$repo/$group/velkor-host/$version/velkor-host-$version.jar
"$jdk_bin/java" --enable-native-access=ALL-UNNAMED -Dvelkor.report="$work/first.report" -Djava.library.path="$work/prefix/lib" \
  -cp "$project/target/first-beam-1.0.jar:$jars:$work/classes" ReportToFile FirstBeam || fail "FirstBeam exited with $?"
grep -qF "Beam 1: I section IPE 300, S355" "$work/first.report" || { cat "$work/first.report"; fail "FirstBeam's report"; }
echo "a Maven project built offline against the installed POMs, and ran"
