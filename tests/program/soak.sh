#!/usr/bin/env bash
# A short soak (bench/soak.sh): five virtual minutes of autopilot play from level 36, where
# every enemy kind already comes, so the stretches it compares hold victories, defeats and
# returns to the menu; no error line, no sanitizer report, and no growth of the menu's live
# objects, handles and heap. The two-hour run is the same script with its defaults.
set -euo pipefail
bin=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
bash "$root/bench/soak.sh" --level 36 "${DUSK_SOAK_SECONDS:-300}" "$bin"
