#!/usr/bin/env python3
"""Checks the generated sound set against the sound bank's own file tables.

- the generator makes exactly the files src/game/frame/sound.cpp names, no more, no fewer;
- each is a real MPEG-1 Layer III stream at 44.1 kHz (frame after frame to the end of the file)
  with a plausible length: effects 0.05 to 8 s, music at least 20 s;
- the WAVs they were encoded from stay clear of full scale, and every music loop runs on from its
  end into its start without a jump;
- decoded as the game decodes them, the music tracks lie within 2 LU of each other (BS.1770
  integrated loudness), none loses much of it on a small speaker, and each effect lies within
  the loudness range of its tier;
- the loudest overlaps the game makes (the piano room's melodies tapped quickly, the enemy and the
  drug event's sounds over their music, any effect over any track) stay under full scale;
- so do the effects repeated fastest, each copy cut when the engine hands its channel to a newer
  copy (it keeps at most kCopiesPerSound of one sound, src/engine/engine.h): the sliding door of
  the clock room dragged a move a frame, one piano key struck every 50 ms, over the room music;
- the piano notes sound C4 to B4 within a few cents, measured by autocorrelation.
"""
import argparse
import math
import os
import re
import subprocess
import sys
import tempfile
import wave
from array import array

import numpy as np
from scipy.signal import butter, sosfilt

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "sound"))
import effects  # noqa: E402
import generate  # noqa: E402
import loudness  # noqa: E402
from loudness import peak_db  # noqa: E402
from music import MUSIC_LUFS, MUSIC_SPREAD  # noqa: E402
from synth import freq  # noqa: E402

SMALL_SPEAKER_LOSS = 7.0  # LU
HEADROOM = -0.5  # dBFS: the worst sum the game makes stays this far under full scale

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
    """Fundamental: found by normalised autocorrelation (the first peak near the best one, so
    not an octave off), then read off the spectrum's peak there, which stretched upper partials
    do not pull."""
    n = len(x)
    lags = range(int(44100 / hi), int(44100 / lo) + 2)
    energy = sum(v * v for v in x)
    r = {}
    for lag in lags:
        r[lag] = sum(a * b for a, b in zip(x, x[lag:])) / energy * n / (n - lag)
    best = max(r[k] for k in lags[1:-1])
    rough = 0.0
    for lag in lags[1:-1]:
        if r[lag] >= 0.9 * best and r[lag] >= r[lag - 1] and r[lag] >= r[lag + 1]:
            rough = 44100.0 / lag
            break
    if rough == 0.0:
        return 0.0
    pad = 16
    mag = np.abs(np.fft.rfft(np.asarray(x) * np.hanning(n), pad * n))
    bin_hz = 44100.0 / (pad * n)
    k0, k1 = int(rough * 0.95 / bin_hz), int(rough * 1.05 / bin_hz) + 1
    k = k0 + int(np.argmax(mag[k0:k1]))
    a, b, c = np.log(mag[k - 1:k + 2] + 1e-12)
    den = a - 2 * b + c
    return (k + (0.5 * (a - c) / den if den else 0.0)) * bin_hz


def cents(f, ref):
    return 1200.0 * math.log2(f / ref)


PITCH_CENTS = 3.0


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -120.0


def decode(mp3):
    """The samples the game hears: the MP3 through the system's MPEG decoder, as (channels, n)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        r = subprocess.run(["mpg123", "-q", "-w", wav, mp3], capture_output=True)
        if r.returncode != 0:
            raise ValueError("mpg123 failed: %s" % r.stderr.decode(errors="replace").strip())
        return np.array(read_wav(wav))


def tiled(x, seconds):
    """A sound played with a loop count, repeated to cover seconds."""
    n = int(seconds * 44100)
    return np.tile(x, (1, n // x.shape[1] + 1))[:, :n]


def worst_over(music, events, step=0.25):
    """The highest peak, in dBFS, of events ((start seconds, mono or stereo samples), ...) over the
    looping music started at every step seconds of its loop (or over silence when music is None)."""
    length = max(int(round(t * 44100)) + x.shape[1] for t, x in events)
    fx = np.zeros((2, length))
    for t, x in events:
        at = int(round(t * 44100))
        fx[:, at:at + x.shape[1]] += x
    if music is None:
        return peak_db(fx)
    n = music.shape[1]
    top = 0.0
    for o in range(0, n, int(step * 44100)):
        seg = music[:, (o + np.arange(length)) % n]
        top = max(top, float(np.max(np.abs(seg + fx))))
    return peak_db(top)


# the phrases of the piano room, tapped one after another
MELODIES = ("D F A A B", "A D F A D F", "D E F G C D G E")
NOTE_FILE = {"C": "1do", "D": "2re", "E": "3mi", "F": "4fa", "G": "5so", "A": "6ra", "B": "7si"}
TAP = 0.2  # seconds between taps: a quick player


def overlaps(se, bgm):
    """The loudest moments the game makes: (what, music or None, events)."""
    taps, t = [], 0.0
    for k, melody in enumerate(MELODIES):
        for note in melody.split():
            taps.append((t, se["piano/" + NOTE_FILE[note]]))
            t += TAP
        # each melody solved brings its event sound right after its last note
        taps.append((t, se["drop" if k == 2 else "hikizuri"]))
    steps = tiled(se["footstep2"], 4.0)
    return [
        ("the piano's melodies alone", None, taps),
        ("the piano's melodies over the room music", bgm["stage"], taps),
        ("the enemy over the room music", bgm["stage"], [(0.0, se["enemy"])]),
        ("the drug event's start (shock, running steps, the enemy) over its music", bgm["kisyu"],
         [(0.0, se["shock"]), (0.0, steps), (0.8, se["enemy"])]),
        ("the wing over the drug event's music", bgm["kisyu"], [(0.0, se["wing"])]),
    ]


def copies_per_sound(header):
    """How many channels the engine lets one sound hold at once."""
    with open(header) as f:
        m = re.search(r"kCopiesPerSound\s*=\s*(\d+)\s*;", f.read())
    if not m:
        raise ValueError("no kCopiesPerSound in %s" % header)
    return int(m.group(1))


def repeated(x, every, times, limit):
    """One sound started every `every` seconds, `times` times, as the mixer plays it: a copy stops
    where the copy `limit` places after it takes over its channel."""
    hold = int(round(limit * every * 44100))
    return [(i * every, x if i + limit >= times else x[:, :hold]) for i in range(times)]


def repeats(se, bgm, limit):
    """The fastest repeats the game makes, at the engine's limit: (what, music, events)."""
    out = [("the clock room's door dragged a move a frame for %d frames over the room music" % n,
            bgm["stage"], repeated(se["hikizuri"], 1 / 60.0, n, limit)) for n in (31, 120)]
    for note, name in sorted(NOTE_FILE.items()):
        out.append(("piano key %s struck every 50 ms over the room music" % note, bgm["stage"],
                    repeated(se["piano/" + name], 0.05, 40, limit)))
    return out


def levels(resources, wanted):
    """Decoded samples of every file: (bgm by name, se by name)."""
    bgm, se = {}, {}
    for kind, name in sorted(wanted):
        x = decode(os.path.join(resources, "sound", kind, name + ".mp3"))
        (bgm if kind == "BGM" else se)[name] = x
    return bgm, se


def loudness_report(bgm, se):
    """Loudness of each track (integrated, as a loop) and each effect (its loudest 400 ms)."""
    music = {name: loudness.integrated(x, loop=True) for name, x in bgm.items()}
    fx = {name: loudness.peak_momentary(x) for name, x in se.items()}
    return music, fx


def check_mixes(resources, wanted, header, report=False):
    failures = []
    try:
        limit = copies_per_sound(header)
        bgm, se = levels(resources, wanted)
    except (OSError, ValueError, EOFError, wave.Error) as e:
        return ["decoding: %s" % e]
    music, fx = loudness_report(bgm, se)
    spread = max(music.values()) - min(music.values())
    if report:
        for name, v in sorted(music.items(), key=lambda kv: -kv[1]):
            print("music %-14s %6.1f LUFS  peak %6.1f dBFS" % (name, v, peak_db(bgm[name])))
        print("music spread %.1f LU" % spread)
        for tier, names in sorted(tiers().items()):
            vals = [fx[n] for n in names if n in fx]
            print("tier %-8s %6.1f to %6.1f LUFS" % (tier, min(vals), max(vals)))
        for name, v in sorted(fx.items(), key=lambda kv: -kv[1]):
            print("  effect %-16s %6.1f LUFS  peak %6.1f dBFS" % (name, v, peak_db(se[name])))
    if spread > MUSIC_SPREAD:
        failures.append("music loudness spreads %.1f LU (%s), more than %.1f" % (
            spread, ", ".join("%s %.1f" % kv for kv in sorted(music.items())), MUSIC_SPREAD))
    small = butter(2, 300.0, "highpass", fs=44100, output="sos")  # what a phone's speaker leaves
    for name, v in sorted(music.items()):
        lost = v - loudness.integrated(sosfilt(small, bgm[name], axis=1), loop=True)
        if report:
            print("music %-14s loses %.1f LU through a 300 Hz high-pass" % (name, lost))
        if lost > SMALL_SPEAKER_LOSS:
            failures.append("BGM/%s: %.1f LU quieter without its lows; it needs more above 200 Hz" % (name, lost))
        if abs(v - MUSIC_LUFS) > MUSIC_SPREAD / 2:
            failures.append("BGM/%s: %.1f LUFS, the music sits at %.1f +- %.1f" % (
                name, v, MUSIC_LUFS, MUSIC_SPREAD / 2))
    for tier, names in sorted(tiers().items()):
        lo, hi = effects.TIERS[tier][1:3]
        for name in names:
            if name in fx and not lo <= fx[name] <= hi:
                failures.append("SE/%s: %.1f LUFS, outside its tier %s (%.0f to %.0f)" % (
                    name, fx[name], tier, lo, hi))

    for what, track, events in overlaps(se, bgm) + repeats(se, bgm, limit):
        got = worst_over(track, events)
        if report:
            print("sum %-72s %6.1f dBFS" % (what, got))
        if got > HEADROOM:
            failures.append("%s peaks at %.1f dBFS, above %.1f" % (what, got, HEADROOM))
    # any one effect over any track: only where the two peaks could add to full scale
    for tname, track in sorted(bgm.items()):
        for name, x in sorted(se.items()):
            if peak_db(track) > -99 and 10 ** (peak_db(track) / 20) + 10 ** (peak_db(x) / 20) >= 10 ** (HEADROOM / 20):
                got = worst_over(track, [(0.0, x)], step=0.5)
                if got > HEADROOM:
                    failures.append("SE/%s over BGM/%s peaks at %.1f dBFS" % (name, tname, got))
    return failures


def tiers():
    out = {}
    for name, entry in effects.EFFECTS.items():
        out.setdefault(entry[1], []).append(name)
    return out


def effect_faults(name, x):
    """What is wrong with one effect's samples: a step at its start, a silent tail that keeps
    its channel busy, a DC offset, and the few sounds with a rule of their own."""
    out = []
    top = float(np.max(np.abs(x)))
    if name not in effects.LOOPS:  # a loop's start runs on from its end
        if abs(x[0]) > 0.01 * top:
            out.append("starts with a step (%.3f of its peak)" % (abs(x[0]) / top))
        loud = np.nonzero(np.abs(x) >= top * 10 ** (-60 / 20))[0]
        tail = (len(x) - 1 - loud[-1]) / 44100.0
        if tail > 0.03:
            out.append("ends with %.2f s below -60 dB" % tail)
    if abs(float(np.mean(x))) > 0.005 * top:
        out.append("DC offset %.4f" % float(np.mean(x)))
    if name == "paper":
        power = np.abs(np.fft.rfft(x)) ** 2
        hz = np.fft.rfftfreq(len(x), 1 / 44100.0)
        share = float(power[hz > 8000].sum() / power.sum())
        if share > 0.15:
            out.append("%.0f%% of its energy above 8 kHz: hiss, not paper" % (100 * share))
    if name == "down":
        # the landing is heard as the fall ends: it comes within 6 dB of its loudest at once
        env = np.convolve(x * x, np.ones(441), "valid")
        at = int(np.argmax(env >= env.max() / 4)) / 44100.0
        if at > 0.04:
            out.append("the thud lands %.0f ms after the start" % (1000 * at))
    return out


def check(source, resources, gen):
    failures = []
    made = set(generate.catalogue())
    wanted = bank_names(source)
    for kind, name in sorted(wanted - made):
        failures.append("%s/%s is in the sound bank but nothing makes it" % (kind, name))
    for kind, name in sorted(made - wanted):
        failures.append("%s/%s is made but the sound bank has no such file" % (kind, name))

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
        if db(top) > -1.0:
            failures.append("%s.wav: peak %.1f dBFS, too near full scale" % (label, db(top)))
        if kind == "BGM":
            for c in chans:
                # the step from the last sample to the first, beside the largest step near it
                around = c[-1024:] + c[:1024]
                local = max(abs(around[i + 1] - around[i]) for i in range(len(around) - 1) if i != 1023)
                seam = abs(c[0] - c[-1]) / (local or 1.0)
                if seam > 1.0:
                    failures.append("%s.wav: the loop jumps %.1fx the largest step around it" % (label, seam))
                    break
        else:
            failures += ["%s.wav: %s" % (label, m) for m in effect_faults(name, np.array(chans[0]))]

    for name, note in sorted(effects.PIANO.items()):
        try:
            x = read_wav(os.path.join(gen, "SE", name + ".wav"))[0]
        except (OSError, ValueError, EOFError, wave.Error) as e:
            failures.append("SE/%s.wav: %s" % (name, e))
            continue
        got, want = pitch(x[4410:4410 + 4096]), freq(note)
        if got <= 0 or abs(cents(got, want)) > PITCH_CENTS:
            failures.append("SE/%s: sounds %.2f Hz, %s is %.2f Hz" % (name, got, note, want))
    return failures


def self_test():
    """The pitch estimate itself must find a known tone with strong overtones, not an octave off."""
    for f in (261.63, 493.88):
        x = [math.sin(2 * math.pi * f * i / 44100) + 0.8 * math.sin(4 * math.pi * f * i / 44100)
             + 0.5 * math.sin(6 * math.pi * f * i / 44100) for i in range(4096)]
        got = pitch(x)
        if abs(cents(got, f)) > PITCH_CENTS / 3:
            return ["pitch estimate: %.2f Hz for a %.2f Hz tone" % (got, f)]
    return []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True, help="src/game/frame/sound.cpp")
    ap.add_argument("--engine", required=True, help="src/engine/engine.h")
    ap.add_argument("--resources", required=True)
    ap.add_argument("--gen", required=True)
    ap.add_argument("--report", action="store_true", help="print the loudness and sum figures")
    args = ap.parse_args()
    failures = self_test() + check(args.source, args.resources, args.gen)
    failures += check_mixes(args.resources, bank_names(args.source), args.engine, args.report)
    for f in failures:
        print("FAIL", f)
    if not failures:
        print("sound: all files present, well-formed, levelled by loudness, mixing under full scale, in tune")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
