#!/usr/bin/env bash
# Compiles the simulation model that montec generated into <folder> (STOModel.hpp, STOModel.cpp)
# with the stand-in simulation runtime into the executable <executable>.
#   scripts/build-simulator.sh <folder> <executable>
# The compiler is ${CXX:-g++}; MONTEC_SIM_FLAGS adds flags (sanitizers, for instance).
set -euo pipefail

name=$(basename "$0")
if [ $# -eq 1 ] && { [ "$1" = "-h" ] || [ "$1" = "--help" ]; }; then
  echo "Usage: $name <folder> <executable>"
  exit 0
fi
if [ $# -ne 2 ]; then
  echo "Usage: $name <folder> <executable>" >&2
  exit 2
fi
folder=$1
executable=$2
# The runtime beside the script: installed under share/, else in the source tree.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runtime=$here/../share/orvane-tools/runtime
[ -d "$runtime" ] || runtime=$here/../montec/runtime
if [ ! -d "$runtime/include" ]; then
  echo "Error: the simulation runtime is not beside $0." >&2
  exit 1
fi

if [ ! -f "$folder/STOModel.cpp" ] || [ ! -f "$folder/STOModel.hpp" ]; then
  echo "Error: no generated model in the folder \"$folder\"." >&2
  exit 1
fi

# The linker would say only that it cannot open its output file.
output_folder=$(dirname "$executable")
if [ ! -d "$output_folder" ]; then
  echo "Error: the folder \"$output_folder\" of the executable does not exist." >&2
  exit 1
fi

# shellcheck disable=SC2086
"${CXX:-g++}" -std=c++17 -O2 -Wall ${MONTEC_SIM_FLAGS:-} \
  -I "$folder" -I "$runtime/include" \
  -o "$executable" \
  "$folder/STOModel.cpp" \
  "$runtime/src/L40B2A9Z2.cpp" \
  "$runtime/src/U4VQ1T37DMQ3.cpp" \
  "$runtime/src/VNAJP34FRSZV.cpp" \
  "$runtime/src/X16IF6C9PG.cpp" \
  "$runtime/src/ZTJRNFI0LMB.cpp" \
  "$runtime/src/main.cpp"
