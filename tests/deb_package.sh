#!/usr/bin/env bash
# The Debian package as a user meets it: lintian finds no error; installed
# into a scratch root, its programs run from its /usr/bin and all say the one
# version; removed, it leaves nothing behind. The machine's own package
# database is never touched.
#   tests/deb_package.sh SOURCE_DIR BUILT_VEXOLEVEL
set -uo pipefail
src=$1 built_vexolevel=$2
version=$(sed -n 1p "$src/VERSION")
debs=("$src"/build-deb/vexoedit_"$version"_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || { echo "no $deb: make deb builds it"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/settings
bad=0
fail() { echo "$*"; bad=1; }

lintian --fail-on error "$deb" 2>/dev/null || fail "lintian finds errors in $deb"

root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# The scratch root holds no libraries: what they are is dpkg-shlibdeps' part.
# Also for a developer who is not root: the scratch root is theirs.
dpkg=(dpkg --root="$root" --log=/dev/null --force-depends --force-not-root)
"${dpkg[@]}" -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i fails"; }

[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
for program in vexoedit vexoedit-headless vexolevel; do
  [[ $("$root/usr/bin/$program" --version) == "$program $version" ]] || fail "$program --version does not say $version"
  zcat "$root/usr/share/man/man1/$program.1.gz" | head -1 | grep -q "\"vexoedit $version\"" ||
    fail "the man page of $program does not say $version"
done
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.vexoedit.vexoedit.metainfo.xml" ||
  fail "the metainfo's release is not $version"
for f in applications/org.vexoedit.vexoedit.desktop icons/hicolor/48x48/apps/org.vexoedit.vexoedit.png \
  icons/hicolor/scalable/apps/org.vexoedit.vexoedit.svg; do
  [[ -f $root/usr/share/$f ]] || fail "no /usr/share/$f in the package"
done
outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./$' | grep -v '^\./usr/')
[[ -z $outside ]] || fail "the package installs outside /usr: $outside"

"$root/usr/bin/vexolevel" render "$src/demo/levels/level999.dat" "$work/installed.png" &&
  "$built_vexolevel" render "$src/demo/levels/level999.dat" "$work/built.png" &&
  cmp -s "$work/installed.png" "$work/built.png" || fail "the installed vexolevel renders the demo otherwise"
mkdir -p "$work/game/levels"
printf '"%s/game/levels/"\r\n' "$work" >"$work/game/config.dat"
(cd "$work/game" && printf '"c" "s" "12" Enter' | "$root/usr/bin/vexoedit-headless" -) &&
  [[ -s $work/game/levels/level12.dat ]] || fail "the installed vexoedit-headless does not save a level"

"${dpkg[@]}" -r vexoedit >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg -r fails"; }
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg*")
[[ -z $left ]] || fail "dpkg -r leaves behind: $left"
[[ -z $(dpkg-query --admindir="$root/var/lib/dpkg" -W vexoedit 2>/dev/null) ]] || fail "dpkg still knows vexoedit"
exit $bad
