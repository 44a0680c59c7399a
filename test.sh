#!/usr/bin/env bash
# Sets up a Debian 12 machine (missing packages only), builds, and runs the whole test suite twice:
# in a normal build and in an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-debian.sh

jobs=$(nproc)
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DKORVAN_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== normal build"
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=ON -DKORVAN_BUILD_BENCH=OFF

# The code that platform threads call into (the ad bridge's callbacks), run whole under ThreadSanitizer.
echo "== ThreadSanitizer build (ad and vendor tests)"
cmake -S . -B build/tsan -G Ninja -DKORVAN_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DKORVAN_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build build/tsan -j "$jobs" --target korvan_ads_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
    ./build/tsan/tests/ads/korvan_ads_tests
