#!/usr/bin/env bash
# Sets up, builds and starts Vantrel. Installing missing Debian packages needs root; started
# through sudo, it installs and builds as root and starts the application as the user who
# called sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/lib/node.sh
. scripts/lib/caller.sh
use_node_toolchain "$PWD" || true
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_NODE="$(command -v node)"
cmake --build build -j"$(nproc)"
exec_as_caller build/src/app/vantrel "$@"
