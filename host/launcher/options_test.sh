#!/usr/bin/env bash
# velkor-host's own options: each case is the arguments, the exit status and a
# line its output must hold (stdout for 0, stderr otherwise). Output is read only
# where the launcher answers before any JVM starts; a program run is judged by
# its exit status alone (HotSpot writes to the console whenever it likes).
set -uo pipefail
launcher=$1 version=$2 program_jar=$3
failed=0
check() {
  local status=$1 expect=$2; shift 2
  local out err got
  out=$("$launcher" "$@" 2>/tmp/velkor-launcher-err.$$); got=$?
  err=$(cat /tmp/velkor-launcher-err.$$)
  local text=$out; [ "$status" -eq 0 ] || text=$err
  if [ "$got" -ne "$status" ] || { [ -n "$expect" ] && ! grep -qF -- "$expect" <<<"$text"; }; then
    echo "FAILED: velkor-host $* -> status $got (want $status), output lacks '$expect'"
    echo "stdout: $out"; echo "stderr: $err"
    failed=1
  fi
}
check 0 "velkor-host $version" --version
check 0 "--class-path <path>" --help
check 0 "usage: velkor-host" -h
check 2 "unknown option --classpath" --classpath x Main
check 2 "unknown option -x" -J-Xss4m -x Main
check 2 "option -cp needs a value" -cp
check 2 "no main class given" --class-path "$program_jar"
check 1 "velkor-host: no jar at /nonexistent/velkor.jar (name it with --jar)" --jar /nonexistent/velkor.jar Main
# Each spelling of the class path finds the program; without one it is not found.
for option in -cp -classpath --class-path; do
  check 0 "" "$option" "$program_jar" velkor.examples.SteelFrame
done
check 0 "" "--class-path=$program_jar" velkor.examples.SteelFrame
check 1 "" velkor.examples.SteelFrame
rm -f /tmp/velkor-launcher-err.$$
exit $failed
