#!/usr/bin/env bash
# Builds the tool chain in Release and runs it end to end on the bundled example: ov3c compiles
# the Orvane model into GTS text and GTS XML with its counts, guardlint type-checks the XML, and
# pathgen lists the event sequences that lose the supply (replayed in walksim when it is built).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${OVT_DEMO_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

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
echo "== pathgen: sequences of at most 3 events leading to lost = true"
cp examples/pumps_sequences.xml "$out/"
pathgen=$(cd "$build" && pwd)/pathgen/pathgen
(cd "$out" && "$pathgen" -v -c pumps_sequences.xml pumps.xml)
cat "$out/pumps_sequences.txt"
walksim=$(find "$build" -name walksim -type f -perm -u+x 2>/dev/null | head -n 1)
if [ -n "$walksim" ]; then
  echo
  echo "== walksim: replaying the first sequence"
  # The first block of fire commands (without the empty line that would end the script).
  awk 'NR > 1 && /^=/ { exit } NF { print }' "$out/pumps_sequences.simu" > "$out/first.scr"
  printf 'print o\nquit\n' >> "$out/first.scr"
  "$walksim" --script "$out/first.scr" "$out/pumps.xml" < /dev/null || true
fi
echo
echo "Outputs are in $out."
