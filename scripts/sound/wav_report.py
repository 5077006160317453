#!/usr/bin/env python3
"""Prints a rough look at the generated WAVs: length, peak and RMS level, the jump at the loop
point, and a coarse band-by-time energy chart (octave bands from 63 Hz to 8 kHz), for checking
sounds without listening to them."""
import math
import os
import sys
import wave
from array import array

BANDS = [63, 125, 250, 500, 1000, 2000, 4000, 8000]
SHADES = " .:-=+*#%@"


def read(path):
    with wave.open(path) as w:
        ch, sr, n = w.getnchannels(), w.getframerate(), w.getnframes()
        a = array("h", w.readframes(n))
    mono = [sum(a[i * ch + c] for c in range(ch)) / (ch * 32768.0) for i in range(n)]
    return mono, sr, ch


def goertzel(x, f, sr):
    w = 2.0 * math.cos(2.0 * math.pi * f / sr)
    s1 = s2 = 0.0
    for v in x:
        s1, s2 = v + w * s1 - s2, s1
    return s1 * s1 + s2 * s2 - w * s1 * s2


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -120.0


def summary(path, slices=24):
    x, sr, ch = read(path)
    n = len(x)
    pk = max(abs(v) for v in x)
    rms = math.sqrt(sum(v * v for v in x) / n)
    steps = [abs(x[i + 1] - x[i]) for i in range(0, n - 1, 7)]
    typical = math.sqrt(sum(s * s for s in steps) / len(steps))
    seam = abs(x[0] - x[-1]) / typical if typical else 0.0
    print("%-28s %6.2fs %dch peak %6.1f dB rms %6.1f dB seam %4.1fx" % (
        os.path.basename(path), n / sr, ch, db(pk), db(rms), seam))
    win = 1024
    rows = []
    for b in BANDS:
        row = []
        for k in range(slices):
            at = int((k + 0.5) * n / slices) - win // 2
            seg = [v * (0.5 - 0.5 * math.cos(2.0 * math.pi * i / win))
                   for i, v in enumerate(x[max(0, at):max(0, at) + win])]
            # four probes spread over the octave stand in for its energy
            probes = [b * 2.0 ** ((k2 - 1.5) / 4.0) for k2 in range(4)]
            row.append(sum(goertzel(seg, f, sr) for f in probes) / (win * win) if len(seg) == win else 0.0)
        rows.append(row)
    top = max(max(r) for r in rows) or 1.0
    for b, row in zip(reversed(BANDS), reversed(rows)):
        cells = ""
        for v in row:
            level = max(0.0, 1.0 + (10 * math.log10(v / top) if v > 0 else -99) / 50.0)
            cells += SHADES[min(len(SHADES) - 1, int(level * (len(SHADES) - 1)))]
        print("   %5d |%s|" % (b, cells))


def main():
    for root in sys.argv[1:]:
        files = [root] if root.endswith(".wav") else sorted(
            os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith(".wav"))
        for f in files:
            summary(f)


if __name__ == "__main__":
    main()
