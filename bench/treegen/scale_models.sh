#!/usr/bin/env bash
# Writes the Orvane models of treegen's glue benchmarks to standard output: N independent
# two-state components read directly by one observer of the system.
#   scale_models.sh series N     down when any component has failed (an "or" of N inputs);
#   scale_models.sh parallel N   down when every component has failed (an "and" of N inputs);
#   scale_models.sh kofn N K     down when at least K components have failed (a count of N
#                                inputs compared with K).
#   scale_models.sh counter N    one Integer counter stepping from 0 to N, read by an observer
#                                that is true at N (the glue holds one value of the counter
#                                per reachable state).
set -euo pipefail

components() {
  awk -v n="$1" 'BEGIN {
    print "class Component"
    print "  parameter Real lambda = 1.0e-3;"
    print "  Boolean failed (init = false);"
    print "  event failure (delay = exponential(lambda));"
    print "  transition"
    print "    failure: not failed -> failed := true;"
    print "end\n"
    print "block System"
    for (i = 1; i <= n; i++) printf "  Component C%d;\n", i
  }'
}

observer() {
  awk -v n="$1" -v op="$2" -v k="${3:-0}" 'BEGIN {
    if (op == "kofn") {
      printf "  observer Boolean down = "
      for (i = 1; i <= n; i++) printf "%s(if C%d.failed then 1 else 0)", (i > 1 ? " + " : ""), i
      printf " >= %d;\n", k
    } else {
      printf "  observer Boolean down = "
      for (i = 1; i <= n; i++) printf "%sC%d.failed", (i > 1 ? " " op " " : ""), i
      print ";"
    }
    print "end"
  }'
}

counter() {
  awk -v n="$1" 'BEGIN {
    print "class Counter"
    print "  Integer c (init = 0);"
    print "  event tick (delay = exponential(1.0e-3));"
    print "  transition"
    printf "    tick: c < %d -> c := c + 1;\n", n
    print "end\n"
    print "block System"
    print "  Counter K;"
    printf "  observer Boolean full = K.c >= %d;\n", n
    print "end"
  }'
}

case "${1:-}" in
  series) components "${2:?size}"; observer "$2" or ;;
  parallel) components "${2:?size}"; observer "$2" and ;;
  kofn) components "${2:?size}"; observer "$2" kofn "${3:?threshold}" ;;
  counter) counter "${2:?size}" ;;
  *) echo "usage: $0 series N | parallel N | kofn N K | counter N" >&2; exit 2 ;;
esac
