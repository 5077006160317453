#!/usr/bin/env python3
"""Resolves a merge of the files that several branches add entries to: the union of both sides.

The string tables (key -> text) and art/manifest.json (pictures by path, one line each, sorted).
Where both sides hold an entry, the side that changed it since the merge base wins; where both
changed it, ours does (and it is reported). Run it with the merge stopped on conflicts; it stages what it writes.
"""
import json
import subprocess
import sys

STRINGS = ["assets/strings.i18n", "assets/strings_ja.i18n"]
MANIFEST = "art/manifest.json"


def side(rev, path):
    out = subprocess.run(["git", "show", f"{rev}:{path}"], capture_output=True, text=True)
    return json.loads(out.stdout) if out.returncode == 0 else None


def conflicted():
    out = subprocess.run(["git", "diff", "--name-only", "--diff-filter=U"], capture_output=True, text=True)
    return set(out.stdout.split())


def pick(base, ours, theirs, what):
    """The three-way choice for one entry that both sides hold."""
    if ours == theirs or theirs == base:
        return ours
    if ours == base:
        return theirs
    print(f"{what} changed on both sides; keeping ours", file=sys.stderr)
    return ours


def merge_strings(path):
    base, ours, theirs = side(":1", path) or {}, side(":2", path), side(":3", path)
    merged = dict(ours)
    for k, v in theirs.items():
        merged[k] = pick(base.get(k), merged[k], v, f"{path}: {k}") if k in merged else v
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(merged, ensure_ascii=False, indent=2) + "\n")


def merge_manifest(path):
    base = {p["path"]: p for p in (side(":1", path) or {"pictures": []})["pictures"]}
    ours = {p["path"]: p for p in side(":2", path)["pictures"]}
    theirs = {p["path"]: p for p in side(":3", path)["pictures"]}
    by_path = dict(theirs)
    for k, v in ours.items():
        by_path[k] = pick(base.get(k), v, theirs[k], f"{path}: {k}") if k in theirs else v
    lines = [json.dumps(by_path[k], ensure_ascii=False) for k in sorted(by_path)]
    with open(path, "w", encoding="utf-8") as f:
        f.write('{\n  "pictures": [\n    ' + ",\n    ".join(lines) + "\n  ]\n}\n")


def main():
    todo = conflicted()
    for path in STRINGS:
        if path in todo:
            merge_strings(path)
            subprocess.run(["git", "add", path], check=True)
    if MANIFEST in todo:
        merge_manifest(MANIFEST)
        subprocess.run(["git", "add", MANIFEST], check=True)


if __name__ == "__main__":
    main()
