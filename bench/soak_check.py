#!/usr/bin/env python3
"""Checks a soak run's report and log (see bench/soak.sh) and prints what it compared.

The run is cut in four quarters. The first half is warm-up: sprite sets load the first time
their enemy kind, screen or popup shows, and the pools and the frame's work lists grow to the
largest fight so far (a game started on level 1 meets its last new enemy kind around level 33,
about 35 virtual minutes in). The third quarter is the first stretch, the fourth the last, and
the last must not have grown past the first:

- Live objects and handles on the menu, sampled on the first frame after every return to it:
  no growth at all. The menu is the same scene rebuilt each time, so one object more is one
  object that outlived its scene.
- Heap in use on the menu, likewise: at most HEAP_TOLERANCE (0.5 %) above the first stretch,
  and never less than HEAP_TOLERANCE_KIB (700 KiB) above it: since pictures are no longer kept
  decoded the menu's heap is a few MiB, and a share of it alone would leave no room for the
  creep below.
  What legitimately creeps up is the capacity of buffers the engine reuses (broad-phase pairs,
  contact lists, step lists, freed tweens): each grows when a fight is heavier than any before,
  a few KiB per run and fewer as the record gets harder to beat. 0.5 % of the heap (about
  700 KiB) is many times that creep over a stretch and far below what a per-run leak of tens
  of KiB adds up to in the dozens of runs of a two-hour soak.
- Resident memory at its peak: at most RSS_TOLERANCE (2 %) above the first stretch's peak.
  Freed pages stay resident and a heavier fight raises the high-water mark; a leak keeps
  raising it. Under AddressSanitizer this is not checked: its quarantine keeps freed blocks
  (up to 256 MiB) and fills for minutes, so the resident size grows by design there, and the
  sanitizer's own count of the heap in use is the measure.

Besides: the exit status is 0, the log has no error line and no sanitizer report (the log is
the authority: the program's in-memory log keeps only its latest 10,000 entries), every frame
ran, the run won, lost, continued and went up at least one level, and the last stretch still
started runs and killed enemies.
"""
import argparse
import json
import re
import sys

HEAP_TOLERANCE = 0.005
HEAP_TOLERANCE_KIB = 700
RSS_TOLERANCE = 0.02
ERROR_LINE = re.compile(r"^error: |ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:")


def stretch(samples, lo, hi):
    return [s for s in samples if lo <= s["seconds"] < hi]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("report")
    parser.add_argument("log")
    parser.add_argument("seconds", type=float)
    parser.add_argument("--status", type=int, default=0)
    parser.add_argument("--level", type=int, default=1)
    args = parser.parse_args()

    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    check(args.status == 0, f"exit status {args.status}")
    with open(args.log, errors="replace") as log:
        bad = [line.rstrip() for line in log if ERROR_LINE.search(line)]
    check(not bad, f"{len(bad)} error lines in the log, the first: {bad[:3]}")
    try:
        report = json.load(open(args.report))
    except (OSError, ValueError) as e:
        failures.append(f"no report: {e}")
        return finish(failures)

    check(report["errors"] == [], f"errors in the report: {report['errors'][:3]}")
    check(report["missingSprites"] == [], f"missing sprites: {report['missingSprites'][:3]}")
    frames = round(args.seconds * 60)
    check(report["frames"] == frames, f"{report['frames']} frames of {frames}")
    for key in ("victories", "defeats", "continues", "claims"):
        check(report[key] >= 1, f"no {key}")
    check(report["level"] > args.level, f"never left level {args.level}")

    samples, reloads = report["samples"], report["reloads"]
    half, quarter = args.seconds / 2, args.seconds * 3 / 4
    spans = {"first": (half, quarter), "last": (quarter, args.seconds + 1)}
    play = {name: stretch(samples, *span) for name, span in spans.items()}
    menu = {name: stretch(reloads, *span) for name, span in spans.items()}
    for name in spans:
        check(len(play[name]) >= 2, f"{name} stretch: fewer than two samples")
        check(menu[name], f"{name} stretch: no return to the menu (run longer)")
    if failures:
        return finish(failures)

    def top(rows, key):
        return max(row[key] for row in rows)

    print(f"{'stretch':8} {'virtual s':>13} {'level':>7} {'runs':>5} {'kills':>6} "
          f"{'menus':>5} {'menu objects':>12} {'menu handles':>12} {'menu heap KiB':>13} "
          f"{'peak RSS KiB':>12} {'peak objects':>12}")
    for name, (lo, hi) in spans.items():
        p, m = play[name], menu[name]
        span = f"{lo:.0f}-{min(hi, args.seconds):.0f}"
        levels = f"{p[0]['level']}-{p[-1]['level']}"
        print(f"{name:8} {span:>13} {levels:>7} "
              f"{p[-1]['runs'] - p[0]['runs']:>5} {p[-1]['kills'] - p[0]['kills']:>6} "
              f"{len(m):>5} {top(m, 'objects'):>12} {top(m, 'handles'):>12} "
              f"{top(m, 'heapKb'):>13} {top(p, 'rssKb'):>12} {top(p, 'objects'):>12}")
    print(f"whole run: {report['runs']} runs, {report['victories']} won, "
          f"{report['defeats']} lost, {report['continues']} continued, {report['claims']} "
          f"claims, {report['kills']} kills, level {args.level} to {report['level']}, "
          f"{report['wallSeconds']:.1f} s wall; heap counted by {report['heapCounter']}")

    first, last = menu["first"], menu["last"]
    for key in ("objects", "handles"):
        check(top(last, key) <= top(first, key),
              f"menu {key} grew: {top(first, key)} to {top(last, key)}")
    if report["heapCounter"] != "none":
        limit = top(first, "heapKb") + max(top(first, "heapKb") * HEAP_TOLERANCE, HEAP_TOLERANCE_KIB)
        check(top(last, "heapKb") <= limit,
              f"menu heap grew: {top(first, 'heapKb')} to {top(last, 'heapKb')} KiB "
              f"(limit {limit:.0f})")
    if report["heapCounter"] == "malloc":
        limit = top(play["first"], "rssKb") * (1 + RSS_TOLERANCE)
        check(top(play["last"], "rssKb") <= limit,
              f"peak RSS grew: {top(play['first'], 'rssKb')} to {top(play['last'], 'rssKb')} "
              f"KiB (limit {limit:.0f})")
    p = play["last"]
    check(p[-1]["runs"] > p[0]["runs"] and p[-1]["kills"] > p[0]["kills"],
          "the last stretch started no run or killed nothing")
    return finish(failures)


def finish(failures):
    for f in failures:
        print(f"soak: FAILED: {f}")
    if not failures:
        print("soak: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
