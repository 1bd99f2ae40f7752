#!/usr/bin/env bash
# Writes a random Orvane model to standard output: N components (two-state ones and three-stage
# ones) read directly by random observers (wide "or" and "and", counts compared with a
# threshold, nested mixes, operands reading several components). For comparing two builds of
# treegen on models of the kind its glue tabulation prunes.
# Usage: random_observers.sh SEED [N]   (N: 3 to 40 drawn from the seed by default)
set -euo pipefail

awk -v seed="${1:?usage: random_observers.sh SEED [N]}" -v size="${2:-0}" '
function pick(n) { return int(rand() * n) }
function leaf(   i) {
  i = 1 + pick(n)
  if (pick(4) == 0) return "(S" i ".stage >= " (1 + pick(2)) ")"
  return pick(5) == 0 ? "(not C" i ".failed)" : "C" i ".failed"
}
# A list of m operands joined by sep, each made at depth d.
function list(m, sep, d,   text, j) {
  text = ""
  for (j = 0; j < m; ++j) text = text (j ? sep : "") expr(d)
  return text
}
function count(m, d,   text, j) {
  text = ""
  for (j = 0; j < m; ++j) text = text (j ? " + " : "") "(if " expr(d) " then 1 else 0)"
  return text
}
function expr(d,   r, m) {
  if (d <= 0) return leaf()
  r = pick(7)
  if (r <= 1) return leaf()
  # Wide over components, narrow over nested operands: the model stays small.
  m = 2 + pick(d > 1 ? 3 : n)
  if (r == 2) return "(" list(m, " or ", d - 1) ")"
  if (r == 3) return "(" list(m, " and ", d - 1) ")"
  if (r == 4) return "(" count(m, d - 1) " >= " pick(m + 2) ")"
  if (r == 5) return "(not " expr(d - 1) ")"
  return "(if " expr(d - 1) " then " expr(d - 1) " else " expr(d - 1) ")"
}
BEGIN {
  srand(seed)
  n = size > 0 ? size : 3 + pick(38)
  print "// Random observers over " n " components (seed " seed ")."
  print "class Component"
  print "  parameter Real lambda = 1.0e-3;"
  print "  Boolean failed (init = false);"
  print "  event failure (delay = exponential(lambda));"
  print "  transition"
  print "    failure: not failed -> failed := true;"
  print "end\n"
  print "class Stage"
  print "  parameter Real lambda = 2.0e-3;"
  print "  Integer stage (init = 0);"
  print "  event wear (delay = exponential(lambda));"
  print "  transition"
  print "    wear: stage < 2 -> stage := stage + 1;"
  print "end\n"
  print "block System"
  for (i = 1; i <= n; i++) printf "  Component C%d;\n  Stage S%d;\n", i, i
  for (o = 1 + pick(2); o > 0; --o) printf "  observer Boolean down%d = %s;\n", o, expr(1 + pick(3))
  print "end"
}'
