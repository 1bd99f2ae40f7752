#!/usr/bin/env bash
# Builds everything in Release and with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test in both builds.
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

# Every test runs twice: in a plain Release build, as a user builds the tool chain (the object
# pools of the toolkit are in use there, and the memory-limit tests that AddressSanitizer's
# address space rules out run), and with AddressSanitizer and UndefinedBehaviorSanitizer.
plain=${OVT_PLAIN_BUILD_DIR:-build/plain}
cmake -S . -B "$plain" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVT_BUILD_TESTS=ON >/dev/null
cmake --build "$plain" -j "$jobs"
ctest --test-dir "$plain" --output-on-failure -j "$jobs"

build=${OVT_TEST_BUILD_DIR:-build/sanitize}
# Line tables (-g1) are enough for the sanitizers' stack traces and cost far less to build than
# full debugging information.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DOVT_SANITIZE=ON -DOVT_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"

# Any sanitizer report fails the test that raised it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
