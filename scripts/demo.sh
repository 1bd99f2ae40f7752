#!/usr/bin/env bash
# Builds the tool chain in Release, installs its programs into <build>/bin (libvort.so into
# <build>/lib), and runs it end to end on the bundled example: ov3c compiles
# the Orvane model into GTS text and GTS XML with its counts, guardlint type-checks the XML, and
# walksim steps through it and saves its state as a model that reloads in that state, and pathgen
# lists the event sequences that lose the supply, the first of which walksim replays, treegen
# compiles the model into fault trees (Open-PSA XML and text) and shows the one of lost = true,
# montec writes the C++ simulation of the model, which the bundled runtime turns into a simulator
# that estimates `lost`, and vorthost runs vort scripts through the engine's shared library.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${OVT_DEMO_BUILD_DIR:-build/release}
mkdir -p "$build"
log=$build/demo-build.log
echo "== Building the tool chain in Release into $build (log: $log)"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVT_BUILD_TESTS=OFF &&
       cmake --build "$build" -j "$(nproc)" &&
       cmake --install "$build" --prefix "$build"; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "The build failed: see $log" >&2
  exit 1
fi
echo "The programs are in $build/bin."

out=$build/demo
rm -rf "$out"
mkdir -p "$out"
model=examples/pumps.ov
echo
echo "== ov3c: compiling $model"
"$build/ov3c/compiler/ov3c" -v --orvane-information --gts-information \
  --gts-txt "$out/pumps.gts" --gts-xml "$out/pumps.xml" "$model"
echo
echo "== The GTS model ($out/pumps.gts)"
cat "$out/pumps.gts"
echo
echo "== guardlint: type-checking $out/pumps.xml"
"$build/guardlint/guardlint" "$out/pumps.xml"
echo
echo "== walksim: stepping through $out/pumps.xml (the common-cause failure, saved, then back)"
# Commands from a script are echoed after the prompt, so each output follows its command.
printf 'print tr\nfire ccf\nprint o\nprint v\nsave model "%s"\nback\nprint o\nquit\n' \
  "$out/pumps_saved.xml" > "$out/walk.scr"
"$build/walksim/walksim" --script "$out/walk.scr" "$out/pumps.xml" < /dev/null
echo
echo "== walksim: the saved model $out/pumps_saved.xml starts in the state it was saved in"
printf 'print v\nprint o\nquit\n' > "$out/saved.scr"
"$build/walksim/walksim" --script "$out/saved.scr" "$out/pumps_saved.xml" < /dev/null
echo
echo "== pathgen: sequences of at most 3 events leading to lost = true"
cp examples/pumps_sequences.xml "$out/"
pathgen=$(cd "$build" && pwd)/pathgen/pathgen
(cd "$out" && "$pathgen" -v -c pumps_sequences.xml pumps.xml)
cat "$out/pumps_sequences.txt"
echo
echo "== walksim: replaying the first sequence"
# The SIMU file as pathgen wrote it: walksim skips its separator lines and the empty line after
# the first block ends the script; the commands on standard input follow.
printf 'print o\nquit\n' |
  "$build/walksim/walksim" --script "$out/pumps_sequences.simu" "$out/pumps.xml"
echo
echo "== treegen: compiling $out/pumps.xml into fault trees"
"$build/treegen/treegen" --print-xml "$out/pumps_opsa.xml" --print-txt "$out/pumps_ft.txt" \
  "$out/pumps.xml"
echo
echo "== The start of the Open-PSA file ($out/pumps_opsa.xml)"
head -n 20 "$out/pumps_opsa.xml"
echo
echo "== The start of the text form ($out/pumps_ft.txt)"
head -n 12 "$out/pumps_ft.txt"
echo
echo "== The fault tree of lost = true: its gate and the gates it refers to"
for gate in lost_true supplied_false P1.output_false P2.output_false P1.status_FAILED \
            P2.status_FAILED; do
  grep "^flow $gate = " "$out/pumps_ft.txt"
done
echo
echo "== montec: the C++ simulation model of $out/pumps.xml, built into a simulator with the"
echo "   bundled runtime"
"$build/montec/montec" -v -o "$out" "$out/pumps.xml"
scripts/build-simulator.sh "$out" "$out/pumps_simulator"
echo "Estimate of lost at t = 1000 (10000 histories):"
"$out/pumps_simulator" -n 10000 -t 1000 -s 1 | grep -E '^# |^lost'
echo
echo "== vort: examples/vort_options.vs through vorthost and libvort.so: tree.sbe at the end of"
echo "   each of five years"
cp examples/tree.sbe examples/vort_options.vs "$out/"
vorthost=$(cd "$build" && pwd)/vort/host/vorthost
status=0
(cd "$out" && "$vorthost" vort_options.vs) || status=$?
echo "vorthost exit status: $status (the number of errors reported)"
cat "$out/yearly.txt"
echo
echo "== vort: examples/tree.sbe written as Open-PSA, read back and written natively"
printf '%s\n' 'load model "tree.sbe";' \
  'print model format = open-psa output = "tree.xml";' > "$out/tree_write.vs"
printf '%s\n' 'load model "tree.xml" format = open-psa;' \
  'print model output = "tree_again.sbe";' > "$out/tree_read.vs"
(cd "$out" && "$vorthost" tree_write.vs tree_read.vs)
cat "$out/tree.xml"
cat "$out/tree_again.sbe"
echo
echo "== vort: the BDD of examples/tree.sbe, with its running time"
printf '%s\n' 'load model "tree.sbe";' 'verbose == true;' 'build BDD top;' > "$out/tree_bdd.vs"
(cd "$out" && "$vorthost" tree_bdd.vs)
echo
echo "== vort: examples/tree.sbe assessed: probability of top at several mission times, its"
echo "   importance measures and minimal cutsets (result file $out/tree_results.txt)"
printf '%s\n' 'load model "tree.sbe";' 'build BDD top;' \
  'output == "tree_results.txt";' \
  'compute probability top mission-time = [1000.0, 4380.0, 8760.0];' \
  'compute importance-measures top mission-time = 8760.0 mode = append;' \
  'build ZBDD-from-BDD top;' \
  'print minimal-cutsets top mission-time = 8760.0 mode = append;' > "$out/tree_results.vs"
(cd "$out" && "$vorthost" tree_results.vs)
cat "$out/tree_results.txt"
echo
echo "== The road: vort on treegen's fault trees of $model, lost = true at t = 1000"
printf '%s\n' 'load model "pumps_opsa.xml" format = open-psa;' 'build BDD lost_true;' \
  'output == "pumps_results.txt";' \
  'compute probability lost_true mission-time = 1000.0;' \
  'build ZBDD-from-BDD lost_true;' \
  'print minimal-cutsets lost_true mission-time = 1000.0 mode = append;' > "$out/pumps_vort.vs"
(cd "$out" && "$vorthost" pumps_vort.vs)
cat "$out/pumps_results.txt"
echo "The simulator's estimate of lost at t = 1000 (one million histories), with its 99.9%"
echo "confidence interval (Wilson score):"
"$out/pumps_simulator" -n 1000000 -t 1000 -s 1 > "$out/pumps_simulated.txt"
awk -F '\t' '/^# histories:/ { n = $0; sub(/.*: /, "", n) } $1 == "lost" && $3 == "mean" { p = $4 }
  END { z = 3.2905; d = 1 + z*z/n; c = (p + z*z/(2*n)) / d; h = z * sqrt(p*(1-p)/n + z*z/(4*n*n)) / d;
        lo = c - h; hi = c + h; if (lo < 0) lo = 0; if (hi > 1) hi = 1;
        printf "lost at 1000 h: %g, 99.9%% interval [%g, %g]\n", p, lo, hi }' "$out/pumps_simulated.txt"
echo "(Three figures, three questions. The BDD probability is exact for treegen's static fault"
echo " tree, in which each repair is an event that must not have happened by t: for this"
echo " repairable plant it is far below the truth, never the loss probability. The rare-event"
echo " sum of the minimal cutsets leaves the repairs out: an upper bound here. The simulation"
echo " follows the repairs: it is the point unavailability at t, the probability that the supply"
echo " is lost at that instant (1.475e-4 exactly). The README shows the two other roads: a plant"
echo " without repair, whose fault tree is exact, and a latch, whose simulated figure is the"
echo " unreliability, the probability of a loss at any time up to t.)"
echo
echo "Outputs are in $out."
