#!/usr/bin/env bash
# Benchmark of a generated simulator against the hand-written one: 1000 repairable components
# (failure rate 1e-3, repair rate 1e-1), mission time 10000. Prints both firing rates.
#   bench/montec/simulate.sh <build folder with -DOVT_BUILD_BENCH=ON> [histories]
set -euo pipefail
build=$(cd "$1" && pwd)
histories=${2:-200}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/montec/montec_bench_model" "$work/model.xml" 1000
mkdir -p "$work/out"
"$build/montec/montec" -o "$work/out" "$work/model.xml" > /dev/null
# The default indicator of a Boolean observer is measured at the mission time only.
"$root/scripts/build-simulator.sh" "$work/out" "$work/simulator"
# Processor time of the whole run, start-up included.
TIMEFORMAT=%U
seconds=$( { time "$work/simulator" -n "$histories" -t 10000 > "$work/results.txt"; } 2>&1 )
firings=$(awk '/^# firings:/ { print $3 }' "$work/results.txt")
echo "generated: firings $firings seconds $seconds firings-per-second $(echo "$firings / $seconds" | bc)"
echo -n "hand-written: "
"$build/bench/montec/montec_hand_simulation" 1000 "$histories" 10000
