#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop finds the program from its
# launcher: the launcher's Exec names an installed program and its Icon an installed icon of
# every size, each a PNG of that size.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
desktop=$(ls "$prefix"/share/applications/*.desktop 2>/dev/null | head -n1)
[ -n "$desktop" ] || fail "no launcher under share/applications"
key() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
[ "$(sed -n 1p "$desktop")" = "[Desktop Entry]" ] || fail "launcher does not begin with [Desktop Entry]"
[ "$(key Type)" = Application ] || fail "launcher Type is not Application"
[ "$(key Name)" = Vantrel ] || fail "launcher Name is not Vantrel"
exec_name=$(key Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
icon=$(key Icon)
[ "$(basename "$desktop" .desktop)" = "$icon" ] || fail "launcher and icon are not named alike"

# The size of a PNG from its header: width and height, big-endian, at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }
for size in 32x32 128x128 256x256 512x512; do
  png="$prefix/share/icons/hicolor/$size/apps/$icon.png"
  [ -f "$png" ] || fail "no $size icon"
  [ "$(png_size "$png")" = "$size" ] || fail "the $size icon is $(png_size "$png")"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
echo "check-install: launcher, program and icons in place"
