#!/usr/bin/env python3
"""check_trace.py SCRIPT EXPECTED

Runs `ostrel --headless --string-keys --script SCRIPT` and checks that every line of EXPECTED
appears in the trace in that order (other lines may come between). The program is $OSTREL
(default: build/ostrel); "@SOURCE_DIR@" in EXPECTED stands for $OSTREL_SOURCE_DIR.

A file NAME.store beside the script NAME.txt gives the saved game the run starts from: rows
"TABLE ID COLUMN VALUE", '#' starting a comment. The store is first made by a run of the game
through its start-up in a fresh data folder; the rows are then written into it.
"""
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


def run(ostrel, script, data_dir=None):
    cmd = [ostrel, "--headless", "--string-keys", "--script", script]
    if data_dir:
        cmd += ["--data-dir", data_dir]
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120)


def prepare_store(ostrel, data_dir, store_file):
    start = os.path.join(data_dir, "start.txt")
    with open(start, "w") as f:
        f.write("wait 4100\n")  # past the logo: the frame load creates and seeds the store
    if run(ostrel, start, data_dir).returncode != 0:
        return "the start-up run failed"
    db = sqlite3.connect(os.path.join(data_dir, "ostrelDB.db"))
    with open(store_file, encoding="utf-8") as f:
        for raw in f:
            row = raw.split("#", 1)[0].split()
            if not row:
                continue
            if len(row) != 4 or row[2] not in COLUMNS.get(row[0], set()):
                return "bad store row: " + raw.strip()
            table, ident, column, value = row
            cur = db.execute('UPDATE "%s" SET %s = ? WHERE ID = ?' % (table, column),
                             (int(value), int(ident)))
            if cur.rowcount != 1:
                return "store row matches no row: " + raw.strip()
    db.commit()
    db.close()
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    script, expected = argv[1:]
    ostrel = os.environ.get("OSTREL", "build/ostrel")
    source_dir = os.environ.get("OSTREL_SOURCE_DIR", "")
    store = os.path.splitext(script)[0] + ".store"
    with tempfile.TemporaryDirectory(prefix="ostrel-walk-") as data_dir:
        if os.path.exists(store):
            why = prepare_store(ostrel, data_dir, store)
            if why:
                print(why, file=sys.stderr)
                return 1
        result = run(ostrel, script, data_dir)
    if result.returncode != 0:
        print(f"ostrel exited with {result.returncode}\n{result.stderr}", file=sys.stderr)
        return 1
    trace = result.stdout.splitlines()
    with open(expected, encoding="utf-8") as f:
        want = [l.rstrip("\n").replace("@SOURCE_DIR@", source_dir) for l in f if l.strip()]
    at = 0
    for line in want:
        try:
            at = trace.index(line, at) + 1
        except ValueError:
            print(f"missing, or out of order: {line}", file=sys.stderr)
            print("trace:\n  " + "\n  ".join(trace), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
