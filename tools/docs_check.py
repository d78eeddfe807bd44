#!/usr/bin/env python3
"""The docs check: every file or folder the project's pages name must exist.

Read are README.md and CONTRIBUTING.md wherever they are, and docs/*.md. A page names a path
in a link ([text](target), ![picture](target)) or in backticks (`engine/core/world.h`):

- a link's target is read from the page's own folder, as a browser reads it;
- a backticked span is taken for a path when it looks like one: no blanks, a slash, and
  either a known top folder first or a file name with an ending last. It is looked up from the
  repository's root, from the page's folder, and from resources/ (the game names its data
  files from there: `Datas/Enemies.json`). `a/{b,c}/` stands for a/b/ and a/c/,
  `x.h/.cpp` for x.h and x.cpp, and a * matches as in the shell;
- a backticked bare file name with a source ending (`rig.h`, `make_art.sh`) must be the name
  of some file of the repository, since pages about one folder name its files so.

Paths of the build (build/...), of the machine (/..., ~/..., $VAR/...) and addresses are not
the repository's and are skipped.

Usage: docs_check.py [ROOT]   print each stale name as FILE:LINE: ..., exit 1 on any
"""

import fnmatch
import glob
import os
import re
import subprocess
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
TICKS = re.compile(r"`([^`\n]+)`")
PATH_SHAPE = re.compile(r"^[\w.*{},/+-]+$")
HAS_ENDING = re.compile(r"[\w*}]\.[A-Za-z0-9*]{1,5}$")
SOURCE_NAME = re.compile(
    r"^[\w*-][\w.*-]*\.(cpp|h|hpp|c|mm|sh|py|mjs|md|html|json|txt|png|svg|cmake)$")
SKIPPED_DIRS = {".git", "node_modules", "web-dist"}


def repository_files(root):
    try:
        out = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        out = []
        for top, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs
                       if d not in SKIPPED_DIRS and d != "build" and not d.startswith("build-")]
            rel = os.path.relpath(top, root)
            out += [f if rel == "." else f"{rel}/{f}" for f in files]
    return sorted(p.replace(os.sep, "/") for p in out if os.path.exists(os.path.join(root, p)))


def pages(files):
    found = []
    for p in files:
        name = os.path.basename(p)
        if name in ("README.md", "CONTRIBUTING.md") or re.fullmatch(r"docs/[^/]+\.md", p):
            found.append(p)
    return found


def expand(span):
    """The paths a span stands for: braces and the x.h/.cpp pair opened up."""
    m = re.search(r"\{([^{}]*)\}", span)
    if m:
        out = []
        for choice in m.group(1).split(","):
            out += expand(span[: m.start()] + choice + span[m.end():])
        return out
    m = re.fullmatch(r"(.*)\.(\w+)/\.(\w+)", span)
    if m:
        return [f"{m.group(1)}.{m.group(2)}", f"{m.group(1)}.{m.group(3)}"]
    return [span]


def exists(root, path):
    full = os.path.join(root, path)
    if any(c in path for c in "*?["):
        return bool(glob.glob(full))
    return os.path.exists(full)


def not_ours(path):
    return (path.startswith(("/", "~", "$", "build/", "http:", "https:", "mailto:", "#"))
            or "://" in path)


def check_page(root, page, tops, names):
    folder = os.path.dirname(page)
    faults = []
    with open(os.path.join(root, page), encoding="utf-8") as f:
        in_code = False
        for number, line in enumerate(f, 1):
            if line.lstrip().startswith("```"):
                in_code = not in_code
                continue
            if in_code:
                continue
            for m in LINK.finditer(line):
                target = m.group(1).split("#", 1)[0]
                if not target or not_ours(m.group(1)):
                    continue
                if not exists(root, os.path.normpath(os.path.join(folder, target))):
                    faults.append(f"{page}:{number}: links to {target}, which does not exist")
            for m in TICKS.finditer(line):
                span = m.group(1).strip().rstrip(".,:;")
                if "/" not in span and SOURCE_NAME.match(span):
                    if not any(fnmatch.fnmatchcase(n, span) for n in names):
                        faults.append(f"{page}:{number}: names {span}, which no file is called")
                    continue
                if "/" not in span or not PATH_SHAPE.match(span) or not_ours(span):
                    continue
                first = span.split("/", 1)[0]
                last = span.rstrip("/").rsplit("/", 1)[-1]
                if first not in tops and not HAS_ENDING.search(last):
                    continue
                for path in expand(span):
                    if not (exists(root, path)
                            or exists(root, os.path.normpath(os.path.join(folder, path)))
                            or exists(root, os.path.join("resources", path))):
                        faults.append(f"{page}:{number}: names {path}, which does not exist")
    return faults


def main(argv):
    if argv and argv[0] in ("-h", "--help"):
        print(__doc__)
        return 0
    root = argv[0] if argv else "."
    tops = {d for d in os.listdir(root)
            if os.path.isdir(os.path.join(root, d)) and not d.startswith(".")
            and d != "build" and not d.startswith("build-")}
    faults = []
    files = repository_files(root)
    names = {os.path.basename(p) for p in files}
    checked = pages(files)
    for page in checked:
        faults += check_page(root, page, tops, names)
    for fault in faults:
        print(fault)
    if faults:
        print(f"docs_check: {len(faults)} name(s) of files that do not exist", file=sys.stderr)
        return 1
    print(f"docs_check: every path named in {len(checked)} pages exists")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
