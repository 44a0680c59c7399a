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
# The developer overlays and the exit dialog render into screenshots too.
for extra in --scene-inspector --inspector "--exit-dialog --consent accept"; do
    # shellcheck disable=SC2086
    if out=$(SDL_VIDEODRIVER=offscreen "$korvan" screenshot --level 1 --at 0.5 --seed 3 $extra --out "$tmp/extra.png" 2>&1); then
        [ "$(head -c 4 "$tmp/extra.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "screenshot $extra is not a PNG"
    elif ! echo "$out" | grep -q "no offscreen OpenGL context"; then
        fail "screenshot $extra failed: $out"
    fi
    rm -f "$tmp/extra.png"
done
# The balance report: a CSV with a header and a row per level, a PNG chart; a bad range is named.
"$korvan" balance --plays 2 --levels 1-2 --jobs 2 --out "$tmp/balance" >"$tmp/balance.txt" 2>&1 || fail "balance failed: $(cat "$tmp/balance.txt")"
[ "$(wc -l <"$tmp/balance/balance.csv")" -eq 3 ] || fail "balance.csv: $(cat "$tmp/balance/balance.csv")"
[ "$(head -c 4 "$tmp/balance/balance.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "balance.png is not a PNG"
grep -q "plays/s" "$tmp/balance.txt" || fail "no summary: $(cat "$tmp/balance.txt")"
"$korvan" balance --plays 3 --levels 7-8 --jobs 1 --seed 9 --out "$tmp/balance1" >/dev/null 2>&1 || fail "balance on one job failed"
"$korvan" balance --plays 3 --levels 7-8 --jobs 4 --seed 9 --out "$tmp/balance4" >/dev/null 2>&1 || fail "balance on four jobs failed"
cmp -s "$tmp/balance1/balance.csv" "$tmp/balance4/balance.csv" || fail "the CSV depends on --jobs: $(diff "$tmp/balance1/balance.csv" "$tmp/balance4/balance.csv")"
out=$("$korvan" balance --levels 3-30 --out "$tmp/balance" 2>&1) && fail "--levels 3-30 accepted"
echo "$out" | grep -q '"3-30"' || fail "the error does not name the range: $out"
# A recorded run replays to the same hashes, headless and in an (offscreen) window; a damaged
# file is refused with its name.
"$korvan" play --headless --bot --levels 1 --seed 4 --data-dir "$tmp/rec" --record "$tmp/run.replay" >/dev/null 2>&1 || fail "recording failed"
out=$("$korvan" replay "$tmp/run.replay" --headless 2>&1) || fail "the replay does not match: $out"
echo "$out" | grep -q "level 1 ended at frame [0-9]*: state [0-9a-f]* matches" || fail "no level hash: $out"
"$korvan" play --headless --frames 90 --seed 4 --data-dir "$tmp/rec" --record "$tmp/short.replay" >/dev/null 2>&1 || fail "recording frames failed"
if out=$(SDL_VIDEODRIVER=offscreen "$korvan" replay "$tmp/short.replay" 2>&1); then
    echo "$out" | grep -q "replay matches: 90 frames" || fail "window replay: $out"
elif echo "$out" | grep -q "cannot open a window"; then
    echo "skipped the window replay: $out"
else
    fail "window replay failed: $out"
fi
# A window run records its real frame times; they replay too.
if command -v xvfb-run >/dev/null; then
    out=$(env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1080x1920x24" "$korvan" play --bot --frames 300 --data-dir "$tmp/win" \
        --record "$tmp/window.replay" 2>&1)
    if [ -s "$tmp/window.replay" ]; then
        [ "$(grep -c '^dt ' "$tmp/window.replay")" -gt 1 ] || fail "the window run did not keep its frame times"
        out=$("$korvan" replay "$tmp/window.replay" --headless 2>&1) || fail "the window run does not replay: $out"
    else
        echo "skipped the window recording: $out"
    fi
fi
sed 's/^seed 4$/seed 5/' "$tmp/run.replay" >"$tmp/bad.replay"
out=$("$korvan" replay "$tmp/bad.replay" --headless 2>&1)
[ $? -eq 2 ] || fail "a damaged replay was not refused with status 2: $out"
echo "$out" | grep -q "$tmp/bad.replay.*damaged" || fail "the refusal does not name the file: $out"
# Bad ad options are refused naming the option; an unwritable wire log names the file.
for bad in "--ad-fill 1.5" "--ad-latency 2-1" "--ad-latency fast" "--ad-show-fail -0.1" "--consent maybe"; do
    out=$("$korvan" play --headless --frames 1 --data-dir "$tmp/ads" $bad 2>&1) && fail "$bad accepted"
    echo "$out" | grep -q -- "${bad%% *}" || fail "the error does not name ${bad%% *}: $out"
done
out=$("$korvan" play --headless --frames 1 --data-dir "$tmp/ads" --ads-log "$tmp/none/wire.jsonl" 2>&1) && fail "an unwritable --ads-log accepted"
echo "$out" | grep -q "$tmp/none/wire.jsonl" || fail "the error does not name the log: $out"
# With ads, the bot's JSON lines say whether an interstitial came before each level.
out=$("$korvan" play --headless --bot --levels 2 --json --seed 5 --data-dir "$tmp/ads" --ads-log "$tmp/wire.jsonl" 2>&1) || fail "bot run with ads: $out"
[ "$(echo "$out" | grep -c '"interstitial":')" = 2 ] || fail "no interstitial key per level: $out"
grep -q '"name":"InitAdSDK"' "$tmp/wire.jsonl" || fail "the wire log has no InitAdSDK"
grep -q '"name":"DestroyBanner"' "$tmp/wire.jsonl" || fail "the run did not end through the quit"
out=$("$korvan" play --headless --bot --levels 1 --json --data-dir "$tmp/noads" --no-ads 2>&1) || fail "--no-ads run: $out"
echo "$out" | grep -q '"interstitial"' && fail "--no-ads still reports interstitials: $out"
# The samples: their names one a line; one renders offscreen; an unknown name is refused with the list.
names=$("$korvan" samples --list) || fail "samples --list failed"
[ "$(echo "$names" | wc -l)" -eq 6 ] || fail "samples --list: $names"
echo "$names" | grep -qx "aiming-line" || fail "samples --list has no aiming-line: $names"
if out=$(SDL_VIDEODRIVER=offscreen "$korvan" screenshot --sample dots --at 0.5 --out "$tmp/sample.png" 2>&1); then
    [ "$(head -c 4 "$tmp/sample.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the sample screenshot is not a PNG"
elif echo "$out" | grep -q "no offscreen OpenGL context"; then
    echo "skipped the sample screenshot: $out"
else
    fail "sample screenshot failed: $out"
fi
for command in "screenshot --sample nope --out $tmp/nope.png" "samples --sample nope"; do
    out=$("$korvan" $command 2>&1)
    [ $? -eq 2 ] || fail "$command: an unknown sample was not refused with status 2: $out"
    echo "$out" | grep -q '"nope".*spline-figure, curve-mesh' || fail "$command: the refusal does not list the samples: $out"
done
[ -e "$tmp/nope.png" ] && fail "a refused sample wrote a file"
echo ok
