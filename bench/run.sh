#!/usr/bin/env bash
# Runs the chosen benchmarks against the programs of a build made with VANTREL_TEST_HOOKS=ON
# (and its bench_programs), each leaving its section in $BENCH_RESULTS_DIR.
#   bench/run.sh BUILD_DIR NAME...   NAME: startup pdf register webview storage print
# Exit 1 when any benchmark failed (its section then says so), 2 for a name it does not know.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
shift
all=(startup pdf register webview storage print)
for name in "$@"; do
  [[ " ${all[*]} " == *" $name "* ]] || { echo "bench/run.sh: no benchmark named $name (${all[*]})" >&2; exit 2; }
done
: "${BENCH_RESULTS_DIR:?the folder for the sections}"
mkdir -p "$BENCH_RESULTS_DIR"

chosen=" $* "
status=0
run() {  # NAME COMMAND...: a failed benchmark leaves a note in its section and fails the run
  local name=$1; shift
  [[ $chosen == *" $name "* ]] || return 0
  echo "== $name"
  if ! "$@"; then
    status=1
    printf '### %s\n\nfailed: see the output of the benchmark run\n' "$name" >"$BENCH_RESULTS_DIR/$name.md"
  fi
}

run startup tests/support/with-xvfb.sh node bench/startup/startup.mjs \
  "$build/src/app/vantrel" "$build/bench/bench_bare_window"
page_bench() {  # "FILE..." [WRAPPER...]: page-side benchmarks through Vitest with the benchmarks' own config
  local files=$1; shift
  # shellcheck disable=SC2086  # the files are one word each
  (cd frontend && "$@" npx vitest run --config ../bench/vitest.config.mjs --reporter=dot $files)
}
run pdf page_bench "pdf/compose.run.ts pdf/first.run.ts"
run register page_bench register/register.run.ts
# The composition and the register scenario in the application's own web view, through WebKitWebDriver.
run webview page_bench "pdf/webview.run.ts register/webview.run.ts" \
  env BENCH_APP="$build/src/app/vantrel" ../tests/support/with-xvfb.sh
# How many records the web view's storage holds, in the application's own window.
run storage page_bench register/capacity.run.ts env BENCH_APP="$build/src/app/vantrel" ../tests/support/with-xvfb.sh
run print tests/support/with-cupsd.sh -q vantrel_bench -- \
  node bench/print/print.mjs "$build/bench/bench_direct_print" vantrel_bench
exit $status
