#!/usr/bin/env python3
"""Resolves a merge of the files that several branches add entries to: the union of both sides.

The string tables (key -> text; ours win on a clash) and art/manifest.json (pictures by path,
one line each, sorted). Run it with the merge stopped on conflicts; it stages what it writes.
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


def merge_strings(path):
    ours, theirs = side(":2", path), side(":3", path)
    merged = dict(ours)
    for k, v in theirs.items():
        if k in merged and merged[k] != v:
            print(f"{path}: {k} differs; keeping ours", file=sys.stderr)
        merged.setdefault(k, v)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(merged, ensure_ascii=False, indent=2) + "\n")


def merge_manifest(path):
    ours, theirs = side(":2", path), side(":3", path)
    by_path = {p["path"]: p for p in theirs["pictures"]}
    by_path.update({p["path"]: p for p in ours["pictures"]})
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
