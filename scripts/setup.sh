#!/usr/bin/env bash
# Installs what the build, the application and the tests need on Debian 12 (run as root).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev
  libcups2-dev libpoppler-glib-dev libgtest-dev googletest
  clang libclang-rt-14-dev
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  xvfb xauth xdotool xdg-utils webkit2gtk-driver chromium dbus-daemon dbus-session-bus-common
  fonts-liberation2 fonts-urw-base35 fonts-dejavu-core fonts-freefont-ttf
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if command -v node >/dev/null 2>&1; then :; else missing+=(nodejs npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  # With recommends: the web view and the PDF queue rely on some (Mesa drivers, fonts, Ghostscript data).
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
fi

# The page's toolchain needs Node.js 20.19 or later.
node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)' || {
  echo "Node.js $(node --version) is too old: 20.19 or later is needed" >&2; exit 1; }

if [ ! -f frontend/node_modules/.package-lock.json ] || [ frontend/package-lock.json -nt frontend/node_modules/.package-lock.json ]; then
  (cd frontend && npm ci --no-audit --no-fund)
fi
