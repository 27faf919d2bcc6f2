#!/usr/bin/env bash
# Times CI as a two-core machine runs it: `.ci/run` in a fresh clone of this
# repository, pinned to two cores (CI_TIME_CPUS, default 0,1). Prints wall
# time and CPU time (user + sys of every process it started), and the load
# before and after, since other work on the machine stretches the wall time.
#   scripts/ci-time.sh [revision]   (default: HEAD; only committed work is timed)
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
revision=$(git -C "$repo" rev-parse "${1:-HEAD}")
work=$(mktemp -d "${TMPDIR:-/tmp}/ci-time.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone -q --no-checkout "$repo" "$work/quotaring"
git -C "$work/quotaring" checkout -q "$revision"
cd "$work/quotaring"

cpus=${CI_TIME_CPUS:-0,1}
echo "ci-time: $revision in $work/quotaring, cores $cpus"
echo "load before: $(uptime)"
status=0
TIMEFORMAT='%R %U %S'
exec 3>&2
{ time taskset -c "$cpus" .ci/run 2>&3 || status=$?; } 2> "$work/times"
echo "load after:  $(uptime)"
read -r wall user sys < "$work/times"
awk -v w="$wall" -v u="$user" -v s="$sys" -v st="$status" 'BEGIN {
  printf "ci-time: .ci/run %s, wall %.1f min, CPU %.1f min (user %.1f + sys %.1f)\n",
    st == 0 ? "passed" : "FAILED (exit " st ")", w / 60, (u + s) / 60, u / 60, s / 60 }'
exit "$status"
