#!/usr/bin/env python3
"""Runs an instrumented qx-as-j6 on the work a build profile is taken from.

Usage: pgo_train.py ASSEMBLER WORKDIR

The build calls this between the instrumented build and the optimised one.
It generates one source of each benchmark mix (a seed of their own, so that
the benchmark's sources are not the ones the profile came from) and
assembles each with the default threads and with --threads=1, then the
shipped example with a listing. Every run must succeed: a profile of a
failing assembler would optimise the wrong paths.
"""
import os
import subprocess
import sys

LINES = 40000
SEED = 3
MIXES = ("generic", "data", "symbols", "j6")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assembler, work = sys.argv[1], sys.argv[2]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(work, exist_ok=True)
    runs = []
    for mix in MIXES:
        source = os.path.join(work, mix + ".s")
        if not os.path.exists(source):
            subprocess.run([sys.executable, os.path.join(root, "bench", "gen.py"), "--mode", mix,
                            "--lines", str(LINES), "--seed", str(SEED), "-o", source],
                           check=True)
        obj = os.path.join(work, mix + ".o")
        runs.append([assembler, source, "-o", obj])
        runs.append([assembler, "--threads=1", source, "-o", obj])
    example = os.path.join(root, "examples", "hello.s")
    runs.append([assembler, "-a=" + os.path.join(work, "hello.lst"), example,
                 "-o", os.path.join(work, "hello.o")])
    for run in runs:
        subprocess.run(run, check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
