#!/usr/bin/env bash
# Runs the whole suite headless: Qt offscreen for the unit tests; the
# end-to-end scripts start their own Xvfb.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
export QT_QUICK_BACKEND=software
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
