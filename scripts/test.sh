#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Run as root on a fresh Debian machine, it first installs the missing build packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ libgtest-dev tmux locales)
if [ "$(id -u)" = 0 ]; then
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
fi

# scram, Debian's Open-PSA engine, loads treegen's and vort's Open-PSA outputs in end-to-end
# tests, which are skipped where it is missing: installed when possible, never required.
if [ "$(id -u)" = 0 ] && ! command -v scram >/dev/null 2>&1; then
  { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q scram; } ||
    echo "scram could not be installed: the tests that run it are skipped"
fi

jobs=$(nproc)

# The sanitizer build allocates every small object on its own so that the checks see it; the
# object pools of the toolkit only run in a plain build, so its tests run there once more.
plain=${OVT_PLAIN_BUILD_DIR:-build/plain}
cmake -S . -B "$plain" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVT_BUILD_TESTS=ON >/dev/null
cmake --build "$plain" -j "$jobs" --target utility_core_tests utility_containers_tests \
  utility_xml_tests gtscore_tests
for t in utility/utility_core_tests utility/utility_containers_tests utility/utility_xml_tests \
         gtscore/gtscore_tests; do
  (cd "$plain/tests/${t%/*}" && "./${t#*/}" --gtest_brief=1)
done

build=${OVT_TEST_BUILD_DIR:-build/sanitize}
# Everything, with AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOVT_SANITIZE=ON -DOVT_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"

# Any sanitizer report fails the test that raised it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
