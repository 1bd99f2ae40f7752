#!/usr/bin/env bash
# Wall time of vort's BDD probability against scram's on the same Open-PSA files: whole processes,
# mission time 8760 for both, each pinned to one core, the lower of several runs; per model both
# times and their ratio, then the median and the geometric mean of the ratios.
#   bench/vort/vs_scram.sh [--runs N] [--limit S] [--core C] [--trees "N..."] [--no-trees]
#                          [--kinds "K..."] [--heuristic H] <build-dir> [models-dir]
# The build dir is a Release build with vorthost; scram must be on the PATH. models-dir (default
# ../shared/bench/opsa beside the repository) is searched for *.xml below it. The generated trees
# (--trees, default "5000 20000 100000" basic events) come in three kinds (--kinds, default all):
# "local", where a gate reuses an event of its own subtree, "global", where it may come from
# anywhere, and "hub", where every gate above the leaves reuses one of the same 40 events.
# --heuristic runs vort with that variable ordering (pure-DFLM, DFLM, CPFLM, SCG-OAF, SCG-DPN)
# instead of its default, to compare the orderings on the same models.
set -uo pipefail

runs=2
limit=120
core=2
trees="5000 20000 100000"
kinds="local global hub"
heuristic=
repo=$(cd "$(dirname "$0")/../.." && pwd)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --limit) limit=${2:?--limit needs seconds}; shift 2 ;;
    --core) core=${2:?--core needs a core number}; shift 2 ;;
    --trees) trees=${2?--trees needs sizes}; shift 2 ;;
    --no-trees) trees=; shift ;;
    --kinds) kinds=${2?--kinds needs kinds}; shift 2 ;;
    --heuristic) heuristic=${2:?--heuristic needs a name}; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] && [ $# -le 2 ] || {
  echo "usage: $0 [--runs N] [--limit S] [--core C] [--trees \"N...\"] [--no-trees] [--kinds \"K...\"] [--heuristic H] <build-dir> [models-dir]" >&2
  exit 2
}
build=$(cd "$1" && pwd) || exit 2
models=${2:-$repo/../shared/bench/opsa}
host=$build/vort/host/vorthost
[ -x "$host" ] || { echo "no vorthost in $build/vort/host" >&2; exit 2; }
command -v scram > /dev/null || { echo "scram is not on the PATH" >&2; exit 2; }
command -v taskset > /dev/null || { echo "taskset is needed to pin the runs" >&2; exit 2; }
[ "$runs" -ge 1 ] 2> /dev/null || { echo "--runs needs a positive number" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vs_scram.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/fault_trees.sh"

# The lower wall time of $runs runs of a command on one core, in seconds; sets best and status
# (124 when a run passed the limit, which then stands for the time).
measure() {
  local out=$1 start end t i
  shift
  best=
  status=0
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    timeout "$limit" taskset -c "$core" "$@" > "$out" 2> "$out.err"
    status=$?
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ "$status" -ne 0 ]; then best=$t; return; fi
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
}

files=()
while IFS= read -r f; do files+=("$f"); done < <(find "$models" -name '*.xml' | sort)
for n in $trees; do
  for kind in $kinds; do
    generate "$n" "$kind" > "$work/random_${kind}_$n.xml"
    files+=("$work/random_${kind}_$n.xml")
  done
done

printf '%-22s %-14s %-14s %-5s %9s %9s %8s\n' model vort scram agree vort_s scram_s ratio
ratios=()
failures=0
disagreements=0
for file in "${files[@]}"; do
  name=$(basename "$file" .xml)
  top=$(top_of "$file")
  {
    [ -z "$heuristic" ] || printf 'set option variable-ordering-heuristic %s;\n' "$heuristic"
    printf 'load model "%s" format = open-psa;\nbuild BDD %s;\ncompute probability %s mission-time = 8760 output = "%s";\n' \
      "$file" "$top" "$top" "$work/$name.p.txt"
  } > "$work/$name.vs"

  rm -f "$work/$name.p.txt"
  measure "$work/$name.vort.out" "$host" "$work/$name.vs"
  vstatus=$status vwall=$best
  vp=$(tail -n 1 "$work/$name.p.txt" 2> /dev/null | cut -f 2)
  [ "$vstatus" -eq 0 ] && [ -n "$vp" ] || vp="fail($vstatus)"
  [ "$vstatus" -eq 124 ] && vwall=">$limit"

  measure "$work/$name.scram.out" scram --bdd --probability true --mission-time 8760 -l 1 "$file"
  sstatus=$status swall=$best
  sp=$(grep -o "<sum-of-products name=\"$top\"[^>]* probability=\"[^\"]*\"" "$work/$name.scram.out" |
       sed 's/.*probability="//; s/"$//')
  [ "$sstatus" -eq 0 ] && [ -n "$sp" ] || sp="fail($sstatus)"
  [ "$sstatus" -eq 124 ] && swall=">$limit"

  agree=-
  ratio=-
  if [[ $sp == fail* ]]; then
    failures=$((failures + 1))
  elif [[ $vp == fail* ]]; then
    # scram solved it and vort did not: counts as the limit, so that it weighs in the summary.
    failures=$((failures + 1))
    ratio=$(awk -v a="$limit" -v b="$swall" 'BEGIN { printf "%.3f", a / b }')
    ratios+=("$ratio")
  else
    agree=$(awk -v a="$vp" -v b="$sp" 'BEGIN {
      d = a - b; if (d < 0) d = -d; m = (a < 0 ? -a : a); n = (b < 0 ? -b : b); if (n > m) m = n
      print (sprintf("%.5e", a) == sprintf("%.5e", b) || d <= 5e-6 * m + 1e-300) ? "yes" : "NO" }')
    [ "$agree" = yes ] || disagreements=$((disagreements + 1))
    ratio=$(awk -v a="$vwall" -v b="$swall" 'BEGIN { printf "%.3f", a / b }')
    ratios+=("$ratio")
  fi
  printf '%-22s %-14s %-14s %-5s %9s %9s %8s\n' "$name" "$vp" "$sp" "$agree" "$vwall" "$swall" "$ratio"
done

if [ ${#ratios[@]} -gt 0 ]; then
  printf '%s\n' "${ratios[@]}" | sort -g | awk -v f="$failures" -v d="$disagreements" '
    { v[NR] = $1; s += log($1) }
    END {
      med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "models %d compared (a vort failure counts as the limit), %d failed, %d disagree\n", NR, f, d
      printf "ratio vort/scram: median %.3f, geometric mean %.3f\n", med, exp(s / NR) }'
fi
