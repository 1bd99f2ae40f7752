#!/usr/bin/env bash
# Times treegen (Open-PSA XML written) on the generated observer models (scale_models.sh) with one
# build, or with two builds in one run: then each model runs old and new in turn, the outputs
# are compared byte for byte and the ratio old/new of the median times is printed.
# Usage: bench/treegen/scale.sh <new-build-dir> [old-build-dir] [runs] [model...]
#   a model is series:N, parallel:N or kofn:N:K; by default the sizes of the reference table.
# Both builds need ov3c and treegen in Release; a run that takes over `limit` seconds (variable
# TREEGEN_SCALE_LIMIT, 120 by default) is stopped and shown as a lower bound.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
new=${1:?usage: scale.sh <new-build-dir> [old-build-dir] [runs] [model...]}
old=${2:-}
runs=${3:-3}
shift $(( $# >= 3 ? 3 : $# ))
models=("$@")
[ ${#models[@]} -gt 0 ] || models=(series:16 series:20 series:24 parallel:20 kofn:20:3
                                   series:40 series:1000 parallel:1000 kofn:100:3 kofn:1000:3)
limit=${TREEGEN_SCALE_LIMIT:-120}
ov3c=$new/ov3c/compiler/ov3c
for build in "$new" ${old:+"$old"}; do
  [ -x "$build/treegen/treegen" ] || { echo "no treegen in $build" >&2; exit 2; }
done
[ -x "$ov3c" ] || { echo "no ov3c in $new" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# median of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One run of a build on the model: its time (">limit" when stopped) appended to $work/<tag>.times.
run() {
  local build=$1 tag=$2
  if /usr/bin/time -f '%e' -o "$work/time" timeout "$limit" "$build/treegen/treegen" --no-trace \
       --print-xml "$work/$tag.opsa" "$work/model.xml" > "$work/$tag.out" 2>&1; then
    cat "$work/time" >> "$work/$tag.times"
  else
    echo ">$limit" >> "$work/$tag.times"
    rm -f "$work/$tag.opsa"
  fi
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$old" ]; then
  printf '%-14s %10s %10s %8s %8s\n' model "old (s)" "new (s)" ratio output
else
  printf '%-14s %10s\n' model "time (s)"
fi
for model in "${models[@]}"; do
  IFS=: read -r kind a b <<< "$model"
  "$here/scale_models.sh" "$kind" "$a" ${b:+"$b"} > "$work/model.ov"
  "$ov3c" --gts-xml "$work/model.xml" "$work/model.ov" > "$work/ov3c.out" 2>&1 \
    || { echo "ov3c failed on $model" >&2; cat "$work/ov3c.out" >&2; exit 1; }
  : > "$work/new.times"
  : > "$work/old.times"
  for ((r = 0; r < runs; r++)); do
    # Turns alternate so that both builds see the same load.
    run "$new" new
    [ -z "$old" ] || run "$old" old
  done
  newTime=$(grep -v '>' "$work/new.times" | median || true)
  [ -n "$newTime" ] || newTime=">$limit"
  if [ -z "$old" ]; then
    printf '%-14s %10s\n' "$model" "$newTime"
    continue
  fi
  oldTime=$(grep -v '>' "$work/old.times" | median || true)
  [ -n "$oldTime" ] || oldTime=">$limit"
  same="-"
  if [ -f "$work/old.opsa" ] && [ -f "$work/new.opsa" ]; then
    if cmp -s "$work/old.opsa" "$work/new.opsa"; then same=same; else same=DIFFERS; fi
  fi
  ratio=$(awk -v o="$oldTime" -v n="$newTime" 'BEGIN {
    gsub(">", "", o); gsub(">", "", n); if (n > 0) printf "%.1f", o / n; else print "-" }')
  case "$oldTime" in '>'*) ratio=">$ratio" ;; esac
  printf '%-14s %10s %10s %8s %8s\n' "$model" "$oldTime" "$newTime" "$ratio" "$same"
  rm -f "$work/old.opsa" "$work/new.opsa"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
