#!/usr/bin/env bash
# Runs every fuzz target for a fixed time over its seed corpus (fuzz/corpus/<target>).
# A target fails on a crash, a memory fault, undefined behaviour or an input that
# takes longer than FUZZ_INPUT_SECONDS (default 5); what made it fail is kept in
# BUILD_DIR/fuzz-failures.
# Usage: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-20}
per_input=${FUZZ_INPUT_SECONDS:-5}
failures=$build/fuzz-failures
mkdir -p "$failures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
names=()
for exe in "$build"/fuzz/*_fuzz; do
    [ -x "$exe" ] || continue
    name=$(basename "$exe")
    seeds="$here/corpus/${name%_fuzz}"
    mkdir -p "$work/$name"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$work/$name"/ 2>/dev/null || true
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$here/../scripts/lsan.supp \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
        "$exe" -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=0 -artifact_prefix="$failures/$name-" \
        "$work/$name" > "$work/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
done
failed=0
passed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        passed=$((passed + 1))
        echo "fuzz ${names[$i]}: ok ($(grep -Eo '#[0-9]+' "$work/${names[$i]}.log" | tail -1 | tr -d '#') runs)"
    else
        failed=$((failed + 1))
        echo "fuzz ${names[$i]}: FAILED"
        tail -60 "$work/${names[$i]}.log"
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
