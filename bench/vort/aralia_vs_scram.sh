#!/usr/bin/env bash
# Top-gate probability of the Aralia fault trees (Open-PSA) by vort's BDD and by scram's, side
# by side: value of each, agreement to 6 significant digits, wall time, ratio, peak memory.
#   bench/vort/aralia_vs_scram.sh [--limit S] [--models DIR] <build-dir>
# The build dir is a Release build with vorthost; scram must be on the PATH. The models are read
# in place; each run works on a copy in a temporary folder where every basic event has
# probability 0.01, so that both tools see the same numbers whatever the files say.
set -uo pipefail

limit=120
models=/work/shared/bench/opsa/aralia
while [ $# -gt 1 ]; do
  case "$1" in
    --limit) limit=${2:?--limit needs seconds}; shift 2 ;;
    --models) models=${2:?--models needs a folder}; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--limit S] [--models DIR] <build-dir>" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
host=$build/vort/host/vorthost
[ -x "$host" ] || { echo "no vorthost in $build/vort/host" >&2; exit 2; }
command -v scram > /dev/null || { echo "scram is not on the PATH" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed for peak memory" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/aralia_vs_scram.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The top gate: the first gate defined that no gate refers to.
top_of() {
  local defined used
  defined=$(grep -o '<define-gate name="[^"]*"' "$1" | sed 's/.*name="//; s/"$//')
  used=$(grep -o '<gate name="[^"]*"' "$1" | sed 's/.*name="//; s/"$//' | sort -u)
  for g in $defined; do
    if ! grep -qxF "$g" <<< "$used"; then echo "$g"; return; fi
  done
}

# Every basic event at 0.01: the value of each define-basic-event becomes <float value="0.01"/>.
rewrite() {
  awk '
    /<define-basic-event/ { inside = 1 }
    inside && /<float value="/ { sub(/<float value="[^"]*"/, "<float value=\"0.01\"") }
    /<\/define-basic-event>/ { inside = 0 }
    { print }' "$1" > "$2"
}

# Runs a command under the time limit: sets wall (s), mem (KiB) and status.
measure() {
  local out=$1; shift
  /usr/bin/time -f '%e %M' -o "$work/time" timeout "$limit" "$@" > "$out" 2> "$out.err"
  status=$?
  read -r wall mem < <(tail -n 1 "$work/time")
  [ "$status" -eq 124 ] && wall=">$limit"
}

printf '%-9s %-16s %-16s %-5s %9s %9s %8s %10s %10s\n' \
  model vort scram agree vort_s scram_s ratio vort_KiB scram_KiB
ratios=()
failures=0
disagreements=0
for file in "$models"/*.xml; do
  name=$(basename "$file" .xml)
  copy=$work/$name.xml
  rewrite "$file" "$copy"
  top=$(top_of "$copy")

  printf 'load model "%s" format = open-psa;\nbuild BDD %s;\ncompute probability %s mission-time = 1.0 output = "%s";\n' \
    "$copy" "$top" "$top" "$work/$name.p.txt" > "$work/$name.vs"
  rm -f "$work/$name.p.txt"
  measure "$work/$name.vort.out" "$host" "$work/$name.vs"
  vstatus=$status vwall=$wall vmem=$mem
  vp=$(tail -n 1 "$work/$name.p.txt" 2> /dev/null | cut -f 2)
  [ "$vstatus" -eq 0 ] && [ -n "$vp" ] || vp="fail($vstatus)"

  measure "$work/$name.scram.out" scram --bdd --probability true -l 1 "$copy"
  sstatus=$status swall=$wall smem=$mem
  sp=$(grep -o "<sum-of-products name=\"$top\"[^>]* probability=\"[^\"]*\"" "$work/$name.scram.out" |
       sed 's/.*probability="//; s/"$//')
  [ "$sstatus" -eq 0 ] && [ -n "$sp" ] || sp="fail($sstatus)"

  agree=-
  ratio=-
  if [[ $vp == fail* || $sp == fail* ]]; then
    failures=$((failures + 1))
  else
    agree=$(awk -v a="$vp" -v b="$sp" 'BEGIN {
      d = a - b; if (d < 0) d = -d; m = (a < 0 ? -a : a); n = (b < 0 ? -b : b); if (n > m) m = n
      same = sprintf("%.5e", a) == sprintf("%.5e", b)
      print (same || d <= 5e-6 * m + 1e-300) ? "yes" : "NO" }')
    [ "$agree" = yes ] || disagreements=$((disagreements + 1))
    ratio=$(awk -v a="$vwall" -v b="$swall" 'BEGIN { if (b < 0.01) b = 0.01; printf "%.2f", a / b }')
    ratios+=("$ratio")
  fi
  printf '%-9s %-16s %-16s %-5s %9s %9s %8s %10s %10s\n' \
    "$name" "$vp" "$sp" "$agree" "$vwall" "$swall" "$ratio" "$vmem" "$smem"
  if [[ $vp == fail* ]]; then sed 's/^/    vort: /' "$work/$name.vort.out.err" | head -n 3; fi
  if [[ $sp == fail* ]]; then sed 's/^/    scram: /' "$work/$name.scram.out.err" | head -n 3; fi
done

median=-
if [ ${#ratios[@]} -gt 0 ]; then
  median=$(printf '%s\n' "${ratios[@]}" | sort -g |
           awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
fi
echo "models ${#ratios[@]} compared, $failures failed, $disagreements disagree;" \
     "median wall-time ratio vort/scram $median (times under 0.01 s count as 0.01 s)"
