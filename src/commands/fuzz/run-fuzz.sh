#!/usr/bin/env bash
# Builds the dispatcher's fuzz target with clang's libFuzzer and runs it for a bounded time.
# Usage: run-fuzz.sh CLANGXX OUT_DIR [INCLUDE_DIRS...]   (exit 77: no compiler here links libFuzzer)
set -euo pipefail
cxx=$1 out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
mkdir -p "$out/corpus"

echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$out/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer "$out/probe.cpp" -o "$out/probe" 2>"$out/probe.log"; then
  echo "skipped: $cxx cannot link -fsanitize=fuzzer" >&2
  exit 77
fi

includes=()
for list in "$@"; do
  IFS=';' read -ra dirs <<<"$list"
  for d in "${dirs[@]}"; do
    # The compiler's own system folders must stay last in its search order (include_next).
    case "$d" in "" | /usr/include | /usr/local/include) ;; *) includes+=(-isystem "$d") ;; esac
  done
done

"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" "${includes[@]}" \
  "$here/commands_fuzz.cpp" "$src/arg_readers.cpp" "$src/dispatcher.cpp" -o "$out/commands_fuzz"

# New inputs go to the build folder; the committed seeds stay as they are. One input may take
# long on a loaded machine (sanitizers, other builds): only a real hang counts as a fault.
exec "$out/commands_fuzz" -max_total_time=20 -timeout=60 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus" "$here/corpus"
