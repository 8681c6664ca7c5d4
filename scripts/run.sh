#!/usr/bin/env bash
# Installs what is missing, builds, and starts Enigmora on the delivered database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
exec build/bin/enigmora
