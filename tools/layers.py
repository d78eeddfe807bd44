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
    layers.py [ROOT]                 check; print each fault as FILE:LINE: ..., exit 1 on any
    layers.py graph [ROOT]           print the folders and their includes as a graphviz graph
    layers.py picture SVG [ROOT]     check that the drawn SVG (from ROOT) still shows them
"""

import html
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

    def acyclic_tops(self):
        """The top folders whose own folders must never include each other in a circle."""
        return {f.split("/")[0] for f in self.acyclic}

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


def reduced(edges):
    """The edges no longer way between the same two folders already implies."""
    def reaches(a, b, skip):
        seen, todo = set(), [a]
        while todo:
            v = todo.pop()
            for w in edges.get(v, ()):
                if (v, w) == skip or w in seen:
                    continue
                if w == b:
                    return True
                seen.add(w)
                todo.append(w)
        return False
    return sorted((a, b) for a in edges for b in edges[a] if not reaches(a, b, (a, b)))


def graph(root):
    """The house as graphviz draws it, with the boxes and arrows it shows: the layers with the
    includes between them, the game's subsystems as one layer, and the engine's folders with
    every include between them that no other way implies. Tests and benchmarks may include
    anything and are left out."""
    files = list_files(root)
    rules = Rules(root, files)
    includes = scan(root, files)
    clusters = {f.rstrip("/"): f for f in rules.acyclic}
    clusters.setdefault("game", "game/")
    top = lambda p: p.split("/")[0]
    members = defaultdict(set)
    between = defaultdict(int)  # (from layer, to layer) -> includes
    inside = defaultdict(set)  # engine folder -> engine folders it includes
    for path, _, target in includes:
        a, b = top(path), top(target)
        if a in ("tests", "bench") or b in ("tests", "bench"):
            continue
        for p in (path, target):
            if top(p) in clusters:
                sub = subfolder(p, clusters[top(p)])
                if sub:
                    members[top(p)].add(sub.rstrip("/"))
        if a != b:
            between[(a, b)] += 1
        elif a in rules.acyclic_tops():
            fa, fb = subfolder(path, clusters[a]), subfolder(target, clusters[a])
            if fa and fb and fa != fb:
                inside[fa.rstrip("/")].add(fb.rstrip("/"))
    layers = sorted({x for pair in between for x in pair})
    out = ["digraph house {",
           '  compound=true; rankdir=TB; newrank=true; nodesep=0.25; ranksep=0.45;',
           '  node [shape=box, style="rounded,filled", fillcolor="#f4f1ea", fontname="sans",'
           ' fontsize=11];',
           '  edge [color="#555555", arrowsize=0.6, fontname="sans", fontsize=9];']
    shown_nodes, shown_edges = set(), set()
    anchor, tops, bottoms = {}, {}, {}
    for layer in layers:
        if layer not in clusters:
            out.append(f'  "{layer}" [label="{layer}/", fillcolor="#dde8f0"];')
            shown_nodes.add(layer)
            anchor[layer], tops[layer], bottoms[layer] = layer, [layer], [layer]
            continue
        acyclic = layer in rules.acyclic_tops()
        note = " (no circle among its folders)" if acyclic else (
            " (one layer: its subsystems call each other)")
        out.append(f'  subgraph "cluster_{layer}" {{ label="{layer}/{note}"; fontname="sans";'
                   ' fontsize=12; style=rounded; color="#888888";')
        names = sorted(members[layer])
        for n in names:
            out.append(f'    "{n}" [label="{n.split("/", 1)[1]}"];')
        shown_nodes.update(names)
        out.append("  }")
        if acyclic:
            drawn = [(a, b) for a, b in reduced(inside) if a in members[layer]]
            for a, b in drawn:
                out.append(f'  "{a}" -> "{b}";')
            shown_edges.update(drawn)
        else:
            # No includes drawn inside: the subsystems stand in rows of four.
            drawn = [(names[i], names[i + 4]) for i in range(len(names) - 4)]
            for a, b in drawn:
                out.append(f'  "{a}" -> "{b}" [style=invis];')
        tops[layer] = [n for n in names if all(b != n for _, b in drawn)]
        bottoms[layer] = [n for n in names if all(a != n for a, _ in drawn)]
        anchor[layer] = names[len(names) // 2]
    for a, b in sorted(between):
        attrs = ['color="#2a6f97"', "penwidth=1.4"]
        if a in clusters:
            attrs.append(f'ltail="cluster_{a}"')
        if b in clusters:
            attrs.append(f'lhead="cluster_{b}"')
        out.append(f'  "{anchor[a]}" -> "{anchor[b]}" [{", ".join(attrs)}];')
        shown_edges.add((anchor[a], anchor[b]))
        # A layer stands wholly below every layer that includes it.
        for low in bottoms[a]:
            for high in tops[b]:
                out.append(f'  "{low}" -> "{high}" [style=invis];')
    out.append("}")
    return "\n".join(out), shown_nodes, shown_edges


def check_picture(root, picture):
    """Whether a drawn picture (graphviz's SVG) shows the boxes and arrows the house has now."""
    _, nodes, edges = graph(root)
    with open(picture, encoding="utf-8") as f:
        titles = {html.unescape(t) for t in re.findall(r"<title>([^<]*)</title>", f.read())}
    want = set(nodes) | {f"{a}->{b}" for a, b in edges}
    have = {t for t in titles if t != "house" and not t.startswith("cluster_")}
    if want == have:
        print(f"layers: {picture} shows the house as it is")
        return 0
    for t in sorted(want - have):
        print(f"{picture}: does not show {t}")
    for t in sorted(have - want):
        print(f"{picture}: shows {t}, which the house no longer has")
    print(f"layers: {picture} is out of date; draw it again with bash tools/house_graph.sh",
          file=sys.stderr)
    return 1


def main(argv):
    if argv and argv[0] in ("-h", "--help"):
        print(__doc__)
        return 0
    if argv and argv[0] == "graph":
        print(graph(argv[1] if len(argv) > 1 else ".")[0])
        return 0
    if argv and argv[0] == "picture":
        root = argv[2] if len(argv) > 2 else "."
        return check_picture(root, os.path.join(root, argv[1]))
    return check(argv[0] if argv else ".")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
