#!/usr/bin/env bash
# Installs what is missing, builds the assembler and the object dumper
# (Release), assembles the shipped example, and shows its listing and what
# came out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQX_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
echo "the listing of examples/hello.s (-a):"
build/release/qx-as-j6 -a -o build/hello.o examples/hello.s
echo
echo "assembled examples/hello.s into build/hello.o:"
readelf -S -s -r build/hello.o
echo "its code and relocations, read back:"
build/release/qx-objdump-j6 -d -r build/hello.o
