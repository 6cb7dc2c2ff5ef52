#!/usr/bin/env bash
# Renders the application icon (icons/icon.svg) into the PNG sizes the desktop and the page use.
# Needs gdk-pixbuf-thumbnailer with the SVG loader (librsvg).
set -euo pipefail
cd "$(dirname "$0")/.."
render() { gdk-pixbuf-thumbnailer -s "$1" icons/icon.svg "$2"; }
cp icons/icon.svg frontend/public/icon.svg
render 512 frontend/public/icon.png
render 32 icons/32x32.png
render 128 icons/128x128.png
render 256 icons/128x128@2x.png
