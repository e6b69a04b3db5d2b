#!/usr/bin/env bash
# The .deb of a build, installed into an empty folder: its files where they belong, every
# shared library the game loads owned by a package it declares, apt able to meet those
# declarations on this Debian, and a second of the installed game, which finds its
# content by itself.
#   tests/package/install-test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
work="$2"
fail() { echo "package test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/out/riddlestage_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/riddlestage usr/share/riddlestage/content/Project.json usr/share/applications/riddlestage.desktop \
         usr/share/icons/hicolor/scalable/apps/riddlestage.svg; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$root/usr/share/applications/riddlestage.desktop"; fi

# Each library the installed game links (its own NEEDED entries; theirs are their
# packages' business) comes from a package the .deb depends on.
declared=" $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/:.*//; s/ //g' | tr '\n' ' ') "
while read -r lib; do
  owner="$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null | head -1 | cut -d: -f1)" || true
  [ -z "$owner" ] && owner="$(dpkg -S "$lib" 2>/dev/null | head -1 | cut -d: -f1)" || true
  [ -n "$owner" ] || fail "$lib belongs to no package"
  case "$declared" in *" $owner "*) ;; *) fail "the game loads $lib of $owner, which the package does not depend on" ;; esac
done < <(needed="$(readelf -d "$root/usr/bin/riddlestage" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
         ldd "$root/usr/bin/riddlestage" | awk -v needed=" $(echo $needed) " '/=> \// && index(needed, " " $1 " ") {print $3}'
         # Loaded by name when sound starts, so not among the NEEDED entries.
         ldconfig -p | awk '$1 == "libSDL2_mixer-2.0.so.0" && /x86-64/ {print $NF; exit}')

# apt can meet every declaration (simulated: nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install it"; }

# The installed game, from its own folder, no --content, its data in the work folder.
HOME="$work/home" XDG_DATA_HOME="" "$root/usr/bin/riddlestage" --headless --seconds 1 > "$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed game did not run"; }
[ -f "$work/home/.local/share/riddlestage/settings.db" ] || fail "the installed game kept no settings"
echo "package test: $(basename "$deb") installs and plays"
