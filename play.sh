#!/usr/bin/env bash
# Sets up a Debian 12 machine (missing packages only), builds Release and runs the game.
# Arguments go to `korvan play` (for example --headless, --bot, --seed 7).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-debian.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_BUILD_TESTS=OFF -DKORVAN_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target korvan
exec ./build/release/app/korvan play "$@"
