#!/usr/bin/env bash
# Sets up, builds and runs every benchmark against its baseline; prints each table with its ratio
# and writes them, with the machine they ran on, to bench/results.md. scripts/test.sh only runs each
# once at a small size (bench/smoke.sh), to see that it still runs.
#   scripts/bench.sh            every benchmark: startup pdf register webview storage print
#   scripts/bench.sh NAME...    only those, printed but not written to bench/results.md
set -euo pipefail
cd "$(dirname "$0")/.."
all=(startup pdf register webview storage print)
chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")
for name in "${chosen[@]}"; do
  [[ " ${all[*]} " == *" $name "* ]] || { echo "bench.sh: no benchmark named $name (${all[*]})" >&2; exit 2; }
done
scripts/setup.sh
. scripts/lib/node.sh
use_node_toolchain "$PWD" || true

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=OFF -DVANTREL_TEST_HOOKS=ON \
  -DVANTREL_NODE="$(command -v node)"
# `all` builds the page and the programs that exist; bench_programs adds the baselines.
cmake --build "$build" -j"$(nproc)"
cmake --build "$build" -j"$(nproc)" --target bench_programs

export BENCH_RESULTS_DIR=$PWD/$build/bench-results
rm -rf "$BENCH_RESULTS_DIR"
mkdir -p "$BENCH_RESULTS_DIR"

# Other work on the machine moves the figures; the results say how busy it was.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
bench/run.sh "$build" "${chosen[@]}" || status=$?
[ $status -ne 2 ] || exit 2

[ $# -eq 0 ] || exit $status
# The traces and variants written by hand at the end of the results are kept as they are.
notes_heading='## What was traced and tried'
notes=$(sed -n "/^$notes_heading\$/,\$p" bench/results.md 2>/dev/null || true)
{
  echo "# Benchmark results"
  echo
  echo "Written by scripts/bench.sh on $(date -u '+%Y-%m-%d %H:%M UTC'). Each ratio is subject / baseline."
  echo
  echo "Machine: $(nproc) CPUs ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1))," \
    "$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) memory, Linux $(uname -r)," \
    "$(. /etc/os-release && echo "$PRETTY_NAME"), WebKitGTK $(pkg-config --modversion webkit2gtk-4.1)," \
    "$(chromium --version 2>/dev/null | head -1), Node.js $(node --version)."
  echo "Load average (1, 5, 15 min) when the benchmarks began: $load_before; when they ended: $(cut -d' ' -f1-3 /proc/loadavg)."
  # A benchmark may leave more than one section: NAME.md, then NAME-*.md.
  for name in "${all[@]}"; do
    for section in "$BENCH_RESULTS_DIR/$name.md" "$BENCH_RESULTS_DIR/$name"-*.md; do
      [ -f "$section" ] && { echo; cat "$section"; }
    done
  done
  [ -z "$notes" ] || printf '\n%s\n' "$notes"
} >bench/results.md.new
mv bench/results.md.new bench/results.md
echo
echo "written: bench/results.md"
exit $status
