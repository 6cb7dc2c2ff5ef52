#!/usr/bin/env bash
# The register's CSV export in the real window: two exports land in the user's XDG Downloads
# folder with the exact bytes, the second beside the first instead of over it; then the register
# hands over to the calendar.
#   download_test.sh VANTREL_EXECUTABLE WITH_XVFB_SCRIPT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
  [ $# -eq 2 ] || { echo "usage: $0 VANTREL_EXECUTABLE WITH_XVFB_SCRIPT" >&2; exit 2; }
  exec "$2" "$0" --inside "$1"
fi
app=$2

home=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-download.XXXXXX")
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  # The web view's helper processes may still write their caches for a moment after the
  # window has gone.
  for _ in $(seq 1 50); do
    rm -rf "$home" 2>/dev/null && return 0
    sleep 0.1
  done
  rm -rf "$home" || true
}
trap cleanup EXIT

# A private user: its own data, cache and configuration, and a Downloads folder named by
# user-dirs.dirs that does not exist yet.
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
mkdir -p "$XDG_CONFIG_HOME"
echo 'XDG_DOWNLOAD_DIR="$HOME/Fetched files"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
downloads="$home/Fetched files"

fail() {
  echo "FAIL: $*" >&2
  echo "--- application output" >&2
  cat "$home/app.out" >&2 || true
  echo "--- $downloads" >&2
  ls -la "$downloads" >&2 || true
  exit 1
}

: >"$home/app.out"
VANTREL_TEST_EVAL=$(cat "$here/export.js") "$app" >"$home/app.out" 2>&1 &
app_pid=$!

# Wait (bounded) for the page's answer and for the two files.
answer=
for _ in $(seq 1 1200); do
  answer=$(sed -n 's/.*test eval: "\(.*\)"$/\1/p' "$home/app.out" | head -n1)
  [ -n "$answer" ] && break
  grep -q 'test eval failed' "$home/app.out" && fail "the page script failed"
  kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
  sleep 0.1
done
[ -n "$answer" ] || fail "no answer from the page"

shopt -s nullglob
for _ in $(seq 1 300); do
  files=("$downloads"/cheque_register_*.csv)
  [ ${#files[@]} -ge 2 ] && grep -c 'download saved to' "$home/app.out" | grep -qx 2 && break
  sleep 0.1
done

IFS='|' read -r id2 date2 created2 id1 date1 created1 long_date rest <<<"$answer"
[ -n "$long_date" ] && [ -z "$rest" ] || fail "unexpected page answer: $answer"
# The calendar opened on the day the cheques were dated, written by the web view's own Intl.
[ "$long_date" = "$(LC_ALL=C date -d "$date1" '+%A, %B %-d, %Y')" ] || fail "calendar heading: $long_date"
plain=("$downloads"/cheque_register_????-??-??.csv)
[ ${#plain[@]} -eq 1 ] || fail "expected one cheque_register_<date>.csv"
first=${plain[0]}
second="${first%.csv} (1).csv"
[ -f "$first" ] || fail "missing $first"
[ -f "$second" ] || fail "the second export did not land beside the first"
[ ${#files[@]} -eq 2 ] || fail "expected two files, found ${#files[@]}"

bank='Standard Sri Lanka CTS (180mm × 90mm)'
printf '%s\n%s\n%s' \
  'ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At' \
  "$id2,-,$date2,\"$bank\",\"ශ්‍රී Stores\",99.00,saved,account_payee,$created2" \
  "$id1,000123,$date1,\"$bank\",\"Ceb \"\"Main\"\", Colombo\",1234.50,saved,account_payee,$created1" \
  >"$home/expected.csv"
cmp "$home/expected.csv" "$first" || fail "first export differs from the expected bytes"
cmp "$home/expected.csv" "$second" || fail "second export differs from the expected bytes"
grep -qF "download saved to $first" "$home/app.out" || fail "the first download's place was not logged"
grep -qF "download saved to $second" "$home/app.out" || fail "the second download's place was not logged"
echo "PASS: $first and $second"
