#!/usr/bin/env python3
"""The house's layer check: which folders' C++ files may include which.

Each folder may hold a DEPS file of rules, one a line:

    +PREFIX    the folder's files may include paths that start with PREFIX
    -PREFIX    ... but not these
    +          anything at all
    acyclic    the folder's subfolders never include each other in a circle

A file obeys every DEPS from the root down to its own folder. Where several rules match an
include, the longest prefix decides; on a tie, the DEPS nearer the file. A C++ file under no
DEPS at all is a fault too, so a new top-level folder has to say what it may include.

Only quoted includes are read ("engine/core/world.h"); they name paths from the repository's
root. A quoted include that is no file of the repository (a library's header) is not checked.

Usage:
    layers.py [ROOT]         check; print each fault as FILE:LINE: ..., exit 1 on any
    layers.py graph [ROOT]   print the folders and their includes as a graphviz graph
"""

import os
import re
import subprocess
import sys
from collections import defaultdict

SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc", ".c", ".mm", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Folders the build or the tools make; never part of the house.
SKIPPED_DIRS = {".git", "node_modules", "web-dist"}


def is_skipped_dir(name):
    return name in SKIPPED_DIRS or name == "build" or name.startswith("build-")


def list_files(root):
    """Every file of the tree, as paths from the root with forward slashes."""
    try:
        out = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout
        inside = subprocess.run(["git", "-C", root, "rev-parse", "--show-prefix"],
                                check=True, capture_output=True, text=True).stdout.strip()
        if inside == "":
            return sorted(p for p in out.splitlines() if os.path.exists(os.path.join(root, p)))
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not is_skipped_dir(d))
        rel = os.path.relpath(top, root)
        for f in files:
            found.append(f if rel == "." else f"{rel}/{f}".replace(os.sep, "/"))
    return sorted(found)


class Rules:
    def __init__(self, root, files):
        self.root = root
        # folder ("" for the root, else "a/b/") -> list of (sign, prefix)
        self.deps = {}
        self.acyclic = []
        for path in files:
            if os.path.basename(path) != "DEPS":
                continue
            folder = path[: -len("DEPS")]
            rules = []
            with open(os.path.join(root, path), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    line = line.split("#", 1)[0].strip()
                    if not line:
                        continue
                    if line == "acyclic":
                        self.acyclic.append(folder)
                    elif line[0] in "+-" and " " not in line:
                        rules.append((line[0], line[1:]))
                    else:
                        raise SystemExit(f"{path}:{number}: not a rule: {line}")
            self.deps[folder] = rules

    def governing(self, path):
        """The DEPS folders that rule a file, from the root down."""
        parts = path.split("/")[:-1]
        folders = [""] + ["/".join(parts[: i + 1]) + "/" for i in range(len(parts))]
        return [d for d in folders if d in self.deps]

    def allows(self, path, include):
        """(allowed, folder of the deciding DEPS); folder None when no DEPS rules the file."""
        folders = self.governing(path)
        if not folders:
            return False, None
        best = None  # (prefix length, depth, sign, folder)
        for depth, folder in enumerate(folders):
            for sign, prefix in self.deps[folder]:
                if include.startswith(prefix):
                    key = (len(prefix), depth)
                    if best is None or key >= best[:2]:
                        best = (len(prefix), depth, sign, folder)
        if best is None:
            return False, folders[-1]
        return best[2] == "+", best[3]


def scan(root, files):
    """Every quoted include of a repository file: (file, line, included path)."""
    present = set(files)
    found = []
    for path in files:
        if not path.endswith(SOURCE_ENDINGS):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target in present:
                    found.append((path, number, target))
                else:
                    # A bare name beside the file is the file's own folder's.
                    beside = os.path.join(os.path.dirname(path), target).replace(os.sep, "/")
                    if beside in present:
                        found.append((path, number, beside))
    return found


def subfolder(path, folder):
    """The first folder below `folder` that holds path, or None when path is elsewhere."""
    if not path.startswith(folder):
        return None
    rest = path[len(folder):].split("/")
    return folder + rest[0] + "/" if len(rest) > 1 else None


def circles(includes, folder):
    """Circles among folder's subfolders: a list of (folder path, the includes along it)."""
    edges = defaultdict(dict)  # from -> to -> first include (file, line, target)
    for path, number, target in includes:
        a, b = subfolder(path, folder), subfolder(target, folder)
        if a and b and a != b and b not in edges[a]:
            edges[a][b] = (path, number, target)
    # Tarjan's strongly connected components; each one of more than a folder holds a circle.
    index, low, stack, on_stack, components = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    for v in sorted(list(edges)):
        if v not in index:
            visit(v)
    found = []
    for component in components:
        members = set(component)
        start = component[0]
        # The shortest way from start back to itself inside the component.
        previous = {}
        frontier = [start]
        while frontier and start not in previous:
            following = []
            for v in frontier:
                for w in sorted(edges[v]):
                    if w in members and w not in previous:
                        previous[w] = v
                        following.append(w)
            frontier = following
        walk = [start]
        v = previous[start]
        while v != start:
            walk.append(v)
            v = previous[v]
        walk.append(start)
        walk.reverse()
        hops = [edges[a][b] for a, b in zip(walk, walk[1:])]
        found.append(([w.rstrip("/") for w in walk], hops))
    return found


def check(root):
    files = list_files(root)
    rules = Rules(root, files)
    includes = scan(root, files)
    faults = []
    for path in files:
        if path.endswith(SOURCE_ENDINGS) and not rules.governing(path):
            faults.append(f"{path}:1: no DEPS file says what its folder may include")
    for path, number, target in includes:
        allowed, folder = rules.allows(path, target)
        if folder is not None and not allowed:
            faults.append(f"{path}:{number}: includes {target}, which {folder or './'} may not include")
    for folder in rules.acyclic:
        for walk, hops in circles(includes, folder):
            circle = " -> ".join(walk)
            for path, number, target in hops:
                faults.append(f"{path}:{number}: includes {target}, in the circle {circle}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} fault(s); each folder's DEPS says what it may include",
              file=sys.stderr)
        return 1
    print(f"layers: {len(includes)} includes of {len(files)} files keep to the DEPS rules")
    return 0


def node_of(path, rules):
    """The picture's box for a file: its top folder, or the DEPS folders' first subfolders."""
    top = path.split("/")[0]
    for folder in rules.acyclic:
        sub = subfolder(path, folder)
        if sub:
            return sub.rstrip("/")
    if top == "game":
        parts = path.split("/")
        return "/".join(parts[:2]) if len(parts) > 2 else top
    return top


def graph(root):
    files = list_files(root)
    rules = Rules(root, files)
    counts = defaultdict(int)
    nodes = set()
    for path, _, target in scan(root, files):
        if path.split("/")[0] in ("tests", "bench"):
            continue  # they may include anything; drawn, they would hide the house
        a, b = node_of(path, rules), node_of(target, rules)
        nodes.update((a, b))
        if a != b:
            counts[(a, b)] += 1
    clusters = defaultdict(list)
    for n in sorted(nodes):
        clusters[n.split("/")[0] if "/" in n else ""].append(n)
    out = ["digraph house {", '  rankdir=TB; node [shape=box, fontname="sans", fontsize=11];',
           '  edge [color="#555555", arrowsize=0.6];']
    for name, members in sorted(clusters.items()):
        if name:
            out.append(f'  subgraph "cluster_{name}" {{ label="{name}/"; fontname="sans"; '
                       'style=rounded; color="#888888";')
        for n in members:
            label = n.split("/", 1)[1] if name else n + "/"
            out.append(f'    "{n}" [label="{label}"];')
        if name:
            out.append("  }")
    for (a, b), n in sorted(counts.items()):
        out.append(f'  "{a}" -> "{b}" [penwidth={min(3.0, 0.6 + n / 20):.1f}];')
    out.append("}")
    print("\n".join(out))
    return 0


def main(argv):
    if argv and argv[0] in ("-h", "--help"):
        print(__doc__)
        return 0
    if argv and argv[0] == "graph":
        return graph(argv[1] if len(argv) > 1 else ".")
    return check(argv[0] if argv else ".")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
