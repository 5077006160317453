#!/usr/bin/env python3
"""Resolves a merge of the string tables: the union of both sides' keys (ours win on a clash)."""
import json
import subprocess
import sys

for path in sys.argv[1:] or ["assets/strings.i18n", "assets/strings_ja.i18n"]:
    def side(rev):
        return json.loads(subprocess.run(["git", "show", f"{rev}:{path}"], check=True,
                                         capture_output=True, text=True).stdout)
    ours, theirs = side(":2"), side(":3")
    merged = dict(ours)
    for k, v in theirs.items():
        if k in merged and merged[k] != v:
            print(f"{path}: {k} differs; keeping ours", file=sys.stderr)
        merged.setdefault(k, v)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(merged, ensure_ascii=False, indent=2) + "\n")
    subprocess.run(["git", "add", path], check=True)
