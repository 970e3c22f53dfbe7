#!/usr/bin/env bash
# Installs what is missing, builds the assembler (Release) and assembles the
# shipped example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQX_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
build/release/qx-as-j6 -V examples/hello.s -o build/hello.o
echo "assembled examples/hello.s"
