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
# The golden tests once more, against the Release build users run: there
# small objects come from the assembler's pool, which the sanitized build
# leaves out so that AddressSanitizer sees every object.
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQX_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target qx-as-j6 qx-objdump-j6
python3 /usr/lib/llvm-14/build/utils/lit/lit.py -sv \
  --param qxas="$PWD/build/release/qx-as-j6" --param qxobjdump="$PWD/build/release/qx-objdump-j6" \
  --param exec_root="$PWD/build/release/golden" tests
# A bounded fuzz run of the whole assembler (clang, libFuzzer, ASan+UBSan);
# a crash, hang or sanitizer report fails the script. The seed is fixed so
# that a failure here can be replayed; see fuzz/README.md.
FUZZ_SEED=1 fuzz/run.sh 60
