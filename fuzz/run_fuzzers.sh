#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, all at once, each on a
# copy of its committed corpus so that the corpus stays as it is. Prints the
# executions of each target and fails when any of them found a crash, naming
# the input that shows it; the last line counts the targets that passed and
# failed.
set -euo pipefail

if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 <build-dir> <seconds>" >&2
    exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
targets=(key_decoder_fuzzer parse_number_fuzzer line_input_fuzzer game_fuzzer)

for target in "${targets[@]}"; do
    if [ ! -x "$build/fuzz/$target" ]; then
        echo "$build/fuzz/$target is not built: cmake --build $build --target fuzzers" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/blikotary-fuzz.XXXXXX")
pids=()
stop_all() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap 'stop_all; exit 130' INT TERM

for target in "${targets[@]}"; do
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    cp "$here/corpus/$target/"* "$work/$target/corpus/"
    # -timeout: one input running this long is a hang; -rss_limit_mb: memory
    # growing past this is a leak or an unbounded buffer.
    "$build/fuzz/$target" "$work/$target/corpus" \
        -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 -timeout=20 \
        -rss_limit_mb=2048 -artifact_prefix="$work/$target/artifacts/" \
        >"$work/$target/log" 2>&1 &
    pids+=("$!")
done

failed=0
total=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log" | tail -n 1)
    executions=${executions:-0}
    total=$((total + executions))
    printf '%-22s %12d executions\n' "$target" "$executions"
    artifacts=$(find "$work/$target/artifacts" -type f)
    if [ "$status" -ne 0 ] || [ -n "$artifacts" ]; then
        failed=$((failed + 1))
        echo "  $target failed (exit status $status); its log: $work/$target/log"
        for artifact in $artifacts; do
            echo "  failing input: $artifact"
        done
    fi
done
printf '%-22s %12d executions\n' total "$total"

if [ "$failed" -ne 0 ]; then
    echo "a fuzz target found a crash; the logs and inputs stay in $work" >&2
else
    rm -rf "$work"
fi
echo "$((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
