#!/usr/bin/env bash
# Installs what is missing, builds the assembler and its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test:
# the unit tests, the golden suite and the object dumper's round trip
# (sanitized), the golden suite again against the Release build (as it is,
# with its threaded paths forced on, and with --threads=1), and a bounded
# fuzz run. Each stage's output
# goes to a log under build/logs/, shown when the stage fails; the script
# ends with one summary line and exits nonzero when any stage failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_WERROR=ON >/dev/null
cmake --build build/test -j"$jobs"
# The golden tests run once more against the Release build users run: there
# small objects come from the assembler's pool, which the sanitized build
# leaves out so that AddressSanitizer sees every object.
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQX_TESTS=OFF >/dev/null
cmake --build build/release -j"$jobs" --target qx-as-j6 qx-objdump-j6

logs="$PWD/build/logs"
mkdir -p "$logs"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()

# Prints a failed stage's log, or the last lines of a long one.
show() {
  local log=$1
  echo "---- $log" >&2
  if [ "$(wc -l <"$log")" -gt 400 ]; then
    tail -n 400 "$log" >&2
  else
    cat "$log" >&2
  fi
}

set +e
(cd build/test && ctest --output-on-failure -j"$jobs") >"$logs/unit.log" 2>&1
unit_status=$?
python3 /usr/lib/llvm-14/build/utils/lit/lit.py -sv \
  --param qxas="$PWD/build/release/qx-as-j6" --param qxobjdump="$PWD/build/release/qx-objdump-j6" \
  --param exec_root="$PWD/build/release/golden" tests >"$logs/golden-release.log" 2>&1
golden_status=$?
# Twice more on Release: with every threaded path forced on for the smallest
# input (operands one at a time, images a block a part, on several threads),
# and with no thread besides the main one.
python3 /usr/lib/llvm-14/build/utils/lit/lit.py -sv \
  --param qxas="$PWD/build/release/qx-as-j6" --param qxobjdump="$PWD/build/release/qx-objdump-j6" \
  --param qxas_args=--tune=forced \
  --param exec_root="$PWD/build/release/golden-forced" tests >"$logs/golden-forced.log" 2>&1
forced_status=$?
python3 /usr/lib/llvm-14/build/utils/lit/lit.py -sv \
  --param qxas="$PWD/build/release/qx-as-j6" --param qxobjdump="$PWD/build/release/qx-objdump-j6" \
  --param qxas_args=--threads=1 \
  --param exec_root="$PWD/build/release/golden-threads1" tests >"$logs/golden-threads1.log" 2>&1
threads1_status=$?
# A bounded fuzz run of the whole assembler and of the object dumper
# (clang, libFuzzer, ASan+UBSan); a crash, hang or sanitizer report fails
# it. The seed is fixed so that a failure here can be replayed; see
# fuzz/README.md.
FUZZ_SEED=1 fuzz/run.sh 60 >"$logs/fuzz.log" 2>&1
fuzz_status=$?
set -e

unit_total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$logs/unit.log")
unit_failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$logs/unit.log")
golden_passed=$(sed -n 's/^ *Passed *: *\([0-9]*\).*/\1/p' "$logs/golden-release.log" | head -n 1)
forced_passed=$(sed -n 's/^ *Passed *: *\([0-9]*\).*/\1/p' "$logs/golden-forced.log" | head -n 1)
threads1_passed=$(sed -n 's/^ *Passed *: *\([0-9]*\).*/\1/p' "$logs/golden-threads1.log" | head -n 1)
fuzz_runs=$(sed -n 's/.*stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$logs/fuzz.log" |
  awk '{ n += $1 } END { print n + 0 }')

if [ "$unit_status" -ne 0 ]; then failed+=(unit); show "$logs/unit.log"; fi
if [ "$golden_status" -ne 0 ]; then failed+=(golden); show "$logs/golden-release.log"; fi
if [ "$forced_status" -ne 0 ]; then failed+=(golden-forced); show "$logs/golden-forced.log"; fi
if [ "$threads1_status" -ne 0 ]; then failed+=(golden-threads1); show "$logs/golden-threads1.log"; fi
if [ "$fuzz_status" -ne 0 ]; then failed+=(fuzz); show "$logs/fuzz.log"; fi

verdict=passed
if [ ${#failed[@]} -ne 0 ]; then verdict="FAILED (${failed[*]})"; fi
echo "summary: unit tests ${unit_total:-?} CTest entries (golden suite included, sanitized)," \
  "${unit_failed:-?} failed; golden tests on Release ${golden_passed:-0} passed" \
  "(threaded paths forced: ${forced_passed:-0}, --threads=1: ${threads1_passed:-0});" \
  "fuzz ${fuzz_runs} executions; ${verdict}"
[ ${#failed[@]} -eq 0 ]
