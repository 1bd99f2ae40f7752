#!/usr/bin/env bash
# Times treegen (Open-PSA and text fault trees written) on the bounded Integer counter of
# scale_models.sh, whose fault tree grows by one line per value, with one build or two: per size
# the time and peak memory of each build, each build's time against its time at the first size,
# and with two builds the ratio old/new and whether both outputs are the same byte for byte.
# Usage: bench/treegen/counter.sh <new-build-dir> [old-build-dir] [size...]
#   sizes 500 1000 2000 4000 8000 by default; the new build needs ov3c, both treegen (Release).
# A run over `limit` seconds (variable TREEGEN_COUNTER_LIMIT, 600 by default) is stopped and
# shown as a lower bound; the old build is not run on the sizes after one it could not finish.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
new=${1:?usage: counter.sh <new-build-dir> [old-build-dir] [size...]}
old=${2:-}
shift $(( $# >= 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500 1000 2000 4000 8000)
limit=${TREEGEN_COUNTER_LIMIT:-600}
ov3c=$new/ov3c/compiler/ov3c
for build in "$new" ${old:+"$old"}; do
  [ -x "$build/treegen/treegen" ] || { echo "no treegen in $build" >&2; exit 2; }
done
[ -x "$ov3c" ] || { echo "no ov3c in $new" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of a build: "<seconds> <peak MB>" on standard output, or ">limit -" when stopped.
run() {
  local build=$1 tag=$2
  rm -f "$work/$tag".*
  if /usr/bin/time -f '%e %M' -o "$work/time" timeout "$limit" "$build/treegen/treegen" \
       --no-trace --print-xml "$work/$tag.xml" --print-txt "$work/$tag.txt" "$work/model.xml" \
       > "$work/$tag.out" 2>&1; then
    awk '{ printf "%s %.0f\n", $1, $2 / 1024 }' "$work/time"
  else
    rm -f "$work/$tag.xml" "$work/$tag.txt"
    echo ">$limit -"
  fi
}

# a / b with one decimal; "-" when either is not a plain number.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    if (a !~ /^[0-9.]+$/ || b !~ /^[0-9.]+$/ || b == 0) print "-"; else printf "%.1f", a / b }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$old" ]; then
  printf '%7s %9s %8s %7s %9s %8s %7s %7s %7s\n' n "old (s)" "old MB" "old xN" \
    "new (s)" "new MB" "new xN" old/new output
else
  printf '%7s %9s %8s %7s\n' n "time (s)" "peak MB" "xN"
fi
firstNew=""
firstOld=""
oldGaveUp=""
for n in "${sizes[@]}"; do
  "$here/scale_models.sh" counter "$n" > "$work/model.ov"
  "$ov3c" --gts-xml "$work/model.xml" "$work/model.ov" > "$work/ov3c.out" 2>&1 \
    || { echo "ov3c failed on counter $n" >&2; cat "$work/ov3c.out" >&2; exit 1; }
  read -r newTime newMemory <<< "$(run "$new" new)"
  [ -n "$firstNew" ] || firstNew=$newTime
  if [ -z "$old" ]; then
    printf '%7s %9s %8s %7s\n' "$n" "$newTime" "$newMemory" "$(ratio "$newTime" "$firstNew")"
    continue
  fi
  if [ -n "$oldGaveUp" ]; then
    oldTime="$oldGaveUp"
    oldMemory="-"
  else
    read -r oldTime oldMemory <<< "$(run "$old" old)"
    case "$oldTime" in '>'*) oldGaveUp=$oldTime ;; esac
  fi
  [ -n "$firstOld" ] || firstOld=$oldTime
  same="-"
  if [ -f "$work/old.xml" ] && [ -f "$work/new.xml" ]; then
    if cmp -s "$work/old.xml" "$work/new.xml" && cmp -s "$work/old.txt" "$work/new.txt"; then
      same=same
    else
      same=DIFFERS
    fi
  fi
  printf '%7s %9s %8s %7s %9s %8s %7s %7s %7s\n' "$n" "$oldTime" "$oldMemory" \
    "$(ratio "$oldTime" "$firstOld")" "$newTime" "$newMemory" "$(ratio "$newTime" "$firstNew")" \
    "$(ratio "$oldTime" "$newTime")" "$same"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
