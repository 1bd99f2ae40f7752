#!/usr/bin/env bash
# Times pathgen's search on the chain models of bench/ov3c/scale_models.sh (each failure turns
# off every flow downstream; the target is the chain's end down, sequences of one firing at
# most, as in bench/walksim/scale.sh) and prints CPU time and peak memory per size. Given a
# second build, runs old and new in turn on each size, prints the ratios old/new and checks
# that both wrote the same standard output and sequences.
# Usage: bench/pathgen/scale.sh <new-build-dir> [old-build-dir] [--length L] [N...]
#   (default N: 1000 2000 5000 10000, L: 1). Build in Release (ov3c, pathgen); needs
#   /usr/bin/time. A run over `limit` seconds (variable PATHGEN_SCALE_LIMIT, 1800 by default)
#   is stopped and shown as a lower bound.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
new=$(cd "${1:?usage: scale.sh <new-build-dir> [old-build-dir] [--length L] [N...]}" && pwd)
shift
old=
if [ $# -gt 0 ] && [ -d "$1" ]; then old=$(cd "$1" && pwd); shift; fi
length=1
if [ $# -ge 2 ] && [ "$1" = --length ]; then length=$2; shift 2; fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 2000 5000 10000)
limit=${PATHGEN_SCALE_LIMIT:-1800}
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time" >&2; exit 2; }
for b in "$new" $old; do
  [ -x "$b/pathgen/pathgen" ] || { echo "no pathgen in $b" >&2; exit 2; }
done
[ -x "$new/ov3c/compiler/ov3c" ] || { echo "no ov3c in $new" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/config.xml" <<EOF
<?xml version="1.0"?>
<ov3seqgen>
  <calculation name="end down">
    <property>
      <target observer="down" value="true"/>
      <constraint type="max-length" value="$length"/>
    </property>
    <sequences number="-1"/>
    <results type="TXT" file="sequences.txt"/>
  </calculation>
</ov3seqgen>
EOF

# One run in its own folder $work/<tag>: prints "<CPU seconds> <peak KB>" (CPU ">limit" when
# stopped); the folder keeps the standard output followed by the sequences.
run() {
  local build=$1 tag=$2
  rm -rf "${work:?}/$tag" && mkdir "$work/$tag"
  if (cd "$work/$tag" && /usr/bin/time -f '%U %S %M' -o time timeout "$limit" \
        "$build/pathgen/pathgen" -c "$work/config.xml" "$work/model.xml" > out 2>&1); then
    [ ! -f "$work/$tag/sequences.txt" ] || cat "$work/$tag/sequences.txt" >> "$work/$tag/out"
    awk '{ printf "%.2f %d", $1 + $2, $3 }' "$work/$tag/time"
  else
    echo ">$limit 0"
  fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$old" ]; then
  printf '%-7s %10s %10s %8s %12s %12s %8s %s\n' N "old CPU s" "new CPU s" old/new \
    "old peak KB" "new peak KB" old/new output
else
  printf '%-7s %10s %12s\n' N "CPU s" "peak KB"
fi
for n in "${sizes[@]}"; do
  "$here/../ov3c/scale_models.sh" chain "$n" |
    sed "\$ s/^end\$/  observer Boolean down = not C$n.output;\nend/" > "$work/model.ov"
  "$new/ov3c/compiler/ov3c" --gts-xml "$work/model.xml" "$work/model.ov" > /dev/null
  read -r tn mn <<< "$(run "$new" new)"
  if [ -n "$old" ]; then
    read -r to mo <<< "$(run "$old" old)"
    same=same
    cmp -s <(grep -v -i time "$work/new/out") <(grep -v -i time "$work/old/out") || same=DIFFERENT
    printf '%-7s %10s %10s %8s %12s %12s %8s %s\n' "$n" "$to" "$tn" "$(ratio "$to" "$tn")" \
      "$mo" "$mn" "$(ratio "$mo" "$mn")" "$same"
  else
    printf '%-7s %10s %12s\n' "$n" "$tn" "$mn"
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
