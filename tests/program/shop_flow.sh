#!/usr/bin/env bash
# Scripted runs in the character shop: the row scrolls with the finger and snaps; buying a skin
# without the coins is refused with the log line; with coins seeded in the store it is bought
# and stored at once, with its log line and the till's sound; closing on a locked skin goes back to the last playable one; the choice
# is stored under "save_selection". On 540 x 960 a pixel is 2.13 canvas units, so a 50-pixel
# swipe moves the row 1.78 units, next to the second skin (2.15).
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

test_name=shop_flow
source "$(dirname "$0")/lib/scripted_run.sh"
run() { run_in_window 540x960 "$@"; }  # name seconds script-lines...
store() {  # name sql
    sqlite3 "$tmp/$1/prefs.sqlite3" "$2"
}
seed() {  # name key int
    mkdir -p "$tmp/$1"
    "$bin" --headless --seconds 0.05 --data-dir "$tmp/$1" 2>/dev/null
    store "$1" "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value)
                VALUES ('$2', 'int', $3, NULL)"
}

# Open, swipe one skin to the left, press the price: too poor for Ranger (1500).
run poor 3 "0.3 tap BtnShop" "1.0 drag 400 500 350 500 0.3" "2.0 tap BtnShop"
# The same with 2000 coins: bought, 500 left, and a second press starts the run with it.
seed rich SAVE_COINS 2000
run rich 4 "0.3 tap BtnShop" "1.0 drag 400 500 350 500 0.3" "2.0 tap BtnShop" \
    "3.0 tap BtnShop"
# Swipe two skins on (Medic, locked), then close the shop with the menu's shop button.
run close 3 "0.3 tap BtnShop" "1.0 drag 400 500 300 500 0.3" "2.0 tap BtnCharacterShop"

python3 - "$tmp" <<'PY'
import json, sys
d = sys.argv[1]
load = lambda n: json.load(open(f"{d}/{n}.json"))
poor, rich, close = load("poor"), load("rich"), load("close")
for r in (poor, rich, close):
    assert r["errors"] == [], r["errors"]

shop = poor["shop"]
assert shop["open"] and shop["snap"] == 1, shop
assert abs(shop["x"] + 2.15) < 1e-4, shop
assert shop["label"] == "1500", shop
assert poor["skin"] == "Ranger" and poor["coins"] == 0, poor
assert poor["messages"].count("Not Enough Money to Purchase") == 1, poor["messages"]
assert poor["state"] == "WELCOME", poor

assert rich["messages"] == ["Purchased Ranger"], rich["messages"]
# The till sounds for the purchase only; every press of the button taps.
assert rich["sounds"]["purchase"] == 1 and poor["sounds"]["purchase"] == 0, (rich, poor)
assert rich["sounds"]["buttonTap"] == 3 and poor["sounds"]["buttonTap"] == 2, (rich, poor)
assert rich["coins"] == 500, rich["coins"]
assert rich["screen"] == "Play" and rich["state"] == "PLAYING", rich
assert rich["skin"] == "Ranger", rich

shop = close["shop"]
assert not shop["open"] and shop["snap"] == 0 and abs(shop["x"]) < 1e-4, shop
assert shop["label"] == "Shop", shop
assert close["skin"] == "Default", close
PY

value() { store "$1" "SELECT coalesce(int_value, text_value) FROM prefs WHERE key = '$2'"; }
[ "$(value rich SAVE_COINS)" = 500 ] || { echo "shop_flow: FAILED: coins not stored"; exit 1; }
[ "$(value rich SAVE_SKINS)" = ",Ranger" ] || { echo "shop_flow: FAILED: skin not stored"; exit 1; }
[ "$(value rich save_selection)" = 1 ] || { echo "shop_flow: FAILED: rich selection"; exit 1; }
# A locked skin in the centre never becomes the stored choice.
[ "$(value close save_selection)" = 0 ] || { echo "shop_flow: FAILED: close selection"; exit 1; }
[ "$(value poor save_selection)" = 0 ] || { echo "shop_flow: FAILED: poor selection"; exit 1; }

# The next scene starts with the stored skin centred.
seed chosen save_selection 3
store chosen "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value)
              VALUES ('SAVE_SKINS', 'text', NULL, ',Rocker')"
run chosen 1 ""
python3 - "$tmp/chosen.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["skin"] == "Rocker", r
assert not r["shop"]["open"] and r["shop"]["snap"] == 3, r["shop"]
assert abs(r["shop"]["x"] + 3 * 2.15) < 1e-4, r["shop"]
PY
echo "shop_flow: ok"
