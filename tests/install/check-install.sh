#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop finds the program from its
# launcher: the launcher's Exec names an installed program and its Icon an installed icon of
# every size, each a PNG of that size. Then checks that the Debian packages the README's install
# section names for the release found here are what the installed program needs at run time: the shared libraries of the
# program, of the print engine it carries and of the windows module the engine carries resolve
# from those packages and what they bring (GTK's and WebKitGTK's dependencies among them), the
# commands it starts come from them, and each named package is used.
#   check-install.sh BUILD_DIR README ENGINE ENGINE_WINDOWS_MODULE
set -euo pipefail
build=$1
readme=$2
engine=$3
engine_windows=$4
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

# --- run-time packages ---------------------------------------------------------------------------
# The install section gives one 'apt-get install' line for each release, after a "# Debian N" line.
. "$(dirname "$0")/../../scripts/lib/release.sh"
release=$(debian_release) || fail "the run-time packages are known for Debian 12 and 13 only"
named=$(sed -n '/^## Installing/,/^## /p' "$readme" |
  awk -v want="$release" '/^# Debian [0-9]+$/ { release = $3; next } /^apt-get install / && release == want { sub(/^apt-get install /, ""); print; exit }')
[ -n "$named" ] || fail "the README's install section has no 'apt-get install' line for Debian $release"
read -r -a named <<<"$named"
is_named() { local p; for p in "${named[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }
# Under its own name or its Debian 13 one.
for p in libgtk-3-0 libwebkit2gtk-4.1-0; do is_named "$p" || is_named "${p}t64" || fail "the README does not name $p"; done

# Every package that the named ones (GTK and WebKitGTK above all) pull in through Depends and
# Pre-Depends, as installed here: what apt-get installs with them. An alternative or a virtual
# package counts by whatever installed package satisfies it.
brought=$(dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Provides}\t${Depends}, ${Pre-Depends}\n' |
  awk -F'\t' -v roots="${named[*]}" '
    function bare(s) { sub(/\(.*/, "", s); sub(/:[a-z0-9]+/, "", s); gsub(/ /, "", s); return s }
    $2 ~ /^ii/ {
      installed[$1] = 1; deps[$1] = $4
      n = split($3, pv, ","); for (i = 1; i <= n; i++) if (bare(pv[i]) != "") providers[bare(pv[i])] = providers[bare(pv[i])] " " $1
    }
    END {
      tail = split(roots, queue, " ")
      for (head = 1; head <= tail; head++) {
        p = queue[head]; if (p in seen) continue; seen[p] = 1; print p
        ng = split(deps[p], groups, ",")
        for (g = 1; g <= ng; g++) {
          na = split(groups[g], alts, "|")
          for (a = 1; a <= na; a++) {
            d = bare(alts[a]); if (d == "") continue
            if (d in installed) queue[++tail] = d
            np = split(providers[d], ps, " "); for (k = 1; k <= np; k++) queue[++tail] = ps[k]
          }
        }
      }
    }')
is_brought() { grep -qx -- "$1" <<<"$brought"; }

# The libraries as the loader resolves them, each with the package that holds it (dpkg may list
# it under /lib or /usr/lib: the system's folders are merged).
programs=("$prefix/bin/$exec_name" "$engine" "$engine_windows")
libs=$(for exe in "${programs[@]}"; do ldd "$exe"; done | awk '/not found/ { print "MISSING " $1; next }
  { for (i = 1; i <= NF; i++) if ($i ~ /^\//) print $i }' | sort -u)
missing=$(sed -n 's/^MISSING //p' <<<"$libs")
[ -z "$missing" ] || fail "libraries not found: $missing"
# "pkg[:arch][, pkg...]: path" for every candidate path dpkg knows.
held=$(for lib in $libs; do echo "$lib"; case $lib in /usr/*) echo "${lib#/usr}" ;; *) echo "/usr$lib" ;; esac; done |
  xargs dpkg -S 2>/dev/null || true)
owner_of() {  # the packages holding $1 under either of its names
  local alt; case $1 in /usr/*) alt=${1#/usr} ;; *) alt=/usr$1 ;; esac
  # Debian 13 diverts the loader's old name ("diversion by libc6 from: PATH"): no package holds it.
  awk -v a="$1" -v b="$alt" '/^diversion by / { next } { i = index($0, ": "); path = substr($0, i + 2) }
    path == a || path == b { n = split(substr($0, 1, i - 1), ps, ", "); for (k = 1; k <= n; k++) { sub(/:.*/, "", ps[k]); print ps[k] } }' <<<"$held"
}
used=()
for lib in $libs; do
  owners=$(owner_of "$lib")
  [ -n "$owners" ] || fail "no package holds $lib"
  for p in $owners; do
    is_named "$p" || is_brought "$p" || fail "$lib comes from $p, which neither the README's packages nor their dependencies are"
    used+=("$p")
  done
done

# The commands the program starts: the printer list and the fallback viewer.
for tool in lpstat xdg-open; do
  path=$(command -v "$tool") || fail "$tool is not installed"
  p=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | sed 's/[:,].*//' | head -n1)
  is_named "$p" || fail "$tool comes from $p, which the README does not name"
  used+=("$p")
done
for p in "${named[@]}"; do
  printf '%s\n' "${used[@]}" | grep -qx -- "$p" || fail "the README names $p, which the program does not need"
done
echo "check-install: run-time packages ${named[*]}: $(wc -w <<<"$libs") libraries and 2 commands resolve from them and their dependencies"
