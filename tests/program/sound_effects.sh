#!/usr/bin/env bash
# The game's sounds as files, measured by sox: dusk_sounds (built next to the game) writes every
# effect, both tunes and two seconds of a squad's firefight through the game's mixer as WAV.
# Every effect is short (the frequent ones a quarter of a second at most), peaks between -16
# and -1.5 dB, sits on zero and has no flat top; the firefight never clips, and stands out over
# the tune without burying it (its loudness 1 to 8 dB over the tune's).
# $1 is the duskpatrol binary.
set -euo pipefail
tool="$(dirname "$1")/../tools/sound/dusk_sounds"
[ -x "$tool" ] || { echo "sound_effects: no dusk_sounds at $tool" >&2; exit 1; }
command -v sox >/dev/null || { echo "sound_effects: sox is missing (bash tools/setup.sh test)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$tool" "$out" >/dev/null

stat() {  # file field: one figure of sox's stats
    sox "$out/$1.wav" -n stats 2>&1 | awk -v f="$2" 'index($0, f) == 1 { print $NF }'
}
fail=0
check() {  # what condition
    if ! awk "BEGIN { exit !($2) }"; then
        echo "sound_effects: FAILED: $1 ($2)"
        fail=1
    fi
}
for name in gunshot bulletHit enemyDeath bombBlast dogBark duck coinPickup strayJoins \
    survivorDies victory gameOver buttonTap purchase; do
    length=$(soxi -D "$out/$name.wav")
    peak=$(stat "$name" "Pk lev dB")
    flat=$(stat "$name" "Flat factor")
    dc=$(stat "$name" "DC offset")
    printf '%-13s %6.3f s  peak %6.2f dB  dc %9s\n' "$name" "$length" "$peak" "$dc"
    case $name in
        gunshot | bulletHit | coinPickup | buttonTap) most=0.25 ;;
        *) most=1.6 ;;
    esac
    check "$name is short" "$length > 0.02 && $length <= $most"
    check "$name peaks" "$peak >= -16 && $peak <= -1.5"
    check "$name has no flat top" "$flat == 0"
    check "$name sits on zero" "$dc < 0.01 && $dc > -0.01"
done
tune=$(stat Gameplay "RMS lev dB")
fight=$(stat firefight "RMS lev dB")
printf 'firefight %s dB over the tune; peak %s dB\n' "$(awk "BEGIN { print $fight - $tune }")" \
    "$(stat firefight "Pk lev dB")"
check "the firefight never clips" "$(stat firefight "Pk lev dB") < -0.5 && $(stat firefight "Flat factor") == 0"
check "the firefight over the tune" "$fight - $tune >= 1 && $fight - $tune <= 8"
[ "$fail" = 0 ] && echo "sound_effects: ok"
exit "$fail"
