#!/usr/bin/env python3
"""check_trace.py SCRIPT EXPECTED

Runs `ostrel --headless --string-keys --script SCRIPT` and checks that every line of EXPECTED
appears in the trace in that order (other lines may come between). The program is $OSTREL
(default: build/ostrel); "@SOURCE_DIR@" in EXPECTED stands for $OSTREL_SOURCE_DIR.
"""
import os
import subprocess
import sys


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    script, expected = argv[1:]
    ostrel = os.environ.get("OSTREL", "build/ostrel")
    source_dir = os.environ.get("OSTREL_SOURCE_DIR", "")
    run = subprocess.run([ostrel, "--headless", "--string-keys", "--script", script],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        print(f"ostrel exited with {run.returncode}\n{run.stderr}", file=sys.stderr)
        return 1
    trace = run.stdout.splitlines()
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
