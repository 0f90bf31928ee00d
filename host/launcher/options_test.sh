#!/usr/bin/env bash
# velkor-host's own options: each case is the arguments, the exit status and a
# line its output must hold (stdout for 0, stderr otherwise).
set -uo pipefail
launcher=$1 version=$2 program_jar=$3
failed=0
check() {
  local status=$1 expect=$2; shift 2
  local out err got
  out=$("$launcher" "$@" 2>/tmp/velkor-launcher-err.$$); got=$?
  err=$(cat /tmp/velkor-launcher-err.$$)
  local text=$out; [ "$status" -eq 0 ] || text=$err
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$expect" <<<"$text"; then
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
for option in -cp -classpath --class-path; do
  check 0 "Idealized beams" "$option" "$program_jar" velkor.examples.SteelFrame
done
check 0 "Idealized beams" "--class-path=$program_jar" velkor.examples.SteelFrame
rm -f /tmp/velkor-launcher-err.$$
exit $failed
