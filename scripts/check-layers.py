#!/usr/bin/env python3
"""Fails when an #include points up the layer table or crosses the OS boundary.

The layer table is the one in docs/ARCHITECTURE.md ("## Layers and targets"):
its rows, top first, are the order. A file of a row's folder may include its
own row and the rows above it; a row whose "uses" cell names folders may
include only those (and itself). tests/X sits on the row of src/X.

The OS boundary: the third-party and system headers below appear only in
src/platform/os; src/ and tools/ reach them through its wrappers.

Usage: scripts/check-layers.py [--root DIR]   (default: this checkout)
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Headers that belong to the OS layer alone.
BOUNDARY_HEADERS = re.compile(
    r"^(zlib\.h|openssl/.*|curl/.*|sys/socket\.h|netinet/.*|arpa/inet\.h|netdb\.h|"
    r"sys/epoll\.h|liburing\.h|liburing/.*|spawn\.h|sys/random\.h)$")
# System calls of the same kind, reached without their usual header.
BOUNDARY_CALLS = re.compile(
    r"(?<![\w.>])(?:::)?(getrandom|posix_spawnp?|fork|vfork|execv|execve|execvp|execvpe|execl|"
    r"execlp|execle|popen|socket|epoll_create1?|io_uring_queue_init)\s*\(")
BOUNDARY_FOLDER = "src/platform/os"
BOUNDARY_SCOPE = ("src", "tools")


class Row:
    def __init__(self, index, folder, uses):
        self.index = index
        self.folder = folder
        self.uses = uses


def read_table(root):
    path = os.path.join(root, "docs", "ARCHITECTURE.md")
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index("## Layers and targets")
    except ValueError:
        sys.exit(f"check-layers: no layer table in {path}")
    rows, header = [], None
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = cells
            continue
        if set("".join(cells)) <= set("-: "):
            continue
        cell = dict(zip(header, cells))
        uses = [u.strip() for u in cell.get("uses", "").split(",") if u.strip()]
        rows.append(Row(len(rows), cell["folder"], uses))
    if not rows:
        sys.exit(f"check-layers: the layer table in {path} has no rows")
    return rows


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def row_of(rows, path):
    """The row of the longest folder holding `path` (tests/X as src/X)."""
    candidates = [path]
    if path.startswith("tests/"):
        candidates.append("src/" + path[len("tests/"):])
    best = None
    for candidate in candidates:
        for row in rows:
            if under(candidate, row.folder) and (best is None or len(row.folder) > len(best.folder)):
                best = row
        if best:
            return best
    return None


def resolve(root, includer, target):
    """The tree path a quoted include names, as the build's search order finds it."""
    here = os.path.dirname(includer)
    search = [here]
    if includer.startswith("tests/"):
        search.append("tests")
    search.append("src")
    for base in search:
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def allowed(includer_row, target_row):
    if target_row is includer_row:
        return True
    if includer_row.uses:
        return any(under(target_row.folder, u) for u in includer_row.uses)
    return target_row.index < includer_row.index


def source_files(root, top):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                full = os.path.join(folder, name)
                yield os.path.relpath(full, root).replace(os.sep, "/")


def check(root):
    rows = read_table(root)
    problems = []
    for top in ("src", "tools", "tests"):
        for path in source_files(root, top):
            includer_row = row_of(rows, path)
            if top == "src" and includer_row is None:
                problems.append(f"{path}: its folder is in no row of the layer table")
                continue
            guarded = top in BOUNDARY_SCOPE and not under(path, BOUNDARY_FOLDER)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if match:
                    kind, target = match.groups()
                    if guarded and BOUNDARY_HEADERS.match(target):
                        problems.append(f"{path}:{number}: <{target}> belongs to {BOUNDARY_FOLDER}; "
                                        "use its wrappers")
                    if kind != '"' or includer_row is None:
                        continue
                    resolved = resolve(root, path, target)
                    target_row = row_of(rows, resolved) if resolved else None
                    if target_row and not allowed(includer_row, target_row):
                        problems.append(f"{path}:{number}: includes {resolved} ({target_row.folder}), "
                                        f"which {includer_row.folder} may not use")
                elif guarded:
                    code = line.split("//", 1)[0]
                    call = BOUNDARY_CALLS.search(code)
                    if call:
                        problems.append(f"{path}:{number}: calls {call.group(1)}; the OS layer "
                                        f"({BOUNDARY_FOLDER}) wraps it")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--root", default=here, help="the tree to check (default: this checkout)")
    args = parser.parse_args()
    problems = check(os.path.abspath(args.root))
    if problems:
        print("check-layers: includes against the layer table or the OS boundary:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    print("check-layers: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
