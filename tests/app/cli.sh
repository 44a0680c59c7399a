#!/usr/bin/env bash
# --help and --version work; bad input gets a clear error naming what and where.
set -uo pipefail
korvan=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$korvan" --help | grep -q "play" || fail "--help does not list play"
"$korvan" --version | grep -q "^korvan " || fail "--version"
"$korvan" play --headless --frames 0 >/dev/null 2>&1 && fail "--frames 0 accepted"
out=$("$korvan" analytics --data-dir "$tmp/none" 2>&1) && fail "analytics on a missing store succeeded"
echo "$out" | grep -q "$tmp/none" || fail "the error does not name the path: $out"
# An unusable data directory: said so with its path, and the game still runs.
touch "$tmp/file"
out=$("$korvan" play --headless --frames 10 --data-dir "$tmp/file/sub" 2>&1) || fail "the game did not run: $out"
echo "$out" | grep -q "$tmp/file/sub" || fail "the message does not name the directory: $out"
echo "$out" | grep -q "Startup" || fail "no game states printed"
# A screenshot opens its offscreen window before the world: it must run and write a PNG.
if out=$(SDL_VIDEODRIVER=offscreen "$korvan" screenshot --level 1 --at 0.5 --seed 3 --out "$tmp/shot.png" 2>&1); then
    [ "$(head -c 4 "$tmp/shot.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the screenshot is not a PNG"
elif echo "$out" | grep -q "no offscreen OpenGL context"; then
    echo "skipped the screenshot: $out"
else
    fail "screenshot failed: $out"
fi
# Bad ad options are refused naming the option; an unwritable wire log names the file.
for bad in "--ad-fill 1.5" "--ad-latency 2-1" "--ad-latency fast" "--ad-show-fail -0.1" "--consent maybe"; do
    out=$("$korvan" play --headless --frames 1 $bad 2>&1) && fail "$bad accepted"
    echo "$out" | grep -q -- "${bad%% *}" || fail "the error does not name ${bad%% *}: $out"
done
out=$("$korvan" play --headless --frames 1 --ads-log "$tmp/none/wire.jsonl" 2>&1) && fail "an unwritable --ads-log accepted"
echo "$out" | grep -q "$tmp/none/wire.jsonl" || fail "the error does not name the log: $out"
# With ads, the bot's JSON lines say whether an interstitial came before each level.
out=$("$korvan" play --headless --bot --levels 2 --json --seed 5 --ads-log "$tmp/wire.jsonl" 2>&1) || fail "bot run with ads: $out"
[ "$(echo "$out" | grep -c '"interstitial":')" = 2 ] || fail "no interstitial key per level: $out"
grep -q '"name":"InitAdSDK"' "$tmp/wire.jsonl" || fail "the wire log has no InitAdSDK"
grep -q '"name":"DestroyBanner"' "$tmp/wire.jsonl" || fail "the run did not end through the quit"
out=$("$korvan" play --headless --bot --levels 1 --json --no-ads 2>&1) || fail "--no-ads run: $out"
echo "$out" | grep -q '"interstitial"' && fail "--no-ads still reports interstitials: $out"
echo ok
