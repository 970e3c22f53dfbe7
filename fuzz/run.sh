#!/usr/bin/env bash
# Builds the fuzz target with clang into build/fuzz and runs it for a bounded
# time, seeded from every golden-test source. Any crash, sanitizer report,
# timeout or memory-limit hit stops the run and fails this script; the
# offending input is left in build/fuzz/artifacts/.
#
#   fuzz/run.sh [seconds [jobs]]      default: 60 seconds, 1 job
#
# FUZZ_SEED=N fixes libFuzzer's random seed, so that a failing short run can
# be replayed exactly; unset, every run explores afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}

CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -DQX_FUZZ=ON -DQX_TESTS=OFF \
  -DQX_WERROR=ON >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target qxas_fuzz

# The seeds are copied so that the corpus libFuzzer grows stays in the build
# tree; it is kept between runs.
# The target works in its own scratch directory: hand it absolute paths.
out="$PWD/build/fuzz"
mkdir -p "$out/corpus" "$out/seeds" "$out/artifacts"
find tests -name '*.s' -size -64k -print0 | while IFS= read -r -d '' f; do
  cp "$f" "$out/seeds/$(echo "$f" | tr '/' '_')"
done

# Allocations beyond 1 GiB fail as std::bad_alloc, which the target ignores
# (a source may ask for sections of up to 4 GiB; see qxas_fuzz.cpp).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=1024}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 -malloc_limit_mb=3072 -max_len=16384
      -dict="$PWD/fuzz/qxas.dict" -artifact_prefix="$out/artifacts/" -print_final_stats=1)
if [ -n "${FUZZ_SEED:-}" ]; then
  args+=(-seed="$FUZZ_SEED")
fi
if [ "$jobs" -gt 1 ]; then
  # Parallel workers share the corpus; each logs to fuzz-N.log.
  args+=(-fork="$jobs")
fi
"$out/qxas_fuzz" "${args[@]}" "$out/corpus" "$out/seeds"
