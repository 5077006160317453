"""Small synthesis toolkit: oscillators, envelopes, noise, filters, reverb, mixing, WAV output.

Signals are plain lists of floats at 44.1 kHz. Everything is deterministic (noise takes a seed),
so the same recipe always gives the same file. Loops are rendered circularly: a note or a
reverb tail that runs past the end of a loop comes back in at its start.
"""
import math
import random
import sys
import wave
from array import array

SR = 44100
TAU = 2.0 * math.pi
TABLE_BITS = 12
TABLE_LEN = 1 << TABLE_BITS
TABLE_MASK = TABLE_LEN - 1

NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """Equal-tempered frequency of a note name such as 'A4', 'C#5' or 'Bb3' (A4 = 440 Hz)."""
    step = NOTE_STEPS[note[0]]
    rest = note[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + step
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def samples(seconds):
    return max(1, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * samples(seconds)


def table(partials):
    """One cycle of a sum of harmonics, given as {harmonic: amplitude}."""
    return [sum(a * math.sin(TAU * h * i / TABLE_LEN) for h, a in partials.items())
            for i in range(TABLE_LEN)]


SINE = table({1: 1.0})


def osc(f, env, tab=SINE, phase=0.0):
    """A table oscillator at a fixed frequency, shaped by the envelope list (its length)."""
    inc = f * TABLE_LEN / SR
    off = phase * TABLE_LEN
    return [tab[int(off + i * inc) & TABLE_MASK] * e for i, e in enumerate(env)]


def sweep(f0, f1, env, tab=SINE, curve="exp"):
    """An oscillator gliding from f0 to f1 over the envelope's length."""
    n = len(env)
    out = [0.0] * n
    ph = 0.0
    k = TABLE_LEN / SR
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
        ph += f * k
        out[i] = tab[int(ph) & TABLE_MASK] * env[i]
    return out


def perc(seconds, attack=0.002, tau=0.3):
    """A struck envelope: a short linear rise, then an exponential decay with time constant tau."""
    n = samples(seconds)
    a = max(1, samples(attack))
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = v
            v *= k
    # a short fade so nothing clicks when the note is cut
    tail = min(n, samples(0.01))
    for j in range(tail):
        out[n - 1 - j] *= j / tail
    return out


def adsr(seconds, attack, release, sustain=1.0, decay=0.0):
    """Rise over attack, fall to sustain over decay, hold, fall to 0 over the last release."""
    n = samples(seconds)
    a, d, r = samples(attack), samples(decay), samples(release)
    out = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        if i > n - r:
            v *= (n - i) / r
        out[i] = v
    return out


def line(seconds, points):
    """Piecewise-linear curve through (time fraction, value) points."""
    n = samples(seconds)
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / n
        while j < len(points) - 2 and t > points[j + 1][0]:
            j += 1
        (t0, v0), (t1, v1) = points[j], points[j + 1]
        out[i] = v0 + (v1 - v0) * (0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0))))
    return out


def noise(n, seed):
    r = random.Random(seed)
    return [r.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff, passes=1):
    a = 1.0 - math.exp(-TAU * cutoff / SR)
    for _ in range(passes):
        y = 0.0
        out = [0.0] * len(x)
        for i, v in enumerate(x):
            y += a * (v - y)
            out[i] = y
        x = out
    return x


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, center, q, moving=None):
    """A state-variable band-pass; moving, if given, is a per-sample list of centre frequencies."""
    low = band = 0.0
    damp = 1.0 / q
    out = [0.0] * len(x)
    fc = 2.0 * math.sin(math.pi * min(center, SR / 6) / SR)
    for i, v in enumerate(x):
        if moving is not None:
            fc = 2.0 * math.sin(math.pi * min(moving[i], SR / 6) / SR)
        high = v - low - damp * band
        band += fc * high
        low += fc * band
        out[i] = band
    return out


def circular(fn, x):
    """Runs a stateful filter over a loop so that its state wraps around: x twice, keep the second."""
    return fn(x + x)[len(x):]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def scale(x, g):
    return [a * g for a in x]


def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src into dst from sample at; past the end it wraps (loops) or is dropped."""
    n = len(dst)
    if wrap:
        at %= n
    elif at >= n:
        return dst
    end = min(n, at + len(src))
    head = end - at
    dst[at:end] = [a + gain * b for a, b in zip(dst[at:end], src[:head])]
    rest = src[head:]
    while wrap and rest:
        m = min(n, len(rest))
        dst[:m] = [a + gain * b for a, b in zip(dst[:m], rest[:m])]
        rest = rest[m:]
    return dst


def pad_to(x, seconds):
    n = samples(seconds)
    return x + [0.0] * (n - len(x)) if len(x) < n else x


def _comb(x, d, g):
    y = list(x)
    for s in range(d, len(y), d):
        e = min(len(y), s + d)
        y[s:e] = [a + g * b for a, b in zip(y[s:e], y[s - d:e - d])]
    return y


def _allpass(x, d, g):
    y = [-g * v for v in x]
    for s in range(d, len(y), d):
        e = min(len(y), s + d)
        y[s:e] = [-g * a + xb + g * yb for a, xb, yb in zip(x[s:e], x[s - d:e - d], y[s - d:e - d])]
    return y


def reverb(x, seconds=1.2, size=1.0, damp=5000.0, seed_shift=0):
    """A Schroeder-style room: four combs tuned to seconds of decay, two all-passes. Wet only."""
    src = lowpass(x, damp)
    wet = [0.0] * len(x)
    for d in (1116, 1188, 1277, 1356):
        d = int((d + 23 * seed_shift) * size)
        g = 10.0 ** (-3.0 * d / (seconds * SR))
        wet = [a + b for a, b in zip(wet, _comb(src, d, g))]
    for d in (556, 441):
        wet = _allpass(wet, int((d + 11 * seed_shift) * size), 0.5)
    return scale(wet, 0.25)


def room(x, wet=0.3, seconds=1.2, tail=None, size=1.0):
    """x with a reverb tail added; the output grows by tail seconds (default the decay time)."""
    x = x + [0.0] * samples(seconds if tail is None else tail)
    r = reverb(x, seconds, size)
    return [a + wet * b for a, b in zip(x, r)]


def loop_room(x, wet=0.3, seconds=1.6, size=1.0, shift=0):
    """Reverb on a loop: the tail of the end rings on into the start."""
    r = circular(lambda s: reverb(s, seconds, size, seed_shift=shift), x)
    return [a + wet * b for a, b in zip(x, r)]


def fade(x, fin=0.0, fout=0.0):
    n = len(x)
    a, b = samples(fin) if fin else 0, samples(fout) if fout else 0
    out = list(x)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def trim(x, floor_db=-60.0, fade_s=0.01):
    """Cuts the tail where it stays below floor_db under the peak, fading the last fade_s out,
    so that a finished sound frees its channel and repeats without a gap."""
    top = peak(x)
    if top == 0.0:
        return x
    limit = top * 10.0 ** (floor_db / 20.0)
    end = len(x)
    while end > 0 and abs(x[end - 1]) < limit:
        end -= 1
    out = x[:min(len(x), end + samples(fade_s))]
    f = min(len(out), samples(fade_s))
    for j in range(f):
        out[len(out) - 1 - j] *= j / f
    return out


def dc_block(x, cutoff=20.0):
    """Removes a steady offset (what an uneven drive leaves) with a gentle one-pole high-pass."""
    r = math.exp(-TAU * cutoff / SR)
    out = [0.0] * len(x)
    prev = y = 0.0
    for i, v in enumerate(x):
        y = v - prev + r * y
        prev = v
        out[i] = y
    return out


def limit(x, ceiling, attack=0.002, release=0.08, loop=False):
    """Holds the peaks at ceiling (linear) with a smooth gain that dips just ahead of each peak
    and recovers after it; a loop is treated as running round, so that its seam stays whole."""
    n = len(x)
    src = x + x + x if loop else x
    g = [1.0 if abs(v) <= ceiling else ceiling / abs(v) for v in src]
    ka, kr = math.exp(-1.0 / (attack * SR)), math.exp(-1.0 / (release * SR))
    for i in range(len(g) - 2, -1, -1):
        g[i] = min(g[i], 1.0 - (1.0 - g[i + 1]) * ka)
    for i in range(1, len(g)):
        g[i] = min(g[i], 1.0 - (1.0 - g[i - 1]) * kr)
    if loop:
        g = g[n:2 * n]
    return [a * b for a, b in zip(x, g)]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def write_wav(path, channels):
    k = len(channels)
    frames = array("h", bytes(2 * k * len(channels[0])))
    for j, c in enumerate(channels):
        frames[j::k] = array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in c))
    if sys.byteorder != "little":
        frames.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(k)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames.tobytes())
