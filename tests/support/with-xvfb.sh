#!/usr/bin/env bash
# Runs a command on a private Xvfb display and stops the server afterwards.
#   tests/support/with-xvfb.sh COMMAND [ARGS...]
# The server picks a free display itself (-displayfd); DISPLAY is set for the command and
# WAYLAND_DISPLAY cleared, so GTK uses this server. Mesa's shader cache is off: WebKit's helper
# processes would otherwise still be writing it into a test's scratch folder after the
# application has ended. The command's exit status is returned.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-xvfb.XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
if ! read -r -t 30 display <"$work/displayfd" || [ -z "$display" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

status=0
env -u WAYLAND_DISPLAY DISPLAY=":$display" GDK_BACKEND=x11 MESA_SHADER_CACHE_DISABLE=true "$@" || status=$?
exit $status
