#!/usr/bin/env bash
# Sets up, builds and runs every test suite: native (CTest) and the page (Vitest, then a real browser).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/lib/node.sh
use_node_toolchain "$PWD" || true
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON -DVANTREL_TEST_HOOKS=ON \
  -DVANTREL_NODE="$(command -v node)"
cmake --build build-test -j"$(nproc)"
status=0
(cd build-test && ctest --output-on-failure -j"$(nproc)") || status=1
(cd frontend && npm test) || status=1
(cd frontend && npm run test:browser) || status=1
exit $status
