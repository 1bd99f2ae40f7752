#!/usr/bin/env bash
# Times montec on the chains of repairable components of bench/ov3c/scale_models.sh and prints,
# per size, the processor seconds of each build, their ratio and the growth from the last size.
#   bench/montec/scale.sh <build> [<old build>] [sizes...]    (default sizes: 1000 10000)
# Each build folder needs montec/montec; the models are compiled with the first build's ov3c.
# With an old build both run on the same model in one go and their outputs must be identical.
# OLD_LIMIT (default 10000) skips the old build above that size.
set -euo pipefail
new=$(cd "${1:?build folder}" && pwd)
shift
old=""
if [ $# -gt 0 ] && [ -d "$1" ]; then
  old=$(cd "$1" && pwd)
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000)
limit=${OLD_LIMIT:-10000}
root=$(cd "$(dirname "$0")/../.." && pwd)
ov3c=$new/ov3c/compiler/ov3c
for tool in "$ov3c" "$new/montec/montec" ${old:+"$old/montec/montec"}; do
  [ -x "$tool" ] || { echo "missing $tool" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Processor seconds (user + system) of one run; the output folder is left in $work/$2.
measure() {
  rm -rf "${work:?}/$2"
  mkdir -p "$work/$2"
  /usr/bin/time -f '%U %S' -o "$work/time" "$1" -o "$work/$2" "$work/model.xml" > "$work/log" 2>&1 ||
    { echo "montec failed ($1)" >&2; cat "$work/log" >&2; exit 1; }
  awk '{ printf "%.2f", $1 + $2 }' "$work/time"
}

printf '%-8s %10s %10s %8s %10s\n' size new-s old-s old/new growth
previous_size=""
previous_time=""
for n in "${sizes[@]}"; do
  "$root/bench/ov3c/scale_models.sh" chain "$n" > "$work/model.ov"
  "$ov3c" --gts-xml "$work/model.xml" "$work/model.ov" > "$work/log" 2>&1 ||
    { echo "ov3c failed on chain $n" >&2; cat "$work/log" >&2; exit 1; }
  t_new=$(measure "$new/montec/montec" new)
  t_old="-"
  ratio="-"
  if [ -n "$old" ] && [ "$n" -le "$limit" ]; then
    t_old=$(measure "$old/montec/montec" old)
    for f in STOModel.cpp STOModel.hpp; do
      cmp -s "$work/new/$f" "$work/old/$f" || { echo "chain $n: $f differs" >&2; exit 1; }
    done
    ratio=$(awk -v a="$t_old" -v b="$t_new" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
  fi
  growth="-"
  if [ -n "$previous_time" ]; then
    growth=$(awk -v a="$t_new" -v b="$previous_time" -v m="$n" -v p="$previous_size" \
      'BEGIN { printf "%.1fx/%gx", (b > 0 ? a / b : 0), m / p }')
  fi
  printf '%-8s %10s %10s %8s %10s\n' "$n" "$t_new" "$t_old" "$ratio" "$growth"
  previous_size=$n
  previous_time=$t_new
done
