# shellcheck shell=bash
# Started through sudo, the application runs as the user who called sudo, in that user's own
# session: their home (and with it their data folder and register), their runtime folder and
# session bus, and the display they called from. Sourced by scripts/run.sh.

# owned_by DIR UID: whether DIR is a folder of that user's.
owned_by() { [ -n "$1" ] && [ -d "$1" ] && [ "$(stat -c %u "$1")" = "$2" ]; }

# exec_as_caller COMMAND...: replaces the shell with COMMAND; as SUDO_USER when root through sudo.
exec_as_caller() {
  if [ "$(id -u)" -ne 0 ] || [ -z "${SUDO_USER:-}" ] || [ "$SUDO_USER" = root ]; then exec "$@"; fi
  local entry name uid home shell inherited=${XDG_RUNTIME_DIR:-} runtime
  entry=$(getent passwd "$SUDO_USER") || { echo "run.sh: no user named $SUDO_USER" >&2; return 1; }
  IFS=: read -r name _ uid _ _ home shell <<<"$entry"
  # sudo leaves the caller's DISPLAY, XAUTHORITY and the like; these name root instead.
  local -a set=(HOME="$home" USER="$name" LOGNAME="$name" SHELL="$shell")
  local -a unset=(-u SUDO_USER -u SUDO_UID -u SUDO_GID -u SUDO_COMMAND -u MAIL)
  # A root shell (sudo -i) carries root's runtime folder; only the caller's own is handed on.
  runtime=$inherited
  owned_by "$runtime" "$uid" || runtime=/run/user/$uid
  if [ -n "$inherited" ] && [ "$inherited" != "$runtime" ] && [[ ${DBUS_SESSION_BUS_ADDRESS:-} == *"$inherited"* ]]; then
    unset+=(-u DBUS_SESSION_BUS_ADDRESS)
  fi
  if owned_by "$runtime" "$uid"; then
    set+=(XDG_RUNTIME_DIR="$runtime")
    [ -S "$runtime/bus" ] && set+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus")
  else
    unset+=(-u XDG_RUNTIME_DIR)
  fi
  exec runuser -u "$name" -- env "${unset[@]}" "${set[@]}" "$@"
}
