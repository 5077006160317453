#!/usr/bin/env python3
"""Checks the generated sound set against the sound bank's own file tables.

- the generator makes exactly the files src/game/frame/sound.cpp names, no more, no fewer;
- each is a real MPEG-1 Layer III stream at 44.1 kHz (frame after frame to the end of the file)
  with a plausible length: effects 0.05 to 8 s, music at least 20 s;
- the WAVs they were encoded from peak near -3 dBFS without clipping, no effect peaks above the
  loudest music, and every music loop runs on from its end into its start without a jump;
- the piano notes sound C4 to B4 within 1 %, measured by autocorrelation.
"""
import argparse
import math
import os
import re
import sys
import wave
from array import array

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "sound"))
import effects  # noqa: E402
import generate  # noqa: E402
from synth import freq  # noqa: E402

BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
RATES = [44100, 48000, 32000]


def bank_names(source):
    """(kind, name) of every file in the BGM and SE tables of sound.cpp."""
    with open(source) as f:
        text = f.read()
    names = set()
    for kind, table in (("BGM", "kBgm"), ("SE", "kSe")):
        m = re.search(r"%s\[[^\]]*\]\s*=\s*\{(.*?)\};" % table, text, re.S)
        if not m:
            raise ValueError("no %s table in %s" % (table, source))
        for s in re.findall(r'"([^"]*)"', m.group(1)):
            if s:
                if not s.endswith(".mp3"):
                    raise ValueError("%s: %s is not an .mp3" % (table, s))
                names.add((kind, s[:-4]))
    return names


def mp3_info(path):
    """(seconds, channels) of an MPEG-1 Layer III file, or raises ValueError saying what is wrong."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 0
    if data[:3] == b"ID3":
        size = 0
        for b in data[6:10]:
            size = (size << 7) | (b & 0x7F)
        pos = 10 + size
    end = len(data) - (128 if data[-128:-125] == b"TAG" else 0)
    frames, channels = 0, None
    while pos < end:
        h = data[pos:pos + 4]
        if len(h) < 4 or h[0] != 0xFF or (h[1] & 0xFE) != 0xFA:  # sync, MPEG-1, Layer III
            raise ValueError("no frame header at byte %d of %d" % (pos, end))
        br, sr = BITRATES[h[2] >> 4] if (h[2] >> 4) < 15 else 0, (h[2] >> 2) & 3
        if br == 0 or sr == 3:
            raise ValueError("bad bitrate or rate at byte %d" % pos)
        if RATES[sr] != 44100:
            raise ValueError("sample rate %d" % RATES[sr])
        channels = 1 if (h[3] >> 6) == 3 else 2
        length = 144000 * br // RATES[sr] + ((h[2] >> 1) & 1)
        if pos + length > end:
            raise ValueError("last frame cut short")
        pos += length
        frames += 1
    if frames == 0:
        raise ValueError("no frames")
    return frames * 1152.0 / 44100.0, channels


def read_wav(path):
    with wave.open(path) as w:
        ch, n = w.getnchannels(), w.getnframes()
        if w.getframerate() != 44100 or w.getsampwidth() != 2:
            raise ValueError("%s: not 44.1 kHz 16-bit" % path)
        a = array("h", w.readframes(n))
    if sys.byteorder != "little":
        a.byteswap()
    return [[v / 32768.0 for v in a[c::ch]] for c in range(ch)]


def pitch(x, lo=80.0, hi=1000.0):
    """Fundamental by normalised autocorrelation: the first peak near the best one, refined."""
    n = len(x)
    lags = range(int(44100 / hi), int(44100 / lo) + 2)
    energy = sum(v * v for v in x)
    r = {}
    for lag in lags:
        r[lag] = sum(a * b for a, b in zip(x, x[lag:])) / energy * n / (n - lag)
    best = max(r[k] for k in lags[1:-1])
    for lag in lags[1:-1]:
        if r[lag] >= 0.9 * best and r[lag] >= r[lag - 1] and r[lag] >= r[lag + 1]:
            a, b, c = r[lag - 1], r[lag], r[lag + 1]
            den = a - 2 * b + c
            shift = 0.5 * (a - c) / den if den else 0.0
            return 44100.0 / (lag + shift)
    return 0.0


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -120.0


def check(source, resources, gen):
    failures = []
    made = set(generate.catalogue())
    wanted = bank_names(source)
    for kind, name in sorted(wanted - made):
        failures.append("%s/%s is in the sound bank but nothing makes it" % (kind, name))
    for kind, name in sorted(made - wanted):
        failures.append("%s/%s is made but the sound bank has no such file" % (kind, name))

    peaks = {}
    for kind, name in sorted(wanted):
        label = "%s/%s" % (kind, name)
        mp3 = os.path.join(resources, "sound", kind, name + ".mp3")
        try:
            seconds, channels = mp3_info(mp3)
        except (OSError, ValueError) as e:
            failures.append("%s.mp3: %s" % (label, e))
            continue
        if kind == "BGM" and (seconds < 20.0 or channels != 2):
            failures.append("%s.mp3: %.2f s, %d channels; music wants >= 20 s of stereo" % (label, seconds, channels))
        if kind == "SE" and not 0.05 <= seconds <= 8.0:
            failures.append("%s.mp3: %.2f s, outside 0.05 to 8 s" % (label, seconds))
        try:
            chans = read_wav(os.path.join(gen, kind, name + ".wav"))
        except (OSError, ValueError, EOFError, wave.Error) as e:
            failures.append("%s.wav: %s" % (label, e))
            continue
        top = max(max(abs(v) for v in c) for c in chans)
        peaks[(kind, name)] = top
        if not -12.0 <= db(top) <= -2.5:
            failures.append("%s.wav: peak %.1f dBFS, outside -12 to -2.5" % (label, db(top)))
        if kind == "BGM":
            for c in chans:
                # the step from the last sample to the first, beside the largest step near it
                around = c[-1024:] + c[:1024]
                local = max(abs(around[i + 1] - around[i]) for i in range(len(around) - 1) if i != 1023)
                seam = abs(c[0] - c[-1]) / (local or 1.0)
                if seam > 1.0:
                    failures.append("%s.wav: the loop jumps %.1fx the largest step around it" % (label, seam))
                    break

    loudest = max((p for (k, _), p in peaks.items() if k == "BGM"), default=1.0)
    for (kind, name), p in sorted(peaks.items()):
        if kind == "SE" and p > loudest * 1.001:
            failures.append("SE/%s: peak %.1f dBFS above the music's %.1f" % (name, db(p), db(loudest)))

    for name, note in sorted(effects.PIANO.items()):
        try:
            x = read_wav(os.path.join(gen, "SE", name + ".wav"))[0]
        except (OSError, ValueError, EOFError, wave.Error) as e:
            failures.append("SE/%s.wav: %s" % (name, e))
            continue
        got, want = pitch(x[4410:4410 + 4096]), freq(note)
        if abs(got - want) > 0.01 * want:
            failures.append("SE/%s: sounds %.2f Hz, %s is %.2f Hz" % (name, got, note, want))
    return failures


def self_test():
    """The pitch estimate itself must find a known tone with strong overtones, not an octave off."""
    for f in (261.63, 493.88):
        x = [math.sin(2 * math.pi * f * i / 44100) + 0.8 * math.sin(4 * math.pi * f * i / 44100)
             + 0.5 * math.sin(6 * math.pi * f * i / 44100) for i in range(4096)]
        got = pitch(x)
        if abs(got - f) > 0.002 * f:
            return ["pitch estimate: %.2f Hz for a %.2f Hz tone" % (got, f)]
    return []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True, help="src/game/frame/sound.cpp")
    ap.add_argument("--resources", required=True)
    ap.add_argument("--gen", required=True)
    args = ap.parse_args()
    failures = self_test() + check(args.source, args.resources, args.gen)
    for f in failures:
        print("FAIL", f)
    if not failures:
        print("sound: all files present, well-formed, levelled and in tune")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
