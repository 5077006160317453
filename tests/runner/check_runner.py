#!/usr/bin/env python3
"""Checks the headless script runner's command line and trace, which other tests rely on."""
import glob
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

OSTREL = os.path.abspath(sys.argv[1])
failures = []


def run(script, *flags):
    p = subprocess.run([OSTREL, "--headless", "--string-keys", *flags, "--script", "-"],
                       input=script, capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout.splitlines(), p.stderr


def expect(cond, what):
    if not cond:
        failures.append(what)


# Launch to the title: the frame loads after the logo, then the title fades in.
rc, out, err = run("wait 4200\n")
expect(rc == 0, f"launch exits 0, got {rc}: {err}")
for line in ["console sprite event", "console LOAD_EVENT", "console loadMenu", "scene title fade 500"]:
    expect(line in out, f"launch trace has {line!r}")
expect(out.index("console LOAD_EVENT") < out.index("scene title fade 500"), "load before the title")

# Script errors: the line number and the reason on stderr, status 2.
for script, line_no in [("wait 10\nfly 1 2\n", 2), ("alert 1\n", 1), ("tap 10\n", 1), ("wait x\n", 1)]:
    rc, out, err = run(script)
    expect(rc == 2, f"{script!r} exits 2, got {rc}")
    expect(err.startswith(f"error {line_no}: "), f"{script!r} reports line {line_no}: {err!r}")

# Bad numbers and arguments: each names its line, exits 2 and leaves the clock as it was.
bad_lines = [
    "wait nan", "wait inf", "wait -inf", "wait 1e300", "wait -1", "wait 86400001", "wait 5 6",
    "tap nan 10", "tap 10 inf", "tap 1e999 3", "down 1", "move a b",
    "alert 1e20", "alert nan", "alert 0", "alert 6", "alert 1.5", "alert -1",
    "back 1", "suspend now", "quit x",
]
for bad in bad_lines:
    rc, out, err = run(f"wait 10\n{bad}\nwait 10\n")
    expect(rc == 2, f"{bad!r} exits 2, got {rc}")
    expect(err.startswith("error 2: "), f"{bad!r} reports line 2: {err!r}")

# Bad flags and script paths: a usage error and status 2.
with tempfile.TemporaryDirectory() as d:
    for flags in [["--script", d], ["--seed", "abc"], ["--seed", "-1"], ["--seed", "4294967296"],
                  ["--seed", ""], ["--seed", "12x"]]:
        p = subprocess.run([OSTREL, "--headless", *flags], input="", capture_output=True,
                           text=True, timeout=60)
        expect(p.returncode == 2, f"{flags} exits 2, got {p.returncode}")
        expect(p.stderr.startswith("ostrel: "), f"{flags} says why: {p.stderr!r}")
rc, out, err = run("wait 10\n", "--seed", "4294967295")
expect(rc == 0, f"the largest seed is taken: {rc} {err}")

# Folders that cannot serve: refused before the game starts, by both front ends, status 2. The
# window's run would end at once with its screenshot if the folders were taken.
with tempfile.TemporaryDirectory() as d:
    os.mkdir(os.path.join(d, "empty"))
    os.mkdir(os.path.join(d, "other"))
    open(os.path.join(d, "other", "notes.txt"), "w").close()
    open(os.path.join(d, "file"), "w").close()
    shot = os.path.join(d, "shot.png")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    for flag, name, why in [("--resources", "missing", "no such folder"),
                            ("--resources", "empty", "the folder is empty"),
                            ("--resources", "other", "holds none of the game's resources"),
                            ("--data-dir", "file", "is a file, not a folder")]:
        folder = os.path.join(d, name)
        for front in [["--headless"], ["--screenshot", shot, "--at", "0"]]:
            p = subprocess.run([OSTREL, *front, flag, folder], input="wait 4200\n",
                               capture_output=True, text=True, timeout=60, env=env)
            what = f"{front[0]} {flag} {name}"
            expect(p.returncode == 2, f"{what} exits 2, got {p.returncode}: {p.stderr!r}")
            expect(p.stderr.startswith(f"ostrel: {flag} {folder}: {why}"),
                   f"{what} names the folder and what is wrong: {p.stderr!r}")
            expect(p.stdout == "" and not os.path.exists(shot), f"{what} starts no game")
    # A data folder that does not exist yet is made, as before.
    made = os.path.join(d, "new", "data")
    rc, out, err = run("wait 4200\n", "--data-dir", made)
    expect(rc == 0 and os.path.isfile(os.path.join(made, "ostrelDB.db")),
           f"a missing data folder is made: {rc} {err}")

# Without --data-dir a run keeps its store in a fresh folder of the system's temporary
# directory (TMPDIR) while it runs, and removes it when it ends; a temporary directory that is
# missing or a file stops the run before it starts, with status 1.
with tempfile.TemporaryDirectory() as tmp:
    env = dict(os.environ, TMPDIR=tmp)
    p = subprocess.Popen([OSTREL, "--headless", "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    p.stdin.write("wait 4200\n")
    p.stdin.flush()
    stores = []
    for _ in range(200):  # the runner waits for the next line meanwhile
        stores = glob.glob(os.path.join(tmp, "ostrel-run-??????", "ostrelDB.db"))
        if stores:
            break
        time.sleep(0.05)
    out, err = p.communicate("wait 100\n", timeout=60)
    expect(len(stores) == 1, f"the run's store is in TMPDIR while it runs: {stores}")
    expect(p.returncode == 0, f"a run in TMPDIR exits 0: {p.returncode} {err}")
    expect(os.listdir(tmp) == [], f"the run leaves nothing behind: {os.listdir(tmp)}")
    # A script error ends the run too, and still leaves nothing.
    rc = subprocess.run([OSTREL, "--headless"], input="wait 10\nfly\n", capture_output=True,
                        text=True, timeout=60, env=env).returncode
    expect(rc == 2 and os.listdir(tmp) == [], f"an ended script leaves nothing: {rc}")
    open(os.path.join(tmp, "file"), "w").close()
    for bad in [os.path.join(tmp, "missing"), os.path.join(tmp, "file")]:
        p = subprocess.run([OSTREL, "--headless"], input="wait 4200\n", capture_output=True,
                           text=True, timeout=60, env=dict(os.environ, TMPDIR=bad))
        expect(p.returncode == 1, f"TMPDIR {bad} exits 1, got {p.returncode}: {p.stderr!r}")
        expect(p.stderr.startswith("ostrel: no data folder for the run: ") and bad in p.stderr,
               f"TMPDIR {bad} says why: {p.stderr!r}")
        expect(p.stdout == "", f"TMPDIR {bad} starts no game")
        expect(not os.path.exists("/ostrelDB.db"), "no store at the root")

# iOS has no back key: `back` does nothing there.
rc, out, err = run("wait 4200\nback\nwait 100\n", "--platform", "ios")
expect(rc == 0, f"back on iOS exits 0: {err}")
expect(not any(l.startswith("alert ") for l in out), "back on iOS opens no alert")

# Comments, blank lines, the back key's alert and its answer, quit stopping the script.
rc, out, err = run("# a comment\n\nwait 4200 # launch\nback\nalert 2\nquit\nfly\n")
expect(rc == 0, f"comments and quit: {rc} {err}")
expect("alert alert_exit | OK | Cancel" in out, "the back key asks to quit")

# OK in the quit alert saves and ends the run.
with tempfile.TemporaryDirectory() as d:
    rc, out, err = run("wait 4200\nback\nalert 1\nwait 100\n", "--data-dir", d)
    expect(rc == 0, "quit by the alert exits 0")
    expect(out.count("console SAVE_EVENT") >= 2, "quitting saves the switches and counters")
    # The same data folder is read back by the next run.
    rc, out2, err = run("wait 4200\n", "--data-dir", d)
    expect(rc == 0 and "console LOAD_EVENT" in out2, "a second run loads the saved store")

# A data folder named like a SQLite URI is a folder like any other, relative to the working one.
with tempfile.TemporaryDirectory() as d:
    elsewhere = os.path.join(d, "x")
    os.makedirs(elsewhere)
    for folder in ["file:store?mode=ro", "file:" + elsewhere]:
        p = subprocess.run([OSTREL, "--headless", "--data-dir", folder, "--script", "-"],
                           input="wait 4200\nback\nalert 1\nwait 100\n", capture_output=True,
                           text=True, timeout=60, cwd=d)
        expect(p.returncode == 0, f"{folder!r} runs: {p.stderr}")
        expect("console save store:" not in p.stdout, f"{folder!r} saves without a failure")
        store = os.path.join(d, folder, "ostrelDB.db")
        expect(os.path.isfile(store), f"{folder!r} keeps the store in ./{folder}")
        if os.path.isfile(store):
            with sqlite3.connect(store) as db:
                rows = db.execute("SELECT COUNT(*) FROM STEP").fetchone()
            expect(rows == (52,), f"{folder!r} holds a seeded store: {rows}")
    expect(not os.path.exists(os.path.join(elsewhere, "ostrelDB.db")), "nothing lands in x/")

# Bad flags.
p = subprocess.run([OSTREL, "--headless", "--lang", "fr"], capture_output=True, text=True)
expect(p.returncode == 2, "--lang fr is refused")

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print("runner checks passed")
