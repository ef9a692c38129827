#!/usr/bin/env bash
# make test: installs what the tests need, builds and runs both test
# configurations and the unit tests and expected games of every other machine
# under qemu-user, builds the web edition and runs its tests in Chromium,
# Firefox and WebKit, then runs the fuzzers, and ends with one line that sums up every
# run: each test ctest ran, the web build, each browser test, each fuzzer. A
# stage that cannot run (an install or a build that failed) counts as one
# failed run; the stages after a failed build still run, so that the verdict
# covers all that could run. Each stage's output is kept in a log of its own
# under the build folder, which the closing lines name for a stage that failed.
set -uo pipefail

make=${MAKE:-make}
build=${BUILD:-build}
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-20}
cross_arches=${CROSS_ARCHES:-}

passed=0
failed=0
last_verdict=0
skipped=0
verdicts=()
failed_tests=()  # "stage: test" of each failed test, named again at the end
failed_stages=()  # each stage with a failure, named again at the end with its log
logs="$build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# The log of a stage's output.
stage_log() {
    printf '%s/%s.log' "$logs" "${1// /-}"
}

# Each verdict line ends with the seconds since the line before (its build
# and its runs), or those it is given.
record() {
    local stage=$1 stage_passed=$2 stage_failed=$3 stage_skipped=$4
    local seconds=${5:-$((SECONDS - last_verdict))}
    passed=$((passed + stage_passed))
    failed=$((failed + stage_failed))
    skipped=$((skipped + stage_skipped))
    verdicts+=("$(printf '%-17s %s (%d s)' "$stage:" "$(counts "$stage_passed" "$stage_failed" "$stage_skipped")" \
        "$seconds")")
    last_verdict=$SECONDS
    if [ "$stage_failed" -ne 0 ]; then
        failed_stages+=("$stage")
    fi
}

counts() {
    printf '%d passed, %d failed' "$1" "$2"
    if [ "$3" -ne 0 ]; then
        printf ', %d skipped' "$3"
    fi
}

report() {
    echo
    printf '%s\n' "${verdicts[@]}"
    if [ ${#failed_tests[@]} -ne 0 ]; then
        echo
        printf 'failed: %s\n' "${failed_tests[@]}"
    fi
    if [ ${#failed_stages[@]} -ne 0 ]; then
        echo
        local stage log
        for stage in "${failed_stages[@]}"; do
            log=$(stage_log "$stage")
            if [ -s "$log" ]; then
                printf 'failed stage: %s, its output in %s\n' "$stage" "$log"
            else
                printf 'failed stage: %s\n' "$stage"
            fi
        done
    fi
    counts "$passed" "$failed" "$skipped"
    printf ' in %d min %d s\n' $((SECONDS / 60)) $((SECONDS % 60))
    if [ "$failed" -ne 0 ]; then
        exit 1
    fi
    exit 0
}

# A make target (with its variables) that must succeed for the stage after it
# to run.
made() {
    local stage=$1 target=$2
    "$make" --no-print-directory "$target" "${@:3}" 2>&1 | tee -a "$(stage_log "$stage")" && return 0
    record "$stage" 0 1 0
    return 1
}

# Every test of one configuration, counted from ctest's JUnit report: a test
# not run (skipped, disabled) is neither passed nor failed. After the stage and
# the build folder: the environment's changes, then, behind "--", what selects
# the tests.
ctest_stage() {
    local stage=$1 dir=$2
    shift 2
    local environment=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    local results=ctest-results-${stage// /-}.xml
    rm -f "$dir/$results"
    env "${environment[@]}" ctest --test-dir "$dir" --output-on-failure -j "$jobs" \
        --output-junit "$results" "$@" 2>&1 | tee -a "$(stage_log "$stage")"
    if [ ! -f "$dir/$results" ]; then
        record "$stage" 0 1 0
        return
    fi
    local statuses run fail
    statuses=$(grep -o '<testcase [^>]*status="[a-z]*"' "$dir/$results" | sed 's/.*status="//; s/"$//')
    run=$(grep -cx run <<<"$statuses")
    fail=$(grep -cx fail <<<"$statuses")
    local name
    while IFS= read -r name; do
        failed_tests+=("$stage: $name")
    done < <(grep -o '<testcase name="[^"]*"[^>]*status="fail"' "$dir/$results" | sed 's/^<testcase name="//; s/[ "].*//')
    record "$stage" "$run" "$fail" $(($(grep -c . <<<"$statuses") - run - fail))
}

# The page's tests in each engine, the three at once, each to a log of its
# own; then each engine is one stage ("browser chromium", ...), each test in
# it one run, counted from the summary node's test runner ends with. Their
# names carry the engine, so the failed ones are named with it at the end.
browser_engines=(chromium firefox webkit)
browser_stage_seconds=1200
browser_stage() {
    made browser web-test-packages || return
    made browser games-json || return
    local engine
    for engine in "${browser_engines[@]}"; do
        (start=$SECONDS
         # A browser that hangs where no test waits for it fails its stage.
         timeout --kill-after=30 "$browser_stage_seconds" \
             "$make" --no-print-directory web-test-engine ENGINE="$engine" NODE_TEST_FLAGS=--test-reporter=tap \
             >"$(stage_log "browser $engine")" 2>&1
         echo $((SECONDS - start)) >"$(stage_log "browser $engine").seconds") &
    done
    wait
    for engine in "${browser_engines[@]}"; do
        cat "$(stage_log "browser $engine")"
        engine_stage "browser $engine" "$(stage_log "browser $engine")" \
            "$(cat "$(stage_log "browser $engine").seconds")"
    done
}

# The tests a TAP log of node's test runner says failed; a suite that failed
# because of them is not one ("type: 'suite'" in its block).
failed_test_names() {
    awk '/^ *not ok [0-9]+ - / { if (name != "") print name; name = $0; sub(/^ *not ok [0-9]+ - /, "", name); next }
         /^ *type: .suite.$/ { name = "" }
         /^ *\.\.\.$/ { if (name != "") print name; name = "" }
         END { if (name != "") print name }' "$1"
}

# One engine's log, with the seconds it ran (the three ran at once).
engine_stage() {
    local stage=$1 log=$2 seconds=$3
    local browser_passed browser_failed browser_cancelled browser_skipped
    browser_passed=$(sed -n 's/^# pass //p' "$log")
    browser_failed=$(sed -n 's/^# fail //p' "$log")
    # A test that ran out of time is counted as cancelled, and failed.
    browser_cancelled=$(sed -n 's/^# cancelled //p' "$log")
    [ -n "$browser_failed" ] && browser_failed=$((browser_failed + ${browser_cancelled:-0}))
    browser_skipped=$(sed -n 's/^# skipped //p' "$log")
    local name
    while IFS= read -r name; do
        failed_tests+=("$stage: $name")
    done < <(failed_test_names "$log")
    if [ -z "$browser_passed" ] || [ -z "$browser_failed" ]; then
        record "$stage" 0 1 0 "$seconds"
        return
    fi
    record "$stage" "$browser_passed" "$browser_failed" "${browser_skipped:-0}" "$seconds"
}

# Each fuzzer is one run; run_fuzzers.sh ends with their count.
fuzz_stage() {
    local log
    log=$(stage_log fuzz)
    "$make" --no-print-directory fuzz FUZZ_SECONDS="$fuzz_seconds" 2>&1 | tee "$log"
    local summary
    summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
    if [ -z "$summary" ]; then
        record fuzz 0 1 0
        return
    fi
    local fuzz_passed fuzz_failed
    read -r fuzz_passed _ fuzz_failed _ <<<"$summary"
    record fuzz "$fuzz_passed" "$fuzz_failed" 0
}

# The numbers as each machine computes them, the page's WebAssembly included:
# each one's hash is one run, passed when it is the build machine's.
numbers_hash_stage() {
    local native
    native=$("$build/debug/number_hash") || { record "numbers hash" 0 1 0; return; }
    printf '%-8s %s\n' "$(dpkg --print-architecture):" "$native"
    local hash_passed=0 hash_failed=0 machine hash
    for machine in $cross_arches web; do
        if [ "$machine" = web ]; then
            hash=$(node "$build/web/number_hash.js" 2>&1)
        else
            hash=$("$build/cross/$machine/emulated" "$build/cross/$machine/number_hash" 2>&1)
        fi
        printf '%-8s %s\n' "$machine:" "$hash"
        if [ "$hash" = "$native" ]; then
            hash_passed=$((hash_passed + 1))
        else
            hash_failed=$((hash_failed + 1))
        fi
    done
    record "numbers hash" "$hash_passed" "$hash_failed" 0
}

made packages test-packages || report

if made "debug build" debug; then
    ctest_stage debug "$build/debug"
fi
if made "asan build" asan; then
    ctest_stage asan "$build/asan" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
fi
# Each other machine: its unit tests under qemu-user, then every expected game
# played by its game, under qemu, through the native end-to-end harness.
for arch in $cross_arches; do
    made "$arch build" cross ARCH="$arch" || continue
    ctest_stage "$arch" "$build/cross/$arch"
    if [ -x "$build/debug/tests/e2e/e2e_test" ]; then
        ctest_stage "$arch games" "$build/debug" \
            BLIKOTARY_GAME="$(cd "$build/cross/$arch" && pwd)/blikotary_emulated" -- -R '^Games/ExpectedGameTest\.'
    else
        record "$arch games" 0 1 0  # no harness: the debug build failed
    fi
done
# The web edition's build is one run of its own: C++ that only one of the
# two toolchains accepts fails make test.
if made "web build" web WEB_WERROR=ON; then
    record "web build" 1 0 0
    browser_stage
fi
numbers_hash_stage

if made "fuzz build" fuzzers; then
    fuzz_stage
fi
report
