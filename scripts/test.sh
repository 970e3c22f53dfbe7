#!/usr/bin/env bash
# Installs what is missing, builds the assembler and its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_WERROR=ON >/dev/null
cmake --build build/test -j"$(nproc)"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build/test && ctest --output-on-failure -j"$(nproc)")
# A bounded fuzz run of the whole assembler (clang, libFuzzer, ASan+UBSan);
# a crash, hang or sanitizer report fails the script. The seed is fixed so
# that a failure here can be replayed; see fuzz/README.md.
FUZZ_SEED=1 fuzz/run.sh 60
