#!/usr/bin/env bash
# Sets up, builds and starts Vantrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF
cmake --build build -j"$(nproc)"
exec build/src/app/vantrel "$@"
