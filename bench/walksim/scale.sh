#!/usr/bin/env bash
# Times walksim and pathgen on the chain models of bench/ov3c/scale_models.sh: walksim loading
# the model and quitting, walksim loading it and firing transitions (failures and repairs spread
# along the chain), and pathgen searching sequences of two failures that cut the chain's end.
# Given a second build folder, runs both builds one after the other on each case and prints the
# ratio old/new, and checks that both wrote the same output.
# Usage: bench/walksim/scale.sh <build-dir> [old-build-dir] [--fires F] [--old-max M] [N...]
#   (default N: 1000 10000 100000, F: 1000; the old build runs only for N <= M, default all:
#   a quadratic build takes hours on the largest chains). Build in Release (ov3c, walksim,
#   pathgen).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
new=$(cd "${1:?usage: scale.sh <build-dir> [old-build-dir] [--fires F] [N...]}" && pwd)
shift
old=
if [ $# -gt 0 ] && [ -d "$1" ]; then old=$(cd "$1" && pwd); shift; fi
fires=1000
if [ $# -ge 2 ] && [ "$1" = --fires ]; then fires=$2; shift 2; fi
oldmax=0
if [ $# -ge 2 ] && [ "$1" = --old-max ]; then oldmax=$2; shift 2; fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000)
for b in "$new" $old; do
  for tool in ov3c/compiler/ov3c walksim/walksim pathgen/pathgen; do
    [ -x "$b/$tool" ] || { echo "no $tool in $b" >&2; exit 2; }
  done
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds of one run, its output kept in $work/<tag>.out (standard output then the files named).
timed() {
  local tag=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$@" > "$work/$tag.out" 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# pathgen's configuration: sequences of at most two failures after which the chain's end is down.
cat > "$work/config.xml" <<'EOF'
<?xml version="1.0"?>
<ov3seqgen>
  <calculation name="end down">
    <property>
      <target observer="down" value="true"/>
      <constraint type="max-length" value="1"/>
    </property>
    <sequences number="-1"/>
    <results type="TXT" file="sequences.txt"/>
  </calculation>
</ov3seqgen>
EOF

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %-22s %10s %10s %8s %s\n' N case "new (s)" "old (s)" "old/new" output
for n in "${sizes[@]}"; do
  # The chain, with an observer on its last output for pathgen.
  "$here/../ov3c/scale_models.sh" chain "$n" |
    sed "\$ s/^end\$/  observer Boolean down = not C$n.output;\nend/" > "$work/model.ov"
  "$new/ov3c/compiler/ov3c" --gts-xml "$work/model.xml" "$work/model.ov" > /dev/null
  echo quit > "$work/quit.in"
  awk -v n="$n" -v f="$fires" 'BEGIN {
    for (i = 0; i < f / 2; i++) {
      k = 1 + int(i * n / (f / 2)) % n
      print "fire C" k ".failure"
      print "fire C" k ".repair"
    }
    print "quit"
  }' > "$work/fire.in"
  for c in load fire pathgen; do
    case $c in
      load) label="walksim load, quit"; args=(walksim/walksim "$work/model.xml") input=$work/quit.in ;;
      fire) label="walksim $fires firings"; args=(walksim/walksim "$work/model.xml") input=$work/fire.in ;;
      pathgen) label="pathgen length 1"
        args=(pathgen/pathgen -c "$work/config.xml" "$work/model.xml") input=/dev/null ;;
    esac
    run() {
      local b=$1 tag=$2
      (cd "$work" && rm -f sequences.txt &&
        timed "$tag" "$b/${args[0]}" "${args[@]:1}" < "$input" &&
        { [ ! -f sequences.txt ] || cat sequences.txt >> "$work/$tag.out"; })
    }
    tn=$(run "$new" new)
    if [ -n "$old" ] && { [ "$oldmax" -eq 0 ] || [ "$n" -le "$oldmax" ]; }; then
      to=$(run "$old" old)
      same=same; cmp -s "$work/new.out" "$work/old.out" || same=DIFFERENT
      printf '%-8s %-22s %10s %10s %8.1f %s\n' "$n" "$label" "$tn" "$to" \
        "$(awk -v a="$to" -v b="$tn" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$same"
    else
      printf '%-8s %-22s %10s\n' "$n" "$label" "$tn"
    fi
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
