#!/usr/bin/env bash
# A short soak (bench/soak.sh): five virtual minutes of autopilot play from level 36, where
# every enemy kind already comes, so the stretches it compares hold victories, defeats and
# returns to the menu; no error line, no sanitizer report, and no growth of the menu's live
# objects, handles and heap. The two-hour run is the same script with its defaults.
# Five minutes hold only a handful of runs, so the seed is one whose stretches each return to
# the menu at least once and that continues and claims along the way; a change to what runs in
# which order within a frame replays every seed differently, and the seed is picked again then.
set -euo pipefail
bin=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
bash "$root/bench/soak.sh" --level 36 --seed 3 "${DUSK_SOAK_SECONDS:-300}" "$bin"
