# Shared by the vort-against-scram benchmarks (sourced): the top gate of an Open-PSA file and the
# generated random fault trees.

# The top gate: the first gate defined that no gate refers to.
top_of() {
  grep -o '<\(define-gate\|gate\) name="[^"]*"' "$1" | awk -F'"' '
    /^<define-gate/ { defined[++n] = $2 }
    /^<gate/ { used[$2] = 1 }
    END { for (i = 1; i <= n; i++) if (!(defined[i] in used)) { print defined[i]; exit } }'
}

# A random fault tree of n basic events (probabilities 0.001 to 0.1) in Open-PSA form, fixed seed:
# gates of 2 to 4 children taken in order from the nodes without parent, about a fifth of the gates
# with one more child, an event already used: one of the 40 highest events below the gate's
# children ("local"), any event ("global"), or one of the 40 highest events that the gates built so
# far cover, which above the leaves is always the same 40 ("hub").
generate() {
  awk -v n="$1" -v kind="$2" 'BEGIN {
    srand(20261217)
    print "<?xml version=\"1.0\"?>\n<opsa-mef>\n<define-fault-tree name=\"random\">"
    for (i = 1; i <= n; i++) { queue[i] = "<basic-event name=\"e" i "\"/>"; high[i] = i }
    head = 1; tail = n; gates = 0
    while (tail - head + 1 > 1) {
      k = 2 + int(rand() * 3)
      if (k > tail - head + 1) k = tail - head + 1
      gates++
      op = rand() < 0.35 ? "and" : "or"
      body = ""
      below = 0
      for (j = 0; j < k; j++) {
        if (high[head] > below) below = high[head]
        body = body queue[head++]
      }
      if (rand() < 0.2) {
        last = head - 1 < n ? head - 1 : n
        if (kind == "local") e = below - int(rand() * 40)
        else if (kind == "hub") e = last - int(rand() * 40)
        else e = 1 + int(rand() * n)
        if (e < 1) e = 1
        if (e > n) e = n
        if (index(body, "\"e" e "\"") == 0) body = body "<basic-event name=\"e" e "\"/>"
      }
      printf "<define-gate name=\"g%d\"><%s>%s</%s></define-gate>\n", gates, op, body, op
      queue[++tail] = "<gate name=\"g" gates "\"/>"
      high[tail] = below
    }
    print "</define-fault-tree>\n<model-data>"
    for (i = 1; i <= n; i++)
      printf "<define-basic-event name=\"e%d\"><float value=\"%.4g\"/></define-basic-event>\n", i, 0.001 + rand() * 0.099
    print "</model-data>\n</opsa-mef>"
  }'
}
