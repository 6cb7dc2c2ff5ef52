#!/usr/bin/env bash
# The set-up's choice of release (scripts/lib/release.sh): which release an os-release file
# names, and the package names it then installs where Debian 12 and 13 name them differently.
#   release_test.sh SOURCE_DIR
set -euo pipefail
lib=$1/scripts/lib/release.sh
[ -f "$lib" ] || { echo "FAIL: no $lib" >&2; exit 1; }
root=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-release.XXXXXX")
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# name|os-release lines (";" between them)|release or "refused"|a package it installs
cases=(
  'Debian 12|PRETTY_NAME="Debian GNU/Linux 12 (bookworm)";ID=debian;VERSION_ID="12";VERSION_CODENAME=bookworm|12|libclang-rt-14-dev'
  'Debian 13|PRETTY_NAME="Debian GNU/Linux 13 (trixie)";ID=debian;VERSION_ID="13";VERSION_CODENAME=trixie|13|libclang-rt-19-dev'
  'Debian 11|PRETTY_NAME="Debian GNU/Linux 11 (bullseye)";ID=debian;VERSION_ID="11"|refused|'
  'Debian testing|PRETTY_NAME="Debian GNU/Linux forky/sid";ID=debian;VERSION_CODENAME=forky|refused|'
  'Ubuntu|PRETTY_NAME="Ubuntu 24.04 LTS";ID=ubuntu;ID_LIKE=debian;VERSION_ID="24.04"|refused|'
  'no file||refused|'
)
for row in "${cases[@]}"; do
  IFS='|' read -r name lines want package <<<"$row"
  file=$root/os-release
  rm -f "$file"
  [ "$name" = "no file" ] || tr ';' '\n' <<<"$lines" >"$file"
  got=$(bash -c '. "$1"; debian_release "$2"' _ "$lib" "$file" 2>"$root/err") && status=0 || status=$?
  if [ "$want" = refused ]; then
    [ "$status" != 0 ] || fail "$name: taken for Debian $got"
    [ -s "$root/err" ] || fail "$name: refused without saying why"
    if [ -f "$file" ]; then
      pretty=$(. "$file" && echo "$PRETTY_NAME")
      grep -qF "$pretty" "$root/err" || fail "$name: the message does not name the system: $(cat "$root/err")"
    fi
    continue
  fi
  [ "$status" = 0 ] && [ "$got" = "$want" ] || fail "$name: got '$got' (status $status), expected $want: $(cat "$root/err")"
  packages=$(bash -c '. "$1"; release_packages "$2"' _ "$lib" "$want")
  grep -qx -- "$package" <<<"$packages" || fail "$name: $package is not among its packages: $packages"
done

# Each row of the table names the package on both releases, so neither release misses one.
for release in 12 13; do
  [ "$(bash -c '. "$1"; release_packages "$2"' _ "$lib" "$release" | grep -c .)" = \
    "$(bash -c '. "$1"; echo "${#RELEASE_PACKAGES[@]}"' _ "$lib")" ] || fail "Debian $release: a row of the table has no name for it"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "PASS: the release's packages"
