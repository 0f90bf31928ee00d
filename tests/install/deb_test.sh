#!/usr/bin/env bash
# The .deb as Debian's rules want it: Depends lists the libraries its binaries
# link (from dpkg-shlibdeps) beside the JRE, the copyright file lies in
# /usr/share/doc/<package>, velkor-host is on PATH, and the shipped binaries
# are stripped, their symbols in the -dbgsym package. The unpacked tree still
# runs the example.
set -euo pipefail
build=$1 cpack=$2 package=$3 prefix=$4
work=$build/tests/install/deb-work
fail() { echo "FAILED: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
(cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/packages") > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/packages/"$package"_*.deb)
dbgsym=$(ls "$work"/packages/"$package"-dbgsym_*.ddeb) || fail "no -dbgsym package beside $deb"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for name in openjdk-17-jre-headless libc6 libstdc++6; do
  grep -qxF "$name" <<<"$names" || fail "Depends lacks $name: $depends"
done

dpkg-deb -x "$deb" "$work/root"
copyright=$work/root/usr/share/doc/$package/copyright
[ -f "$copyright" ] || fail "no usr/share/doc/$package/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
  && grep -q '^License: ' "$copyright" || fail "the copyright file is not in Debian's format: $(cat "$copyright")"

link=$work/root/usr/bin/velkor-host
[ -L "$link" ] && [ "$(readlink "$link")" = "$prefix/bin/velkor-host" ] || fail "usr/bin/velkor-host is no link to $prefix/bin/velkor-host"
[ -x "$work/root$prefix/bin/velkor-host" ] || fail "$prefix/bin/velkor-host is not in the package"

binaries=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  binaries=$((binaries + 1))
  if readelf -S "$file" | grep -qE '\.debug_|\.symtab'; then fail "${file#"$work/root"} is not stripped"; fi
done < <(find "$work/root" -type f -print0)
[ "$binaries" -eq 6 ] || fail "$binaries binaries in the package, not 6"
symbols=$(dpkg-deb -c "$dbgsym" | grep -c '/usr/lib/debug/.build-id/.*\.debug$' || true)
[ "$symbols" -eq 6 ] || fail "$symbols symbol files in the -dbgsym package, not 6"

"$work/root$prefix/bin/velkor-host" -cp "$work/root$prefix/share/java/velkor-example.jar" velkor.examples.SteelFrame \
  > "$work/example.log" 2>&1 || { cat "$work/example.log"; fail "the example in the unpacked package exited with $?"; }
echo "the .deb: Depends $depends; copyright, velkor-host on PATH, $binaries binaries stripped"
