#!/usr/bin/env bash
# run.sh's last step (exec_as_caller, scripts/lib/caller.sh) with a stand-in for the application
# that writes down who it runs as and what it sees. The caller under sudo is `nobody`; their
# runtime folder, session bus and display are stand-ins of the test's own.
#   start_as_caller_test.sh SOURCE_DIR
set -euo pipefail
lib=$1/scripts/lib/caller.sh
[ -f "$lib" ] || { echo "FAIL: no $lib" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to start a program as another user"; exit 77; }
entry=$(getent passwd nobody) || { echo "SKIP: no user nobody"; exit 77; }
IFS=: read -r _ _ nobody_uid _ _ nobody_home _ <<<"$entry"

root=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-start.XXXXXX")
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The stand-in application: its uid, then the environment it was given, then its arguments.
app=$root/app
cat >"$app" <<'APP'
#!/bin/sh
out=$1; shift
{ echo "uid=$(id -u)"; env | grep -E '^(HOME|USER|LOGNAME|XDG_RUNTIME_DIR|DBUS_SESSION_BUS_ADDRESS|DISPLAY|XAUTHORITY|SUDO_USER)='
  for a in "$@"; do echo "arg=$a"; done; } >"$out"
APP
chmod 755 "$app"
mkdir -m 1777 "$root/out"

# Root's runtime folder, as a root shell (sudo -i) carries it, with its session bus.
root_runtime=$root/root-runtime
mkdir -m 700 "$root_runtime"
# The caller's own runtime folder with a listening session bus socket.
caller_runtime=$root/caller-runtime
mkdir -m 700 "$caller_runtime"
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die "$!\n"' "$caller_runtime/bus"
chown -R nobody "$caller_runtime"
# Where a system with a login session keeps nobody's runtime folder; usually absent.
system_runtime=/run/user/$nobody_uid
expected_runtime=-
expected_bus=-
if [ -d "$system_runtime" ] && [ "$(stat -c %u "$system_runtime")" = "$nobody_uid" ]; then
  expected_runtime=$system_runtime
  [ -S "$system_runtime/bus" ] && expected_bus=unix:path=$system_runtime/bus
fi

# start CASE [ENV...]: exec_as_caller of the stand-in with the given environment; the stand-in's
# notes are left in $notes, the status in $status.
start() {
  local name=$1; shift
  notes=$root/out/$name
  set +e
  output=$(env -u SUDO_USER -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS DISPLAY=:93 XAUTHORITY=/tmp/caller.xauth \
    HOME=/root "$@" bash -c '. "$1"; shift; exec_as_caller "$@"' _ "$lib" "$app" "$notes" "two words" "" 2>&1)
  status=$?
  set -e
}
seen() { grep -x "$1" "$notes" >/dev/null 2>&1; }
value() { sed -n "s/^$1=//p" "$notes" 2>/dev/null; }

# case | environment | uid | HOME | XDG_RUNTIME_DIR | DBUS_SESSION_BUS_ADDRESS
cases=(
  "sudo|SUDO_USER=nobody|$nobody_uid|$nobody_home|$expected_runtime|$expected_bus"
  "sudo-from-root-shell|SUDO_USER=nobody XDG_RUNTIME_DIR=$root_runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$root_runtime/bus|$nobody_uid|$nobody_home|$expected_runtime|$expected_bus"
  "sudo-keeping-session|SUDO_USER=nobody XDG_RUNTIME_DIR=$caller_runtime|$nobody_uid|$nobody_home|$caller_runtime|unix:path=$caller_runtime/bus"
  "root|XDG_RUNTIME_DIR=$root_runtime|0|/root|$root_runtime|-"
  "sudo-by-root|SUDO_USER=root|0|/root|-|-"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name envs want_uid want_home want_runtime want_bus <<<"$row"
  # shellcheck disable=SC2086  # the case's environment is words without blanks
  start "$name" $envs
  [ "$status" = 0 ] || { fail "$name: exit $status: $output"; continue; }
  seen "uid=$want_uid" || fail "$name: uid $(value uid), expected $want_uid"
  seen "HOME=$want_home" || fail "$name: HOME $(value HOME), expected $want_home"
  [ "$(value XDG_RUNTIME_DIR)" = "${want_runtime#-}" ] || fail "$name: XDG_RUNTIME_DIR '$(value XDG_RUNTIME_DIR)', expected '${want_runtime#-}'"
  [ "$(value DBUS_SESSION_BUS_ADDRESS)" = "${want_bus#-}" ] || fail "$name: session bus '$(value DBUS_SESSION_BUS_ADDRESS)', expected '${want_bus#-}'"
  seen "DISPLAY=:93" || fail "$name: the display was not handed on"
  seen "XAUTHORITY=/tmp/caller.xauth" || fail "$name: XAUTHORITY was not handed on"
  [ "$(grep -c '^arg=' "$notes")" = 2 ] && seen "arg=two words" && seen "arg=" || fail "$name: arguments not passed whole: $(grep '^arg=' "$notes")"
  if [ "$want_uid" != 0 ]; then
    seen "USER=nobody" && seen "LOGNAME=nobody" || fail "$name: USER/LOGNAME are not the caller's"
    ! grep -q '^SUDO_USER=' "$notes" || fail "$name: SUDO_USER was handed on"
  fi
done

# A caller that does not exist: nothing starts.
start unknown SUDO_USER=no-such-user-vantrel
[ "$status" != 0 ] && [[ $output == *"no user named no-such-user-vantrel"* ]] || fail "unknown user: exit $status: $output"
[ ! -e "$notes" ] || fail "unknown user: the application started"

# Not root (run.sh as a user who kept a SUDO_USER): started as is. The user reads a copy of the
# step, since the checkout may lie where only root can read (root's own home).
notes=$root/out/plain-user
cp "$lib" "$root/caller.sh"
chmod 644 "$root/caller.sh"
runuser -u nobody -- env SUDO_USER=someone HOME=/tmp bash -c '. "$1"; shift; exec_as_caller "$@"' _ "$root/caller.sh" "$app" "$notes" \
  || fail "plain user: exit $?"
seen "uid=$nobody_uid" && seen "HOME=/tmp" && seen "SUDO_USER=someone" || fail "plain user: not started as is: $(cat "$notes")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "PASS: started as the caller"
