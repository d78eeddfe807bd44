#!/usr/bin/env bash
# A run as a player hears it: 30 virtual seconds of autopilot play on three seeds, headless
# with no audio device. Each run starts at least six distinct effects (counted in the report's
# "sounds"), and the mix it would play stays under full scale. The same runs with the sound
# switched off in the store ("mute" 0) start the same effects, put out nothing at all, and
# never buzz; with sound on, the win buzzes.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # name seed
    "$bin" --headless --autopilot --seconds 30 --seed "$2" --data-dir "$tmp/$1" \
        --report "$tmp/$1.json" 2>"$tmp/$1.log" || { cat "$tmp/$1.log"; exit 1; }
}
for seed in 1 2 3; do
    run "on$seed" "$seed" &
    mkdir -p "$tmp/off$seed"
    "$bin" --headless --seconds 0.05 --data-dir "$tmp/off$seed" 2>/dev/null
    sqlite3 "$tmp/off$seed/prefs.sqlite3" \
        "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES ('mute', 'int', 0, NULL)"
    run "off$seed" "$seed" &
done
wait

python3 - "$tmp" <<'PY'
import json, sys
d = sys.argv[1]
CEILING = 0.89
for seed in (1, 2, 3):
    on = json.load(open(f"{d}/on{seed}.json"))
    off = json.load(open(f"{d}/off{seed}.json"))
    for r in (on, off):
        assert r["errors"] == [], r["errors"]
    heard = {k: v for k, v in on["sounds"].items() if v > 0}
    print(f"seed {seed}: {len(heard)} effects {heard}, peak {on['soundPeak']:.3f}, "
          f"buzzes {on['vibrations']}")
    assert len(heard) >= 6, (seed, heard)
    assert 0.2 < on["soundPeak"] <= CEILING + 1e-6, (seed, on["soundPeak"])
    assert on["victories"] == 0 or on["vibrations"] >= 1, (seed, on["vibrations"])
    assert off["sounds"] == on["sounds"], (seed, off["sounds"])
    assert off["soundPeak"] == 0 and off["vibrations"] == 0, (seed, off)
print("sounds: ok")
PY
