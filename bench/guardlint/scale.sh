#!/usr/bin/env bash
# Times guardlint on the GTS XML that ov3c writes for the chain models of
# bench/ov3c/scale_models.sh, and prints, per size, the median wall time and median peak resident
# memory of several runs, the file's size and the ratio of peak memory to file size.
# Usage: bench/guardlint/scale.sh <build-dir> [runs] [N...]   (default N: 10000 100000)
# Build the benchmarks in Release first (-DCMAKE_BUILD_TYPE=Release -DOVT_BUILD_BENCH=ON).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: scale.sh <build-dir> [runs] [N...]}
runs=${2:-3}
shift $(( $# >= 2 ? 2 : 1 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
ov3c=$build/ov3c/compiler/ov3c
guardlint=$build/guardlint/guardlint
[ -x "$ov3c" ] && [ -x "$guardlint" ] || { echo "no ov3c or guardlint in $build" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Timings on a shared machine mean little without its load: shown before and after.
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %10s %12s %12s %8s\n' N "time (s)" "peak (MB)" "file (MB)" "peak/file"
for n in "${sizes[@]}"; do
  "$here/../ov3c/scale_models.sh" chain "$n" > "$work/model.ov"
  "$ov3c" --gts-xml "$work/model.xml" "$work/model.ov" > /dev/null
  : > "$work/times"
  : > "$work/peaks"
  for ((r = 0; r < runs; r++)); do
    status=0
    /usr/bin/time -f '%e %M' -o "$work/time" "$guardlint" -o "$work/report" "$work/model.xml" \
      > /dev/null 2>&1 || status=$?
    [ "$status" -eq 0 ] || { echo "guardlint exited $status on chain $n" >&2; exit 1; }
    read -r seconds kb < "$work/time"
    echo "$seconds" >> "$work/times"
    echo "$kb" >> "$work/peaks"
  done
  bytes=$(stat -c %s "$work/model.xml")
  peak=$(median < "$work/peaks")
  printf '%-8s %10s %12.0f %12.1f %8.2f\n' "$n" "$(median < "$work/times")" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(awk -v k="$peak" -v b="$bytes" 'BEGIN { print k * 1024 / b }')"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
