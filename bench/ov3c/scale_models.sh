#!/usr/bin/env bash
# Writes the Orvane models of the scale benchmarks to standard output:
#   scale_models.sh chain N   N instances of a two-state repairable class, each one's input fed
#                             by the previous one's output through a flow assertion;
#   scale_models.sh nested D  blocks nested D deep, each with a state and a flow variable, an
#                             event, a transition and an assertion that reads the enclosing
#                             block's flow variable;
#   scale_models.sh sync K A  K events of A alternative transitions each, and one event
#                             synchronising them all (A^K products).
set -euo pipefail

chain() {
  awk -v n="$1" 'BEGIN {
    print "domain State {WORKING, FAILED}\n"
    print "class Component"
    print "  State s (init = WORKING);"
    print "  Boolean input (reset = false);"
    print "  Boolean output (reset = false);"
    print "  event failure (delay = exponential(1.0e-4));"
    print "  event repair (delay = exponential(1.0e-2));"
    print "  transition"
    print "    failure: s == WORKING -> s := FAILED;"
    print "    repair: s == FAILED -> s := WORKING;"
    print "  assertion"
    print "    output := input and s == WORKING;"
    print "end\n"
    print "block Chain"
    for (i = 1; i <= n; i++) printf "  Component C%d;\n", i
    print "  Boolean source (reset = true);"
    print "  assertion"
    print "    C1.input := source;"
    for (i = 2; i <= n; i++) printf "    C%d.input := C%d.output;\n", i, i - 1
    print "end"
  }'
}

nested() {
  awk -v d="$1" 'BEGIN {
    for (i = 0; i < d; i++) {
      pad = sprintf("%*s", 2 * i, "")
      printf "%sblock B%d\n", pad, i
      printf "%s  Boolean s%d (init = false);\n", pad, i
      printf "%s  Boolean f%d (reset = false);\n", pad, i
      printf "%s  event e%d (delay = exponential(1.0e-3));\n", pad, i
    }
    for (i = d - 1; i >= 0; i--) {
      pad = sprintf("%*s", 2 * i, "")
      printf "%s  transition\n", pad
      printf "%s    e%d: not s%d -> s%d := true;\n", pad, i, i, i
      printf "%s  assertion\n", pad
      if (i > 0) printf "%s    f%d := s%d or owner.f%d;\n", pad, i, i, i - 1
      else printf "%s    f%d := s%d;\n", pad, i, i
      printf "%send\n", pad
    }
  }'
}

sync() {
  awk -v k="$1" -v a="$2" 'BEGIN {
    print "block Sync"
    for (i = 1; i <= k; i++) printf "  Integer v%d (init = 0);\n", i
    printf "  event "
    for (i = 1; i <= k; i++) printf "%se%d", (i > 1 ? ", " : ""), i
    print " (delay = exponential(0.01));"
    print "  event s (delay = exponential(0.1));"
    print "  transition"
    for (i = 1; i <= k; i++)
      for (j = 0; j < a; j++) printf "    e%d: v%d == %d -> v%d := %d;\n", i, i, j, i, j + 1
    printf "    s: "
    for (i = 1; i <= k; i++) printf "%s!e%d", (i > 1 ? " & " : ""), i
    print ";"
    print "end"
  }'
}

case "${1:-}" in
  chain) chain "${2:?size}" ;;
  nested) nested "${2:?depth}" ;;
  sync) sync "${2:-10}" "${3:-3}" ;;
  *) echo "usage: $0 chain N | nested D | sync [K [A]]" >&2; exit 2 ;;
esac
