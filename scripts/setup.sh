#!/usr/bin/env bash
# Installs what the build, the application and the tests need on Debian 12 or 13. Only installing
# Debian packages needs root; when none is missing, any user can run it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/node.sh
. scripts/lib/release.sh
release=$(debian_release)

PACKAGES=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev
  libcups2-dev libpoppler-glib-dev libgtest-dev googletest
  clang
  cups cups-client cups-bsd cups-filters printer-driver-cups-pdf poppler-utils
  xvfb xauth xdotool xdg-utils webkit2gtk-driver chromium dbus-daemon dbus-session-bus-common sqlite3
  fonts-liberation2 fonts-urw-base35 fonts-dejavu-core fonts-freefont-ttf
)
mapfile -t -O ${#PACKAGES[@]} PACKAGES < <(release_packages "$release")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm runs the page's build, and fetches a newer Node.js when the one found is too old.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: install them as root: sudo $0" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  # With recommends: the web view and the PDF queue rely on some (Mesa drivers, fonts, Ghostscript data).
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
fi

ensure_node "$PWD"

# npm installs only the optional packages (native bindings) that the Node.js it runs on can
# use, so the page's packages are installed anew for another Node.js, as for another lock.
installed_for=frontend/node_modules/.installed-for-node
node_in_use="$(command -v node) $(node --version)"
if [ ! -f frontend/node_modules/.package-lock.json ] || [ frontend/package-lock.json -nt frontend/node_modules/.package-lock.json ] ||
  [ "$(cat "$installed_for" 2>/dev/null)" != "$node_in_use" ]; then
  (cd frontend && npm ci --no-audit --no-fund)
  echo "$node_in_use" >"$installed_for"
fi
