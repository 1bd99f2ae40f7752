#!/usr/bin/env bash
# Runs two builds of treegen on the same models and compares their outputs byte for byte (the
# Open-PSA and text fault trees, standard output, exit code), on the default route and with
# --no-prime-implicants, the fixtures with --boolean too (the glue benchmarks are too wide for
# it). Models: the GTS fixtures of treegen's tests, the glue
# benchmarks of scale_models.sh and random observers (random_observers.sh, seeds 1..R).
# Usage: bench/treegen/compare_builds.sh <new-build-dir> <old-build-dir> [R] [scale-model...]
#   a scale model is series:N, parallel:N, kofn:N:K or counter:N (by default a few whose text
#   form both builds can write: that form writes out every path of the compiled tree, C(N,K) of
#   them for kofn, so kofn:1000:3 is 7 GB and kofn:60:20 more than a disk holds; scale.sh
#   compares the Open-PSA documents of the large ones).
# Both builds need treegen, the new one ov3c. Prints one line per difference and a summary;
# exits 1 when some output differs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
new=${1:?usage: compare_builds.sh <new-build-dir> <old-build-dir> [R] [scale-model...]}
old=${2:?usage: compare_builds.sh <new-build-dir> <old-build-dir> [R] [scale-model...]}
randoms=${3:-200}
shift $(( $# >= 3 ? 3 : $# ))
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(series:1000 parallel:1000 kofn:300:2 kofn:200:3 kofn:60:4
                                   counter:2000)
limit=${TREEGEN_COMPARE_LIMIT:-120}
ov3c=$new/ov3c/compiler/ov3c
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/models"

for model in "$root"/tests/data/treegen/*.xml "$root"/tests/data/treegen/e2e/*.xml; do
  case "$model" in *_expected.xml|*.opsa.xml) continue ;; esac
  cp "$model" "$work/models/fixture_$(basename "$model")"
done
for model in "${scales[@]}"; do
  IFS=: read -r kind a b <<< "$model"
  "$here/scale_models.sh" "$kind" "$a" ${b:+"$b"} > "$work/model.ov"
  "$ov3c" --gts-xml "$work/models/scale_${model//:/_}.xml" "$work/model.ov" > /dev/null
done
for ((seed = 1; seed <= randoms; seed++)); do
  "$here/random_observers.sh" "$seed" > "$work/model.ov"
  "$ov3c" --gts-xml "$work/models/random_$seed.xml" "$work/model.ov" > /dev/null
done

# One run: outputs in $work/<tag>.{xml,txt,out,rc}; output names and times masked in standard
# output.
run() {
  local build=$1 tag=$2 model=$3
  shift 3
  rm -f "$work/$tag".*
  set +e
  timeout "$limit" "$build/treegen/treegen" --no-trace "$@" --print-xml "$work/$tag.xml" \
    --print-txt "$work/$tag.txt" "$model" > "$work/$tag.out" 2>&1
  echo $? > "$work/$tag.rc"
  set -e
  sed -i -e "s|$work/$tag|OUT|g" -e 's/time: [0-9.e+-]*s/time: TIME/' "$work/$tag.out"
}

same=0
differ=0
for model in "$work"/models/*.xml; do
  routes=(default --no-prime-implicants)
  case "$model" in */fixture_*) routes+=(--boolean) ;; esac
  for route in "${routes[@]}"; do
    options=()
    [ "$route" = default ] || options=("$route")
    run "$new" new "$model" ${options[@]+"${options[@]}"}
    run "$old" old "$model" ${options[@]+"${options[@]}"}
    ok=1
    for part in xml txt out rc; do
      if [ -f "$work/new.$part" ] || [ -f "$work/old.$part" ]; then
        cmp -s "$work/new.$part" "$work/old.$part" || ok=0
      fi
    done
    if [ $ok = 1 ]; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "DIFFERS: $(basename "$model") $route (exit codes: new $(cat "$work/new.rc"), old $(cat "$work/old.rc"))"
    fi
  done
done
echo "$same runs the same, $differ differ"
[ $differ = 0 ]
