#!/usr/bin/env bash
# What each make command asks a user who is not root to install, on a machine
# that has none of the packages: the programs' set alone for run and
# install, with Debian's packaging tools for deb, all for test, bench and
# fuzz; and the package's build dependencies name the programs' set.
#   tests/package_sets.sh SOURCE_DIR
set -uo pipefail
src=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$fake/id"
chmod +x "$fake/dpkg-query" "$fake/id"
unset MAKEFLAGS MAKELEVEL MFLAGS

asked() {
  local out
  out=$(PATH=$fake:$PATH make -s -C "$src" "$1" 2>&1) && { echo "make $1 went on without its packages" >&2; return 1; }
  sed -n 's/^  sudo apt-get install -y //p' <<<"$out" | tr ' ' '\n' | sort
}

bad=0
full=$(asked test)
for target in test bench fuzz; do
  [[ $(asked $target) == "$full" ]] || { echo "make $target asks for other packages than make test"; bad=1; }
done
for target in run install deb; do
  list=$(asked $target)
  for p in libsdl2-dev libpng-dev cmake; do
    grep -qx "$p" <<<"$list" || { echo "make $target does not ask for $p"; bad=1; }
  done
  extra=$(comm -23 <(echo "$list") <(echo "$full"))
  [[ -z $extra ]] || { echo "make $target asks for what make test does not: $extra"; bad=1; }
  for p in libgtest-dev libbenchmark-dev xvfb clang mandoc; do
    grep -qx "$p" <<<"$list" && { echo "make $target asks for the test package $p"; bad=1; }
  done
done
grep -qx debhelper <<<"$(asked deb)" || { echo "make deb does not ask for debhelper"; bad=1; }
grep -qx debhelper <<<"$full" || { echo "make test, which builds the package, does not ask for debhelper"; bad=1; }
# Compiler and make come with every Debian build machine (build-essential).
depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" | sed 's/^Build-Depends://' | tr ',' '\n' |
  sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^[A-Z]' | sort)
for p in $(asked run); do
  [[ $p == g++ || $p == make ]] && continue
  grep -qx "$p" <<<"$depends" || { echo "debian/control's Build-Depends lacks $p"; bad=1; }
done
exit $bad
