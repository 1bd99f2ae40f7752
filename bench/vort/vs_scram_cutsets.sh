#!/usr/bin/env bash
# Wall time of vort's minimal cutsets (BDD, ZBDD of its minimal solutions, every cutset printed)
# against scram's BDD qualitative analysis on the same Open-PSA files: whole processes, each pinned
# to one core, the lower of several runs; per model both times, their ratio and both numbers of
# minimal cutsets (which must agree), then the median, geometric mean and worst ratio.
#   bench/vort/vs_scram_cutsets.sh [--runs N] [--limit S] [--core C] [--order K] [--trees "N..."]
#                                  [--no-trees] [--only "NAME..."] [--host2 BUILD] <build-dir> [models-dir]
# The build dir is a Release build with vorthost; scram must be on the PATH. models-dir (default
# ../shared/bench/opsa beside the repository) is searched for *.xml below it; --only keeps the
# models of these base names. scram runs as "scram --bdd -l K" (K 10000 by default: no cutset of
# the public models is that long, so both tools list every minimal cutset). Both write their
# whole listing (vort through descriptor 3, scram on its standard output) into a reader on
# another core that counts it, so that the disk plays no part. --host2 times a second build's
# vorthost too (say the build of the main branch) and adds its time and the new/old ratio.
# The generated trees are those of vs_scram.sh ("local" and "global" sharing; fault_trees.sh).
set -uo pipefail

runs=2
limit=600
core=2
order=10000
trees="5000 20000"
only=
build2=
repo=$(cd "$(dirname "$0")/../.." && pwd)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --limit) limit=${2:?--limit needs seconds}; shift 2 ;;
    --core) core=${2:?--core needs a core number}; shift 2 ;;
    --order) order=${2:?--order needs a number}; shift 2 ;;
    --trees) trees=${2?--trees needs sizes}; shift 2 ;;
    --no-trees) trees=; shift ;;
    --only) only=${2?--only needs names}; shift 2 ;;
    --host2) build2=${2:?--host2 needs a build dir}; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] && [ $# -le 2 ] || {
  echo "usage: $0 [--runs N] [--limit S] [--core C] [--order K] [--trees \"N...\"] [--no-trees] [--only \"NAME...\"] [--host2 BUILD] <build-dir> [models-dir]" >&2
  exit 2
}
build=$(cd "$1" && pwd) || exit 2
models=${2:-$repo/../shared/bench/opsa}
host=$build/vort/host/vorthost
[ -x "$host" ] || { echo "no vorthost in $build/vort/host" >&2; exit 2; }
host2=
if [ -n "$build2" ]; then
  host2=$(cd "$build2" && pwd)/vort/host/vorthost
  [ -x "$host2" ] || { echo "no vorthost in $build2/vort/host" >&2; exit 2; }
fi
command -v scram > /dev/null || { echo "scram is not on the PATH" >&2; exit 2; }
command -v taskset > /dev/null || { echo "taskset is needed to pin the runs" >&2; exit 2; }
[ "$runs" -ge 1 ] 2> /dev/null || { echo "--runs needs a positive number" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vs_scram_cutsets.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/fault_trees.sh"

# The lower wall time of $runs runs, in seconds; sets best, status (124 when a run passed the
# limit, which then stands for the time) and count (the reader's figure of the last run).
#   measure vort <host> <script>   or   measure scram <file>
measure() {
  local kind=$1 start end t i
  shift
  best=
  status=0
  count=
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    if [ "$kind" = vort ]; then
      # The listing goes to descriptor 3, a pipe into the reader; it has five lines of heading.
      timeout "$limit" taskset -c "$core" "$1" "$2" 3>&1 > "$work/out" 2>&1 | wc -l > "$work/count"
      status=${PIPESTATUS[0]}
      count=$(( $(cat "$work/count") - 5 ))
    else
      timeout "$limit" taskset -c "$core" scram --bdd -l "$order" "$1" 2> "$work/out" |
        { grep -m 1 -o "<sum-of-products [^>]*products=\"[0-9]*\"" | sed 's/.*products="//; s/"$//'
          cat > /dev/null; } > "$work/count"
      status=${PIPESTATUS[0]}
      count=$(cat "$work/count")
    fi
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ "$status" -ne 0 ]; then best=$t; return; fi
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
}

files=()
while IFS= read -r f; do
  name=$(basename "$f" .xml)
  if [ -n "$only" ] && ! grep -qw -- "$name" <<< "$only"; then continue; fi
  files+=("$f")
done < <(find "$models" -name '*.xml' | sort)
for n in $trees; do
  for kind in local global; do
    name=random_${kind}_$n
    if [ -n "$only" ] && ! grep -qw -- "$name" <<< "$only"; then continue; fi
    generate "$n" "$kind" > "$work/$name.xml"
    files+=("$work/$name.xml")
  done
done

if [ -n "$host2" ]; then
  printf '%-20s %10s %10s %-5s %9s %9s %8s %9s %8s\n' model vort_mcs scram_mcs agree vort_s scram_s ratio old_s new/old
else
  printf '%-20s %10s %10s %-5s %9s %9s %8s\n' model vort_mcs scram_mcs agree vort_s scram_s ratio
fi
ratios=()
failures=0
disagreements=0
for file in "${files[@]}"; do
  name=$(basename "$file" .xml)
  top=$(top_of "$file")
  printf 'load model "%s" format = open-psa;\nbuild BDD %s;\nbuild ZBDD-from-BDD %s;\nprint minimal-cutsets %s mission-time = 8760 print-minimal-cutset-rank = true print-minimal-cutset-order = false print-minimal-cutset-probability = true print-minimal-cutset-contribution = true print-minimal-cutset-failure-intensity = false output = "%s";\n' \
    "$file" "$top" "$top" "$top" /dev/fd/3 > "$work/$name.vs"

  measure vort "$host" "$work/$name.vs"
  vstatus=$status vwall=$best vn=$count
  [ "$vstatus" -eq 0 ] || vn="fail($vstatus)"
  [ "$vstatus" -eq 124 ] && vwall=">$limit"

  owall=-
  ratio2=-
  if [ -n "$host2" ]; then
    measure vort "$host2" "$work/$name.vs"
    owall=$best
    [ "$status" -eq 124 ] && owall=">$limit"
    [ "$status" -eq 0 ] && [ "$vstatus" -eq 0 ] &&
      ratio2=$(awk -v a="$vwall" -v b="$owall" 'BEGIN { printf "%.3f", a / b }')
  fi

  measure scram "$file"
  sstatus=$status swall=$best sn=$count
  [ "$sstatus" -eq 0 ] && [ -n "$sn" ] || sn="fail($sstatus)"
  [ "$sstatus" -eq 124 ] && swall=">$limit"

  agree=-
  ratio=-
  if [[ $sn == fail* ]]; then
    failures=$((failures + 1))
  elif [[ $vn == fail* ]]; then
    # scram solved it and vort did not: counts as the limit, so that it weighs in the summary.
    failures=$((failures + 1))
    ratio=$(awk -v a="$limit" -v b="$swall" 'BEGIN { printf "%.3f", a / b }')
    ratios+=("$ratio $name")
  else
    if [ "$vn" = "$sn" ]; then agree=yes; else agree=NO; disagreements=$((disagreements + 1)); fi
    ratio=$(awk -v a="$vwall" -v b="$swall" 'BEGIN { printf "%.3f", a / b }')
    ratios+=("$ratio $name")
  fi
  if [ -n "$host2" ]; then
    printf '%-20s %10s %10s %-5s %9s %9s %8s %9s %8s\n' "$name" "$vn" "$sn" "$agree" "$vwall" "$swall" "$ratio" "$owall" "$ratio2"
  else
    printf '%-20s %10s %10s %-5s %9s %9s %8s\n' "$name" "$vn" "$sn" "$agree" "$vwall" "$swall" "$ratio"
  fi
done

if [ ${#ratios[@]} -gt 0 ]; then
  printf '%s\n' "${ratios[@]}" | sort -g | awk -v f="$failures" -v d="$disagreements" '
    { v[NR] = $1; w[NR] = $2; s += log($1) }
    END {
      med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "models %d compared (a vort failure counts as the limit), %d failed, %d disagree\n", NR, f, d
      printf "ratio vort/scram: median %.3f, geometric mean %.3f, worst %.3f (%s)\n", med, exp(s / NR), v[NR], w[NR] }'
fi
