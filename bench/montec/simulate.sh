#!/usr/bin/env bash
# Benchmark of a generated simulator against the hand-written one: 1000 repairable components
# (failure rate 1e-3, repair rate 1e-1), mission time 10000. Prints both firing rates.
#   bench/montec/simulate.sh <build folder with -DOVT_BUILD_BENCH=ON> [histories]
set -euo pipefail
build=$(cd "$1" && pwd)
histories=${2:-100}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/montec/montec_bench_model" "$work/model.xml" 1000
mkdir -p "$work/out"
"$build/montec/montec" -o "$work/out" "$work/model.xml" > /dev/null
# The default indicator of a Boolean observer is measured at the mission time only.
"$root/scripts/build-simulator.sh" "$work/out" "$work/simulator"
start=$(date +%s.%N)
firings=$("$work/simulator" -n "$histories" -t 10000 | awk '/^# firings:/ { print $3 }')
end=$(date +%s.%N)
echo "generated: firings $firings seconds $(echo "$end - $start" | bc) firings-per-second $(echo "$firings / ($end - $start)" | bc)"
echo -n "hand-written: "
"$build/bench/montec/montec_hand_simulation" 1000 "$histories" 10000
