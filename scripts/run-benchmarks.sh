#!/usr/bin/env bash
# Runs every benchmark binary; each prints its figures as ratios to floors it
# measures in the same run. bench_startup starts its own Xvfb and tray host;
# the others need no display.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
shopt -s nullglob
status=0
for bench in "$build"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" || { echo "FAILED: $(basename "$bench") ended with status $?"; status=1; }
done
exit $status
