#!/usr/bin/env python3
"""check_trace.py SCRIPT EXPECTED

Runs `ostrel --headless --string-keys --script SCRIPT` and checks that every line of EXPECTED
appears in the trace in that order (other lines may come between). The program is $OSTREL
(default: build/ostrel); "@PROGRAM_DIR@" in EXPECTED stands for the folder that holds it.

A file NAME.store beside the script NAME.txt gives the saved game the run starts from: rows
"TABLE ID COLUMN VALUE", '#' starting a comment. The store is first made by a run of the game
through its start-up in a fresh data folder; the rows are then written into it.

A file NAME.rows gives rows the store must hold after the run, in the same form ("STEP" rows
name the room too: "STEP ROOM.ID FLAG VALUE"). NAME.then.txt with NAME.then.expected is a
second run on the same data folder, checked the same way.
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
    "SAVE": {"STAGE", "VIEW", "CHARA"}, "STEP": {"FLAG"}, "HOWTO": {"FLAG"},
}


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            row = raw.split("#", 1)[0].split()
            if row:
                rows.append((row, raw.strip()))
    return rows


def where(table, ident):
    """The WHERE clause and its bound values for a row's identity."""
    if table == "STEP":
        room, counter = ident.split(".")
        return "STAGE = ? AND ID = ?", (int(room), int(counter))
    return "ID = ?", (int(ident),)


def check_rows(data_dir, rows_file):
    db = sqlite3.connect(os.path.join(data_dir, "ostrelDB.db"))
    try:
        for row, raw in read_rows(rows_file):
            if len(row) != 4 or row[2] not in COLUMNS.get(row[0], set()):
                return "bad row: " + raw
            table, ident, column, value = row
            clause, args = where(table, ident)
            got = db.execute('SELECT %s FROM "%s" WHERE %s' % (column, table, clause), args).fetchone()
            if got is None or str(got[0]) != value:
                return f"store row {table} {ident} {column}: want {value}, have {got and got[0]}"
    finally:
        db.close()
    return None


def check_trace(trace, expected, program_dir):
    with open(expected, encoding="utf-8") as f:
        want = [l.rstrip("\n").replace("@PROGRAM_DIR@", program_dir) for l in f if l.strip()]
    at = 0
    for line in want:
        try:
            at = trace.index(line, at) + 1
        except ValueError:
            return f"missing, or out of order: {line}\ntrace:\n  " + "\n  ".join(trace)
    return None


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
    if True:
        for row, raw in [(r, raw) for r, raw in read_rows(store_file)]:
            if len(row) != 4 or row[2] not in COLUMNS.get(row[0], set()):
                return "bad store row: " + raw.strip()
            table, ident, column, value = row
            clause, args = where(table, ident)
            cur = db.execute('UPDATE "%s" SET %s = ? WHERE %s' % (table, column, clause),
                             (int(value), *args))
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
    program_dir = os.path.dirname(os.path.abspath(ostrel))
    base = os.path.splitext(script)[0]
    with tempfile.TemporaryDirectory(prefix="ostrel-walk-") as data_dir:
        if os.path.exists(base + ".store"):
            why = prepare_store(ostrel, data_dir, base + ".store")
            if why:
                print(why, file=sys.stderr)
                return 1
        runs = [(script, expected, base + ".rows")]
        if os.path.exists(base + ".then.txt"):
            runs.append((base + ".then.txt", base + ".then.expected", base + ".then.rows"))
        for s, e, rows in runs:
            result = run(ostrel, s, data_dir)
            if result.returncode != 0:
                print(f"{s}: ostrel exited with {result.returncode}\n{result.stderr}", file=sys.stderr)
                return 1
            why = check_trace(result.stdout.splitlines(), e, program_dir)
            if not why and os.path.exists(rows):
                why = check_rows(data_dir, rows)
            if why:
                print(f"{s}: {why}", file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
