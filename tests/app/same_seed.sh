#!/usr/bin/env bash
# The same seed gives the same run (the simulated ad platform included), and --json prints one object per level with the agreed keys.
set -euo pipefail
korvan=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$korvan" play --headless --bot --levels 4 --seed 42 --json --data-dir "$tmp/a" > "$tmp/a.txt"
"$korvan" play --headless --bot --levels 4 --seed 42 --json --data-dir "$tmp/b" > "$tmp/b.txt"
diff "$tmp/a.txt" "$tmp/b.txt"
[ "$(wc -l < "$tmp/a.txt")" -eq 4 ] || { echo "expected 4 lines"; exit 1; }
python3 - "$tmp/a.txt" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    o = json.loads(line)
    assert set(o) == {"level", "result", "balloons", "stars", "multiplier", "score", "interstitial"}, o
    assert isinstance(o["interstitial"], bool), o
    assert o["result"] in ("won", "lost"), o
    if o["result"] == "lost":
        assert o["multiplier"] == 0, o
    else:
        assert o["multiplier"] in (1, 2, 3), o
PY
# The analytics queue holds what happened: a start per level played.
starts=$("$korvan" analytics --json --data-dir "$tmp/a" | grep -c '"status":"start"')
[ "$starts" -ge 4 ] || { echo "expected at least 4 level starts, got $starts"; exit 1; }
echo "same seed, same run"
