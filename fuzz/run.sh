#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs them for a
# bounded time: the assembler (qxas_fuzz, three quarters of the time) seeded
# from every golden-test source, then the object dumper (qxobjdump_fuzz, the
# rest) seeded from the objects of those sources. Any crash, sanitizer
# report, timeout or memory-limit hit stops the run and fails this script;
# the offending input is left in build/fuzz/artifacts/.
#
#   fuzz/run.sh [seconds [jobs]]      default: 60 seconds in all, 1 job
#
# FUZZ_SEED=N fixes libFuzzer's random seed, so that a failing short run can
# be replayed exactly; unset, every run explores afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}
dump_seconds=$((seconds / 4 > 0 ? seconds / 4 : 1))
as_seconds=$((seconds - dump_seconds > 0 ? seconds - dump_seconds : 1))

CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -DQX_FUZZ=ON -DQX_TESTS=OFF \
  -DQX_WERROR=ON >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target qxas_fuzz qxobjdump_fuzz qx-as-j6

# The seeds are copied so that the corpus libFuzzer grows stays in the build
# tree; it is kept between runs.
# The target works in its own scratch directory: hand it absolute paths.
out="$PWD/build/fuzz"
mkdir -p "$out/corpus" "$out/seeds" "$out/artifacts" "$out/objdump-corpus" "$out/objdump-seeds"
find tests -name '*.s' -size -64k -print0 | while IFS= read -r -d '' f; do
  cp "$f" "$out/seeds/$(echo "$f" | tr '/' '_')"
  # The sources that assemble give the dumper's seeds; run beside their
  # includes, as the golden tests do.
  (cd "$(dirname "$f")" && ASAN_OPTIONS=detect_leaks=0 timeout 20 "$out/qx-as-j6" "$(basename "$f")" \
    -o "$out/objdump-seeds/$(echo "$f" | tr '/' '_').o" >/dev/null 2>&1) || true
done

# Allocations beyond 1 GiB fail as std::bad_alloc, which the target ignores
# (a source may ask for sections of up to 4 GiB; see qxas_fuzz.cpp).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=1024}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
args=(-timeout=25 -rss_limit_mb=3072 -malloc_limit_mb=3072 -max_len=16384 -print_final_stats=1)
if [ -n "${FUZZ_SEED:-}" ]; then
  args+=(-seed="$FUZZ_SEED")
fi
if [ "$jobs" -gt 1 ]; then
  # Parallel workers share the corpus; each logs to fuzz-N.log.
  args+=(-fork="$jobs")
fi
"$out/qxas_fuzz" "${args[@]}" -max_total_time="$as_seconds" -dict="$PWD/fuzz/qxas.dict" \
  -artifact_prefix="$out/artifacts/" "$out/corpus" "$out/seeds"
"$out/qxobjdump_fuzz" "${args[@]}" -max_total_time="$dump_seconds" \
  -artifact_prefix="$out/artifacts/objdump-" "$out/objdump-corpus" "$out/objdump-seeds"
