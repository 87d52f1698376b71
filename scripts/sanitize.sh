#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (or
# $SANITIZE_BUILD_DIR) and runs every test under them: LeakSanitizer on, with tests/lsan.supp for
# the toolkit's own leaks, and UndefinedBehaviorSanitizer stopping at its first report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
build_dir=${SANITIZE_BUILD_DIR:-build-asan}
sanitizers=-fsanitize=address,undefined
# The flags stay in the build directory's cache when build.sh configures it again.
cmake -S . -B "$build_dir" -DVIEWER_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$sanitizers -fno-omit-frame-pointer -fno-sanitize-recover=all" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitizers" >/dev/null
BUILD_DIR=$build_dir BUILD_TYPE=RelWithDebInfo scripts/build.sh

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" \
    --timeout 600
