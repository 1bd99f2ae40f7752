#!/usr/bin/env bash
# Runs walksim (verbose, a script of firings, back-steps and prints; traced with and without the
# assertion optimised, and untraced) and pathgen on every GTS file under tests/data and on
# generated chain, nested and sync models with two builds, and lists every case whose outputs
# differ. For engine changes that must keep every output byte for byte.
# Usage: bench/gtsengine/compare_builds.sh <old-build-dir> <new-build-dir>
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
old=$(cd "${1:?usage: compare_builds.sh <old-build-dir> <new-build-dir>}" && pwd)
new=$(cd "${2:?usage: compare_builds.sh <old-build-dir> <new-build-dir>}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/models"

# Generated models: chains (with an observer on the end), nested blocks, synchronisations.
for n in 1 2 7 40 150; do
  "$root/bench/ov3c/scale_models.sh" chain "$n" |
    sed "\$ s/^end\$/  observer Boolean down = not C$n.output;\nend/" > "$work/chain$n.ov"
  "$new/ov3c/compiler/ov3c" --gts-xml "$work/models/chain$n.xml" "$work/chain$n.ov" > /dev/null
done
for d in 1 3 9; do
  "$root/bench/ov3c/scale_models.sh" nested "$d" > "$work/nested$d.ov"
  "$new/ov3c/compiler/ov3c" --gts-xml "$work/models/nested$d.xml" "$work/nested$d.ov" > /dev/null
done
"$root/bench/ov3c/scale_models.sh" sync 3 2 > "$work/sync.ov"
"$new/ov3c/compiler/ov3c" --gts-xml "$work/models/sync.xml" "$work/sync.ov" > /dev/null
for f in $(grep -rl --include='*.xml' '<define-block' "$root/tests/data" "$root/examples"); do
  cp "$f" "$work/models/$(echo "${f#$root/}" | tr / _)"
done

# One walksim script for every model: fire the first enabled transition again and again, step
# back, fire by index, and print everything.
{
  echo "print tr"
  for i in $(seq 1 12); do echo "fire -f"; echo "fire -i"; done
  echo "print v"; echo "print o"; echo "print h"
  echo "back"; echo "back"; echo "fire 1"; echo "fire 0"; echo "print v"; echo "print tr"
  echo "quit"
} > "$work/script.in"

# pathgen: every observer of the model, true and false, sequences up to three events; each
# calculation has a results file of its own (pathgen refuses two results on one file).
pathgen_config() {
  echo '<?xml version="1.0"?>'
  echo '<ov3seqgen>'
  grep -o '<define-observer name="[^"]*"' "$1" | sed 's/.*name="\([^"]*\)"/\1/' | head -3 |
    while read -r o; do
      for v in true false; do
        echo "  <calculation name=\"$o $v\"><property><target observer=\"$o\" value=\"$v\"/>"
        echo "    <constraint type=\"max-length\" value=\"3\"/></property>"
        echo "    <sequences number=\"-1\"/><results type=\"TXT\" file=\"out_${o}_$v.txt\"/>"
        echo "  </calculation>"
      done
    done
  echo '</ov3seqgen>'
}

differ=0
cases=0
for model in "$work"/models/*.xml; do
  name=$(basename "$model")
  pathgen_config "$model" > "$work/config.xml"
  for b in old new; do
    dir=$work/$b
    rm -rf "$dir" && mkdir -p "$dir"
    bin=$([ $b = old ] && echo "$old" || echo "$new")
    (cd "$dir" && timeout 120 "$bin/walksim/walksim" --trace -v "$model" < "$work/script.in" \
      > walksim.out 2>&1; echo "exit $?" >> walksim.out)
    (cd "$dir" && timeout 120 "$bin/walksim/walksim" -O assertion --trace -v "$model" \
      < "$work/script.in" > optimized.out 2>&1; echo "exit $?" >> optimized.out)
    # Without a trace the engine takes its incremental road.
    (cd "$dir" && timeout 120 "$bin/walksim/walksim" -v "$model" < "$work/script.in" \
      > untraced.out 2>&1; echo "exit $?" >> untraced.out)
    (cd "$dir" && timeout 120 "$bin/pathgen/pathgen" -v -c "$work/config.xml" "$model" \
      > pathgen.out 2>&1 < /dev/null; echo "exit $?" >> pathgen.out; cat out_*.txt >> pathgen.out 2>/dev/null)
  done
  for out in walksim.out optimized.out untraced.out pathgen.out; do
    cases=$((cases + 1))
    # Timings differ from run to run.
    if ! diff -q <(grep -v -i 'time' "$work/old/$out") <(grep -v -i 'time' "$work/new/$out") > /dev/null; then
      echo "DIFFERENT: $name $out"
      differ=$((differ + 1))
    fi
  done
done
echo "$cases outputs compared, $differ different"
[ "$differ" -eq 0 ]
