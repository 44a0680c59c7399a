#!/usr/bin/env bash
# Sets up a Debian 12 machine (missing packages only), builds, and runs the whole test suite twice:
# in a normal build and in an AddressSanitizer + UndefinedBehaviorSanitizer build; then the test
# binaries of the code that other threads call, under ThreadSanitizer. Each test binary runs whole,
# all its cases in one process.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-debian.sh

jobs=$(nproc)
# The three builds take about 9 GB together, and the compiler writes its temporary files to
# ${TMPDIR:-/tmp}: say so up front rather than fail deep in a build on a full disk.
for where in . "${TMPDIR:-/tmp}"; do
    free_gb=$(($(df -Pk "$where" | awk 'NR == 2 { print $4 }') / 1048576))
    if ((free_gb < 10)); then
        echo "test.sh: warning: $(cd "$where" && pwd) has ${free_gb} GB free; the builds need about 9 GB" >&2
    fi
done
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DKORVAN_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
    # CI's clone is thrown away: a build whose suite passed gives its space to the next one.
    if [ "${CI:-}" = true ]; then rm -rf "$dir"; fi
}

echo "== normal build"
# Optimised without debug information: it compiles a fifth faster, and the sanitizer builds below
# carry the debug information that a failure's stack trace needs.
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
# The sanitizer builds compile as unity builds (several sources of a target as one): on two cores
# they take two thirds of the time. The normal build above stays one source at a time, so a
# source that leans on another's includes still fails there.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
# Mesa's software renderer draws on the calling thread (LP_NUM_THREADS=0): LeakSanitizer's check at
# exit can crash while llvmpipe's worker threads are still winding down. Nor does the sanitizer
# follow the dynamic TLS blocks (intercept_tls_get_addr=0): this glibc takes them from the heap,
# and one that happens to start 16 bytes past a page boundary is taken for an older glibc's block
# with a header in front, whose garbage range the check at exit then reads and crashes on
# ("Tracer caught signal 11"; it depends on the heap's layout, so a change anywhere can bring it).
# The blocks stay heap memory that glibc reaches from the static TLS the check still scans, so
# leaks are still found.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp LP_NUM_THREADS=0 run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=ON -DKORVAN_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
echo "== ThreadSanitizer build (code that other threads call: the ad bridge's callbacks, two worlds on two threads, asset jobs)"
tsan_tests=(korvan_ads_tests korvan_app_tests korvan_kit_ui_tests korvan_kit_extensions_tests)
cmake -S . -B build/tsan -G Ninja -DKORVAN_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DKORVAN_TSAN=ON -DKORVAN_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target "${tsan_tests[@]}"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
    ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 600 -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$"
