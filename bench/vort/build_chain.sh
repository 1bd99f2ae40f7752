#!/bin/sh
# The build command on an alternating chain of gates (g0 = e0 or g1, g1 = e1 and g2, ...):
# BDD, ZBDD-from-BDD and BDT-from-BDD with their running times, and the peak memory.
# Usage: bench/vort/build_chain.sh [build-folder] [depth]   (defaults: build/rel, 100000)
set -eu
build=${1:-build/rel}
depth=${2:-100000}
vorthost=$(cd "$build" && pwd)/vort/host/vorthost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$depth" 'BEGIN {
  for (i = 0; i < n; i++) printf "gate g%d = e%d %s g%d;\n", i, i, (i % 2 == 0 ? "or" : "and"), i + 1
  printf "gate g%d = e%d or e%d;\n", n, n, n + 1
  for (i = 0; i <= n + 1; i++) printf "basic-event e%d = 0.01;\n", i
}' > "$work/chain.sbe"
printf '%s\n' 'load model "chain.sbe";' 'verbose == true;' \
  'build BDD g0 keep-intermediate-BDD-handles = false;' 'build ZBDD-from-BDD g0;' \
  'build BDT-from-BDD g0;' > "$work/chain.vs"
cd "$work"
/usr/bin/time -f "elapsed %e s, peak memory %M KB" "$vorthost" chain.vs
