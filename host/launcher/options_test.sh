#!/usr/bin/env bash
# velkor-host's own options: each case is the arguments, the exit status and a
# line its output must hold (stdout for 0, stderr otherwise). Output is read only
# where the launcher answers before any JVM starts; a program run is judged by
# its exit status alone (HotSpot writes to the console whenever it likes): Prop
# exits 0 only when the properties and assertions it is asked about hold.
set -uo pipefail
launcher=$1 version=$2 program_jar=$3 javac=$4 source=$5 work=$6
rm -rf "$work" && mkdir -p "$work/prop" "$work/empty" || exit 1
"$javac" --release 17 -d "$work/prop" "$source/Prop.java" || exit 1
failed=0
check() {  # [LAUNCHER=<another copy>] check <folder> <status> <expected line> <arguments>...
  local dir=$1 status=$2 expect=$3; shift 3
  local out err got
  out=$(cd "$dir" && "${LAUNCHER:-$launcher}" "$@" 2>"$work/stderr"); got=$?
  err=$(cat "$work/stderr")
  local text=$out; [ "$status" -eq 0 ] || text=$err
  if [ "$got" -ne "$status" ] || { [ -n "$expect" ] && ! grep -qF -- "$expect" <<<"$text"; }; then
    echo "FAILED: (in $dir) velkor-host $* -> status $got (want $status), output lacks '$expect'"
    echo "stdout: $out"; echo "stderr: $err"
    failed=1
  fi
}
here=$work/empty
check "$here" 0 "velkor-host $version" --version
check "$here" 0 "--class-path <path>" --help
check "$here" 0 "usage: velkor-host" -h
check "$here" 2 "unknown option --classpath" --classpath x Main
check "$here" 2 "unknown option -x" -J-Xss4m -x Main
check "$here" 2 "unknown option -D" -D Main
check "$here" 2 "option -cp needs a value" -cp
check "$here" 2 "no main class given" --class-path "$program_jar"
check "$here" 1 "velkor-host: no jar at /nonexistent/velkor.jar (given with --jar)" --jar /nonexistent/velkor.jar Main
# Each spelling of the class path finds the program; without one it is looked
# for in the current folder, as java does, and CLASSPATH stands in for it.
for option in -cp -classpath --class-path; do
  check "$here" 0 "" "$option" "$program_jar" velkor.examples.SteelFrame
done
check "$here" 0 "" "--class-path=$program_jar" velkor.examples.SteelFrame
check "$here" 1 "" velkor.examples.SteelFrame
check "$work/prop" 0 "" Prop
check "$here" 0 "" -cp "$work/prop" Prop
(export CLASSPATH=$work/prop; check "$here" 0 "" Prop)
check "$work/prop" 0 "" -cp "$(dirname "$program_jar")/*" velkor.examples.SteelFrame
# JVM options as java takes them, before or after the class path, and by -J.
check "$work/prop" 0 "" -Dx=1 -cp . Prop x=1
check "$work/prop" 0 "" -cp . -Dx=1 -J-Dy=2 Prop x=1 y=2
check "$work/prop" 3 "" -cp . Prop x=1
check "$work/prop" 0 "" -ea Prop assertions
check "$work/prop" 0 "" -enableassertions:... -Xss4m -XX:+UseSerialGC Prop assertions
check "$work/prop" 3 "" -ea -da Prop assertions
check "$work/prop" 3 "" Prop assertions
# A tree that lacks a file says which, and what to do, before a JVM starts.
mkdir -p "$work/installed/bin" "$work/installed/share/java" "$work/built/bin" "$work/built/java"
cp "$launcher" "$work/installed/bin/" && cp "$launcher" "$work/built/bin/"
touch "$work/installed/share/java/velkor.jar" "$work/built/CMakeCache.txt"
installed=("velkor-host: the installed tree $work/installed is incomplete, it lacks" "  share/java/velkor-host.jar"
           "  lib/libvelkorhost.so" "Install it again (cmake --install <build folder> --prefix $work/installed)")
for line in "${installed[@]}"; do
  LAUNCHER="$work/installed/bin/velkor-host" check "$here" 1 "$line" Prop
done
built=("velkor-host: the build tree $work/built lacks" "  java/velkor.jar"
       "Build it: cmake --build $work/built --target installable")
for line in "${built[@]}"; do
  LAUNCHER="$work/built/bin/velkor-host" check "$here" 1 "$line" Prop
done
exit $failed
