#!/usr/bin/env bash
# Sets everything up and runs the whole test suite:
#  1. every test under AddressSanitizer + UndefinedBehaviorSanitizer (g++),
#  2. the tests labelled `concurrency` again under ThreadSanitizer,
#  3. a small game project built against netcore as a subproject and as
#     an installed package (scripts/check-consumer.sh, release),
#  4. every libFuzzer target (clang) for a bounded time.
# Usage: scripts/test.sh            (FUZZ_SECONDS=20 by default)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-20}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"

echo "== address and undefined-behaviour sanitizers"
"$here/scripts/setup.sh" asan

echo "== source checks"
"$here/scripts/check-format.sh"
"$here/scripts/check-layers.py"
ctest --test-dir "$here/build/asan" -j "$jobs" --output-on-failure --timeout 300

echo "== thread sanitizer (concurrency tests)"
"$here/scripts/setup.sh" tsan
# Some kernels randomise mmap more than ThreadSanitizer's shadow layout allows.
tsan_prefix=()
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  tsan_prefix=(setarch "$(uname -m)" -R)
fi
"${tsan_prefix[@]}" ctest --test-dir "$here/build/tsan" -L concurrency -j "$jobs" --output-on-failure --timeout 300

echo "== the CMake package (subproject and installed)"
"$here/scripts/check-consumer.sh"

echo "== fuzzers (${fuzz_seconds}s each)"
NET_WERROR=0 "$here/scripts/setup.sh" fuzz
fuzzers=("$here"/build/fuzz/fuzzers/*)
if [ -e "${fuzzers[0]}" ]; then
  corpus_root="$here/build/fuzz/corpus"
  mkdir -p "$corpus_root"
  status=0
  # Each run grows its own corpus under the build, starting from the seeds
  # checked in under fuzz/corpus/<fuzzer> (read only). The entropic schedule
  # is off: its bookkeeping grows with a target's features and took most of
  # the time of the decoders that reach every binding (500-800 runs a
  # second instead of several thousand), which short runs cannot afford.
  printf '%s\n' "${fuzzers[@]}" | xargs -P "$jobs" -I{} sh -c '
    name=$(basename "$1"); mkdir -p "$2/$name"
    seeds="$4/$name"; [ -d "$seeds" ] || seeds=""
    if "$1" -max_total_time="$3" -entropic=0 -rss_limit_mb=2048 -timeout=10 "$2/$name" $seeds \
        >"$2/$name.log" 2>&1; then
      echo "fuzz $name: clean"
    else
      echo "fuzz $name: FAILED"; tail -n 40 "$2/$name.log"; exit 1
    fi' _ {} "$corpus_root" "$fuzz_seconds" "$here/fuzz/corpus" || status=1
  [ "$status" -eq 0 ] || { echo "fuzzing found a failure" >&2; exit 1; }
fi
echo "== all tests passed"
