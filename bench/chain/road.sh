#!/usr/bin/env bash
# The road on k-out-of-n models (n non-repairable components, down when k = n/2 have failed):
# ov3c, guardlint, treegen, vort (BDD and probability of down_true; its minimal cutsets up to
# n = 20, since their number grows as C(n, n/2)),
# montec with the stand-in runtime (1,000 histories) and pathgen (sequences of at most two
# events), each step's processor time and peak memory, for n = 10, 20, 40 by default.
#   bench/chain/road.sh <release-build> [n...]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "Usage: $0 <release-build> [n...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 20 40)
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=${ROAD_STEP_LIMIT:-300}

# One step: its name, then the command; prints seconds (user + system) and peak memory.
step() {
  local name=$1
  shift
  local status=0
  /usr/bin/time -f '%U %S %M' -o "$work/time.txt" timeout "$limit" "$@" > "$work/$name.out" 2>&1 ||
    status=$?
  read -r user system memory < <(tail -n 1 "$work/time.txt")
  printf '%-16s %8.2f s %8.1f MB%s\n' "$name" "$(echo "$user + $system" | bc)" \
    "$(echo "scale=1; $memory / 1024" | bc)" "$([ $status -eq 0 ] || echo "  (status $status)")"
}

model() {
  local n=$1 k=$(( $1 / 2 ))
  echo "// $k-out-of-$n non-repairable components."
  echo "class Component"
  echo "  parameter Real lambda = 1.0e-3;"
  echo "  Boolean failed (init = false);"
  echo "  event failure (delay = exponential(lambda));"
  echo "  transition"
  echo "    failure: not failed -> failed := true;"
  echo "end"
  echo "block System"
  printf '  Component'
  for i in $(seq 1 "$n"); do printf ' C%d%s' "$i" "$([ "$i" -lt "$n" ] && echo , || echo ';')"; done
  echo
  printf '  observer Boolean down = '
  for i in $(seq 1 "$n"); do
    printf '(if C%d.failed then 1 else 0)%s' "$i" "$([ "$i" -lt "$n" ] && echo ' + ' || echo '')"
  done
  echo " >= $k;"
  echo "end"
}

echo "# $(uptime)"
for n in "${sizes[@]}"; do
  echo "== n = $n"
  dir=$work/n$n
  mkdir -p "$dir/sim"
  model "$n" > "$dir/model.ov"
  cd "$dir"
  step ov3c "$build/ov3c/compiler/ov3c" --gts-xml model.xml model.ov
  step guardlint "$build/guardlint/guardlint" model.xml
  step treegen "$build/treegen/treegen" --print-xml trees.xml model.xml
  printf '%s\n' 'load model "trees.xml" format = open-psa;' 'build BDD down_true;' \
    'compute probability down_true mission-time = 1000.0 output = "p.txt";' > road.vs
  step vort "$build/vort/host/vorthost" road.vs
  # The listing has C(n, n/2) rows: exponential by nature, so it stops at n = 20.
  if [ "$n" -le 20 ]; then
    printf '%s\n' 'load model "trees.xml" format = open-psa;' 'build BDD down_true;' \
      'build ZBDD-from-BDD down_true;' 'print minimal-cutsets down_true output = "c.txt";' > cuts.vs
    step vort-cuts "$build/vort/host/vorthost" cuts.vs
  fi
  step montec "$build/montec/montec" -o sim model.xml
  step simulator-build "$here/scripts/build-simulator.sh" sim sim/simulator
  step simulation sim/simulator -n 1000 -t 1000 -s 1
  sed 's/lost/down/; s/value="3"/value="2"/; s/pumps_sequences/sequences/g' \
    "$here/examples/pumps_sequences.xml" > sequences.xml
  step pathgen "$build/pathgen/pathgen" -c sequences.xml model.xml
  echo "down_true at t = 1000: $(tail -n 1 p.txt 2>/dev/null | cut -f2); minimal cutsets: $(grep -c '^[0-9]' c.txt 2>/dev/null || echo 0)"
  cd "$here"
done
echo "# $(uptime)"
