#!/usr/bin/env bash
# The gallery: every screen of the game at every phone shape, drawn by the real game in an
# offscreen window from seeded, scripted runs, and a contact sheet of them all.
#
#   bash tools/screens.sh OUT [--sizes "360x640 412x915 ..."] [--bin DUSKPATROL] [--jobs N]
#
# writes OUT/SCREEN-WxH.png for every screen below at every size, and OUT/index.html with the
# screen and size under each picture. Without --bin it builds and uses the release program.
# A screen that a run never reaches fails the whole gallery, naming the picture.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: bash tools/screens.sh OUT [--sizes \"WxH ...\"] [--bin DUSKPATROL] [--jobs N]" >&2
    exit 2
}
[ $# -ge 1 ] || usage
out=$1
shift
sizes="360x640 412x915 768x1024 640x360"
bin=""
jobs=${DUSK_SCREENS_JOBS:-4}
while [ $# -gt 0 ]; do
    case $1 in
        --sizes) sizes=${2:?}; shift 2 ;;
        --bin) bin=${2:?}; shift 2 ;;
        --jobs) jobs=${2:?}; shift 2 ;;
        *) usage ;;
    esac
done
if [ -z "$bin" ]; then
    bin=build/release/app/duskpatrol
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)" --target duskpatrol >/dev/null
fi
bin=$(realpath "$bin")
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The screens, one row each: name, whether it is drawn, and the run that leads to it. A run's
# options come from shot_options below; every run starts from a fresh store.
#   name      drawn  how it is reached
SCREENS=(
    "menu     yes    the main menu of a first start"
    "settings yes    the settings panel, opened with its button"
    "shop     yes    the shop, opened with its button, the row moved on to a locked skin"
    "play     yes    twelve seconds of the autopilot's play on level 1"
    "pause    yes    the pause panel, opened by the back key four seconds into a run"
    "victory  yes    the reward popup after the autopilot has won level 1"
    "reward   yes    the rewarded advertisement that the popup's claim button plays"
    "gameover yes    the game-over screen after a run on level 25 in which the squad stood its ground"
)

# A finger stroke from the middle of the screen, `dx` and `dy` pixels long (y up).
stroke() {  # time w h dx dy
    local cx=$(($2 / 2)) cy=$(($3 / 2))
    echo "$1 drag $cx $cy $((cx + $4)) $((cy + $5)) 0.3"
}

# Makes the store of data folder $1 start on level $2 (and its difficulty row): a moment on the
# menu creates the store, then the two values are written into it.
start_on_level() {  # dir level
    "$bin" --headless --seconds 0.1 --data-dir "$1" >/dev/null 2>&1
    python3 - "$1/prefs.sqlite3" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
level = int(sys.argv[2])
for key, value in (("savelevel", level), ("savedifficult", level - 1)):
    db.execute("delete from prefs where key = ?", (key,))
    db.execute("insert into prefs (key, kind, int_value) values (?, 'int', ?)", (key, value))
db.commit()
PY
}

# The options of one screen's run at w x h; the script, if any, is written to $2.
shot_options() {  # screen script w h
    local screen=$1 script=$2 w=$3 h=$4
    case $screen in
        menu) echo "--seconds 1.5" ;;
        settings)
            echo "0.5 tap BtnSetting" >"$script"
            echo "--seconds 1.5 --script $script" ;;
        shop)
            # The row follows the finger at its canvas speed times the frame time: a stroke
            # of 144 canvas units (the canvas is 2048 high) moves it by about one skin.
            { echo "0.5 tap BtnShop"; stroke 1.2 "$w" "$h" "-$((h * 144 / 2048))" 0; } >"$script"
            echo "--seconds 2.5 --script $script" ;;
        play) echo "--seconds 12 --autopilot" ;;
        pause)
            { stroke 0.5 "$w" "$h" 0 "$((h / 8))"; echo "4.5 key escape"; } >"$script"
            echo "--seconds 5.5 --script $script" ;;
        victory) echo "--seconds 120 --autopilot --until-screen Victory" ;;
        reward)
            echo "2.2 tap BtnClaim" >"$script"
            echo "--seconds 4.5 --stage victory --ads-latency 0.5 --script $script" ;;
        gameover)
            # The shop's button opens the row, a second press plays the centred skin: the run
            # starts with no drag, and the squad stands its ground on level 25 (a first level
            # it might win standing) until it is overrun.
            start_on_level "$work/$screen-$w"x"$h" 25
            printf '0.5 tap BtnShop\n1.0 tap BtnShop\n' >"$script"
            echo "--seconds 150 --script $script --until-screen GameOver" ;;
        *) return 1 ;;
    esac
}

shoot() {  # screen size
    local screen=$1 size=$2 name="$1-$2"
    local w=${size%x*} h=${size#*x}
    local options
    options=$(shot_options "$screen" "$work/$name.script" "$w" "$h")
    # shellcheck disable=SC2086
    if ! SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 "$bin" --window "$size" --seed 3 \
        --data-dir "$work/$name" --screenshot "$out/$name.png" $options \
        2>"$work/$name.log"; then
        cat "$work/$name.log" >&2
        echo "screens: FAILED: $name" >&2
        return 1
    fi
}
export -f shoot shot_options stroke start_on_level
export bin out work

drawn=()
for row in "${SCREENS[@]}"; do
    read -r screen enabled _ <<<"$row"
    [ "$enabled" = yes ] && drawn+=("$screen")
done
for size in $sizes; do
    [[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "screens: bad size $size" >&2; exit 2; }
    for screen in "${drawn[@]}"; do
        echo "$screen $size"
    done
done | xargs -P "$jobs" -L 1 bash -c 'shoot "$0" "$1"'

# The contact sheet: one row per screen, one column per size.
{
    echo '<!doctype html><html lang="en"><head><meta charset="utf-8">'
    echo '<title>Dusk Patrol: every screen</title><style>'
    echo 'body{background:#2a201c;color:#f3e2c7;font:14px sans-serif;margin:16px}'
    echo 'h2{margin:24px 0 8px;font-size:16px}.row{display:flex;gap:16px;align-items:flex-end}'
    echo 'figure{margin:0;text-align:center}img{height:320px;display:block;border:1px solid #5a4334}'
    echo '</style></head><body><h1>Dusk Patrol: every screen</h1>'
    for row in "${SCREENS[@]}"; do
        read -r screen enabled how <<<"$row"
        [ "$enabled" = yes ] || continue
        echo "<h2>$screen: $how</h2><div class=\"row\">"
        for size in $sizes; do
            echo "<figure><img src=\"$screen-$size.png\" alt=\"$screen at $size\">"
            echo "<figcaption>$screen $size</figcaption></figure>"
        done
        echo '</div>'
    done
    echo '</body></html>'
} >"$out/index.html"
echo "screens: $(ls "$out"/*.png | wc -l) pictures and the contact sheet in $out"
