#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); arguments go to the build step
# (for example --target NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DVIEWER_WERROR=$werror >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "$@"
