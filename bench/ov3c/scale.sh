#!/usr/bin/env bash
# Times ov3c --gts-xml on the generated scale models (scale_models.sh) and prints, per model, the
# median wall time and median peak resident memory of several runs and the size of the GTS XML.
# Usage: bench/ov3c/scale.sh <build-dir> [runs] [model...]
#   a model is chain:N, nested:D or sync:K:A; by default the sizes of the reference table.
# Build the benchmarks in Release first (-DCMAKE_BUILD_TYPE=Release -DOVT_BUILD_BENCH=ON).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: scale.sh <build-dir> [runs] [model...]}
runs=${2:-3}
shift $(( $# >= 2 ? 2 : 1 ))
models=("$@")
[ ${#models[@]} -gt 0 ] || models=(chain:1000 chain:10000 chain:100000 nested:250 nested:500
                                   nested:1000 sync:8:3 sync:9:3 sync:10:3)
ov3c=$build/ov3c/compiler/ov3c
[ -x "$ov3c" ] || { echo "no ov3c in $build" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# median of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Timings on a shared machine mean little without its load: shown before and after.
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %10s %12s %14s\n' model "time (s)" "peak (MB)" "GTS XML (MB)"
for model in "${models[@]}"; do
  IFS=: read -r kind a b <<< "$model"
  "$here/scale_models.sh" "$kind" "$a" ${b:+"$b"} > "$work/model.ov"
  : > "$work/times"
  : > "$work/peaks"
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -f '%e %M' -o "$work/time" "$ov3c" --gts-xml "$work/model.xml" "$work/model.ov" \
      > "$work/out" 2>&1 || { echo "ov3c failed on $model" >&2; cat "$work/out" >&2; exit 1; }
    read -r seconds kb < "$work/time"
    echo "$seconds" >> "$work/times"
    echo "$kb" >> "$work/peaks"
  done
  bytes=$(stat -c %s "$work/model.xml")
  printf '%-14s %10s %12.0f %14.1f\n' "$model" "$(median < "$work/times")" \
    "$(median < "$work/peaks" | awk '{ print $1 / 1024 }')" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
