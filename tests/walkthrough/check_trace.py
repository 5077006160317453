#!/usr/bin/env python3
"""Plays a walkthrough script through the headless game and checks its trace.

    check_trace.py --ostrel BIN --script SCRIPT --expected EXPECTED [--store STORE]

EXPECTED lists trace lines ('#' starts a comment, blank lines are skipped) that must appear in
the trace in this order; other lines may come between them. STORE, when given, holds rows to put
into a fresh save store before the run, one per line: TABLE ID COLUMN VALUE (the store is first
created by a run of the game through its start-up).
"""
import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile

# The store's tables and the columns a walkthrough may set.
COLUMNS = {
    "GAME_STEP": {"FLAG"}, "KEY": {"FLAG"}, "NOTEBOOK": {"FLAG"}, "ITEM": {"FLAG"},
    "STORY": {"FLAG"}, "STAGE": {"FLAG"}, "BRIFHT": {"FLAG"}, "SOUND": {"ON_OFF"},
    "SAVE": {"STAGE", "VIEW", "CHARA"},
}


def read_lines(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].rstrip("\n").strip()
            if line:
                out.append(line)
    return out


def run(ostrel, data_dir, script):
    cmd = [ostrel, "--headless", "--string-keys", "--data-dir", data_dir, "--script", script]
    p = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        sys.stderr.write(p.stderr)
        sys.exit("ostrel exited with %d" % p.returncode)
    return p.stdout.splitlines()


def prepare_store(ostrel, data_dir, store_file):
    start = os.path.join(data_dir, "start.txt")
    with open(start, "w") as f:
        f.write("wait 4100\n")  # past the logo: the frame load creates and seeds the store
    run(ostrel, data_dir, start)
    db = sqlite3.connect(os.path.join(data_dir, "ostrelDB.db"))
    for row in read_lines(store_file):
        table, ident, column, value = row.split()
        if column not in COLUMNS.get(table, set()):
            sys.exit("store row names an unknown table or column: " + row)
        cur = db.execute('UPDATE "%s" SET %s = ? WHERE ID = ?' % (table, column),
                         (int(value), int(ident)))
        if cur.rowcount != 1:
            sys.exit("store row matches no row: " + row)
    db.commit()
    db.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ostrel", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--expected", required=True)
    ap.add_argument("--store")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="ostrel-walk-") as data_dir:
        if a.store:
            prepare_store(a.ostrel, data_dir, a.store)
        trace = run(a.ostrel, data_dir, a.script)
    expected = read_lines(a.expected)
    at = 0
    for want in expected:
        while at < len(trace) and trace[at] != want:
            at += 1
        if at == len(trace):
            sys.stderr.write("missing, in order: %r\n--- trace ---\n%s\n" % (want, "\n".join(trace)))
            return 1
        at += 1
    print("%d expected lines found in order" % len(expected))
    return 0


if __name__ == "__main__":
    sys.exit(main())
