#!/usr/bin/env bash
# Runs the scale benchmarks of ov3c and guardlint on each Release build named, one after the
# other, so that a change can be judged against the build before it on the same machine load:
#   bench/scale_table.sh [--runs N] <build-dir>...   e.g. build/main build/rel
# Each build dir is a Release build with ov3c and guardlint (see bench/ov3c/scale.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runs=3
if [ "${1:-}" = "--runs" ]; then
  runs=${2:?--runs needs a number}
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--runs N] <build-dir>..." >&2; exit 2; }
for build in "$@"; do
  echo "== $build"
  "$here/ov3c/scale.sh" "$build" "$runs" chain:1000 chain:10000 chain:100000 nested:1000 sync:10:3
  "$here/guardlint/scale.sh" "$build" "$runs" 10000 100000
done
