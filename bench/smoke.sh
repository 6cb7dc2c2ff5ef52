#!/usr/bin/env bash
# The test command's smoke run of the benchmarks: each benchmark named (all when none is) once, at
# a small size, against a test build, then a check that each reported every row of its tables. It
# judges no time.
#   bench/smoke.sh BUILD_DIR [NAME...]   (a build with VANTREL_TEST_HOOKS=ON and its bench programs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(startup pdf register webview storage print)
# The sections each benchmark leaves.
sections=()
for name in "${names[@]}"; do
  case "$name" in
    pdf) sections+=(pdf pdf-first) ;;
    webview) sections+=(webview pdf-webview) ;;
    *) sections+=("$name") ;;
  esac
done
BENCH_RESULTS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench-smoke.XXXXXX")
export BENCH_RESULTS_DIR
trap 'rm -rf "$BENCH_RESULTS_DIR"' EXIT
export BENCH_STARTUP_RUNS=1 BENCH_PDF_WARM_UP=2 BENCH_PDF_RUNS=4 BENCH_RECORDS=300 BENCH_PASSES=1 \
  BENCH_PRINT_SESSIONS=1 BENCH_PRINT_RUNS=2
status=0
bench/run.sh "$build" "${names[@]}" || status=1
node bench/lib/check.mjs "$BENCH_RESULTS_DIR" "${sections[@]}" || status=1
exit $status
