#!/usr/bin/env bash
# --help and --version work; bad input gets a clear error naming what and where.
set -uo pipefail
korvan=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$korvan" --help | grep -q "play" || fail "--help does not list play"
"$korvan" --version | grep -q "^korvan " || fail "--version"
"$korvan" --help | grep -q "^  screenshot  .*PNG" || fail "--help does not give each subcommand its line: $("$korvan" --help)"
"$korvan" play --help | grep -q -- "--fps" || fail "play --help does not list --fps"
# Command-line mistakes: each refused with its own short message.
expect_refusal() {  # expected message, then the arguments
    local want=$1
    shift
    out=$(timeout 20 "$korvan" "$@" --data-dir "$tmp/cli" 2>&1) && fail "$* accepted"
    echo "$out" | grep -qF -- "$want" || fail "$*: expected \"$want\", got: $out"
    [ "${#out}" -lt 200 ] || fail "$*: the message is not short: $out"
}
expect_refusal '--frames: must be a whole number of at least 1, not "0"' play --headless --frames 0
expect_refusal '--levels: must be a whole number of at least 1, not "-3"' play --headless --bot --levels -3
expect_refusal '--size must be WIDTHxHEIGHT in pixels (64 to 8192), not "540x960x3"' play --headless --size 540x960x3
expect_refusal '--json requires --bot' play --headless --json
expect_refusal '--levels requires --bot' play --headless --levels 2
expect_refusal '--json requires --headless' play --bot --json
expect_refusal '--fps: must be a whole number from 0 to 1000, not "-1"' play --fps -1
out=$("$korvan" foo 2>&1) && fail "korvan foo accepted"
[ "$out" = 'korvan: unknown command "foo"; the commands are play, screenshot, analytics, balance, replay, samples (see korvan --help)' ] || fail "korvan foo: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$korvan" play --data-dir "$tmp/cli" 2>&1) && fail "a window run without a display started"
echo "$out" | grep -q -- "--headless" || fail "no --headless hint: $out"
echo "$out" | grep -q -- "--bot" && fail "the no-display message suggests --bot: $out"
# A DISPLAY naming no X server: SDL falls back to a driver that shows nothing, so the run is
# refused at once, naming the display (not left running without a window).
for driver in "" offscreen dummy; do
    out=$(timeout 20 env SDL_VIDEODRIVER=$driver DISPLAY=:987 "$korvan" play --data-dir "$tmp/cli" 2>&1)
    rc=$?
    [ $rc -eq 2 ] || fail "a dead display (driver '$driver') ended with $rc: $out"
    echo "$out" | grep -q "DISPLAY=:987" || fail "the message does not name the display: $out"
    echo "$out" | grep -q -- "--headless" || fail "the message does not suggest --headless: $out"
done
# A screenshot's --at stops at an hour of game time; SIGINT and SIGTERM stop it promptly, with
# a failure status and no file.
expect_refusal '--at: must be 0 to 3600 seconds of game time (one hour), not "3601"' screenshot --at 3601 --out "$tmp/late.png"
if SDL_VIDEODRIVER=offscreen "$korvan" screenshot --level 1 --at 0.1 --out "$tmp/probe.png" >/dev/null 2>&1; then
    for sig in INT TERM; do
        # An hour of the bot playing is about a second of work on a fast machine: the signal goes
        # as soon as the run catches both (it sets its handlers before the window opens), so it
        # comes in the middle of that work however fast the machine is.
        SDL_VIDEODRIVER=offscreen "$korvan" screenshot --level 1 --at 3600 --bot --no-ads --out "$tmp/stopped.png" >"$tmp/stop.txt" 2>&1 &
        pid=$!
        for _ in $(seq 200); do
            caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
            [ -n "$caught" ] && (((16#$caught >> 1) & (16#$caught >> 14) & 1)) && break
            sleep 0.05
        done
        kill -0 $pid 2>/dev/null || fail "the hour-long screenshot ended before it was signalled: $(cat "$tmp/stop.txt")"
        kill -$sig $pid
        for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
        kill -0 $pid 2>/dev/null && { kill -KILL $pid; fail "SIG$sig did not stop the screenshot within 5 s"; }
        wait $pid
        rc=$?
        [ $rc -ne 0 ] || fail "a screenshot stopped by SIG$sig exited 0"
        grep -q "stopped by SIG$sig" "$tmp/stop.txt" || fail "SIG$sig: $(cat "$tmp/stop.txt")"
        ls "$tmp"/stopped.png* >/dev/null 2>&1 && fail "SIG$sig left a file: $(ls "$tmp")"
    done
fi
# A data directory with progress that cannot be written: the progress and settings are played
# with, said once, and the files are left as they were. Root writes through any mode bits, so
# the runs that must fail to write run as the unprivileged user nobody.
as_nobody() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }
chmod 755 "$tmp"
"$korvan" play --headless --bot --levels 1 --seed 2 --no-ads --data-dir "$tmp/ro" >/dev/null 2>&1 || fail "the run to save progress failed"
sqlite3 "$tmp/ro/prefs.sqlite" "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('SoundOn', 0, 0)" || fail "cannot set a setting"
level=$(sqlite3 "$tmp/ro/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'SucceedLevelIndexKey'")
[ "$level" = 1 ] || fail "no progress saved: '$level'"
for what in directory file; do
    rm -f "$tmp/ro/analytics.sqlite"*
    chmod 777 "$tmp/ro"
    chmod 444 "$tmp/ro/prefs.sqlite"
    [ $what = directory ] && chmod 555 "$tmp/ro"
    before=$(sha256sum "$tmp/ro/prefs.sqlite")
    out=$(as_nobody "$korvan" play --headless --bot --levels 1 --json --seed 2 --no-ads --data-dir "$tmp/ro" 2>"$tmp/ro.err") ||
        fail "read-only $what: the game did not run: $out $(cat "$tmp/ro.err")"
    echo "$out" | grep -q '"level":2' || fail "read-only $what: the saved level was not played: $out"
    [ "$(grep -c . "$tmp/ro.err")" = 1 ] || fail "read-only $what: not one warning: $(cat "$tmp/ro.err")"
    grep -q "will not be saved" "$tmp/ro.err" || fail "read-only $what: $(cat "$tmp/ro.err")"
    [ "$(sha256sum "$tmp/ro/prefs.sqlite")" = "$before" ] || fail "read-only $what: the prefs file changed"
    [ "$(sqlite3 "$tmp/ro/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'SoundOn'")" = 0 ] || fail "read-only $what: the setting was lost"
done
chmod -R u+w "$tmp/ro"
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
