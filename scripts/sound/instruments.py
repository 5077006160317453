"""Instruments and sound-making gestures shared by the music and the effects."""
import math
import random

from synth import (SINE, SR, TABLE_LEN, TABLE_MASK, TAU, adsr, bandpass, lowpass, mix_into,
                   mul, noise, osc, perc, samples, scale, sweep, table)

CELESTA_BODY = table({1: 1.0, 2: 0.18, 4: 0.12, 6: 0.04})
PAD = table({1: 1.0, 2: 0.45, 3: 0.25, 4: 0.12, 5: 0.07, 6: 0.04})
HARP = table({1: 1.0, 2: 0.5, 3: 0.22, 4: 0.12, 5: 0.05})
FLUTE = table({1: 1.0, 2: 0.22, 3: 0.07})
SAW = table({h: 1.0 / h for h in range(1, 13)})
SQUARE = table({h: 1.0 / h for h in range(1, 16, 2)})


def add(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        mix_into(out, p)
    return out


def celesta(f, dur=2.4):
    bright = osc(f, perc(dur, 0.001, 0.18), CELESTA_BODY)
    body = osc(f, perc(dur, 0.002, 0.9))
    return [0.5 * a + 0.6 * b for a, b in zip(bright, body)]


def music_box(f, dur=2.2):
    """A plucked steel tine: a long fundamental, a quick octave and an inharmonic ping."""
    return add(osc(f, perc(dur, 0.001, 1.0)),
               scale(osc(2 * f, perc(dur * 0.5, 0.001, 0.25)), 0.25),
               scale(osc(5.4 * f, perc(0.2, 0.0005, 0.03)), 0.3))


def pad(f, dur, attack=1.2, release=1.6, cents=4.0):
    """A soft sustained chord voice, two slightly detuned oscillators."""
    env = adsr(dur, attack, release)
    k = 2.0 ** (cents / 1200.0)
    a = osc(f * k, env, PAD)
    b = osc(f / k, env, PAD, phase=0.37)
    return [0.5 * (x + y) for x, y in zip(a, b)]


def harp(f, dur=2.0):
    return add(scale(osc(f, perc(dur, 0.002, 0.35), HARP), 0.6), scale(osc(f, perc(dur, 0.003, 1.1)), 0.5))


def flute(f, dur):
    return osc(f, adsr(dur, 0.12, min(0.35, dur / 2), 0.8, 0.2), FLUTE)


def string_stab(f, dur=0.2):
    return osc(f, adsr(dur, 0.004, dur * 0.5, 0.6, 0.05), SAW)


def drum(f0=120.0, f1=45.0, tau=0.25, dur=0.8, click=0.35, seed=1):
    body = sweep(f0, f1, perc(dur, 0.001, tau))
    hit = mul(lowpass(noise(samples(0.05), seed), 2500.0), perc(0.05, 0.0005, 0.012))
    return add(body, scale(hit, click))


def snare(seed, dur=0.2):
    n = noise(samples(dur), seed)
    hp = [a - b for a, b in zip(n, lowpass(n, 1500.0))]
    return add(mul(hp, perc(dur, 0.001, 0.05)), scale(sweep(220.0, 160.0, perc(0.1, 0.001, 0.03)), 0.5))


def bell(f, dur=5.0, tau=1.8):
    """A low bell: hum, prime, minor third, fifth, nominal, each dying at its own rate."""
    parts = [(0.5, 0.5, 1.0), (1.0, 1.0, 0.7), (1.19, 0.5, 0.5), (1.5, 0.3, 0.45), (2.0, 0.45, 0.35),
             (2.66, 0.2, 0.2)]
    return add(*[scale(osc(f * r, perc(dur, 0.002, tau * t)), a) for r, a, t in parts])


def piano(f, dur=2.6, seed=7, decay=1.5):
    """Strings struck by a hammer: slightly stretched partials, the higher ones dying sooner."""
    n = samples(dur)
    out = [0.0] * n
    b = 0.0003
    for h in range(1, 11):
        fh = h * f * math.sqrt((1.0 + b * h * h) / (1.0 + b))  # the fundamental stays exactly f
        if fh > 9000.0:
            break
        amp = 1.0 / h ** 1.3 if h > 1 else 1.0
        env = perc(dur, 0.003, decay / (1.0 + 0.45 * (h - 1)))
        w = TAU * fh / SR
        for i in range(n):
            out[i] += amp * env[i] * math.sin(w * i)
    hammer = mul(lowpass(noise(samples(0.03), seed), 3000.0), perc(0.03, 0.0005, 0.006))
    mix_into(out, hammer, 0, 0.15)
    rel = samples(0.35)
    for i in range(rel):
        out[n - 1 - i] *= i / rel
    return out


def impulses(rates, seed, jitter=0.2):
    """A stick-slip impulse train: one click per cycle of the (per-sample) rate, uneven in time
    and strength. The raw material of creaks and scrapes."""
    r = random.Random(seed)
    out = [0.0] * len(rates)
    ph = 0.0
    nxt = 1.0
    for i, f in enumerate(rates):
        ph += f / SR
        if ph >= nxt:
            ph = 0.0
            nxt = 1.0 + r.uniform(-jitter, jitter)
            out[i] = r.uniform(0.4, 1.0)
    return out


def creak(seconds, rate_points, bands, seed, jitter=0.2):
    from synth import line
    rates = line(seconds, rate_points)
    imp = impulses(rates, seed, jitter)
    out = add(*[scale(bandpass(imp, f, q), g) for f, q, g in bands])
    top = max(abs(v) for v in out) or 1.0
    return scale(out, 1.0 / top)  # at full scale, so that the callers' gains mean the same


def rough(n, rate, seed, depth=0.7):
    """A slowly wandering positive level: noise smoothed to the given rate."""
    m = lowpass(noise(n, seed), rate, 2)
    top = max(abs(v) for v in m) or 1.0
    return [1.0 - depth + depth * abs(v) / top for v in m]


def voice(f0, formants, seed, breath=0.15):
    """A glottal buzz following the per-sample pitch list f0, shaped by (centre, q, gain) formants."""
    n = len(f0)
    r = random.Random(seed)
    src = [0.0] * n
    ph = 0.0
    for i, f in enumerate(f0):
        ph += f / SR
        ph -= int(ph)
        src[i] = 2.0 * ph - 1.0 + breath * r.uniform(-1.0, 1.0)
    src = lowpass(src, 4000.0)
    return add(*[scale(bandpass(src, c, q), g) for c, q, g in formants])


def whoosh(seconds, f0, f1, q, seed, attack=0.3):
    n = samples(seconds)
    from synth import line
    moving = line(seconds, [(0.0, f0), (1.0, f1)])
    return mul(bandpass(noise(n, seed), f0, q, moving), adsr(seconds, seconds * attack, seconds * (1 - attack)))


def knock(f=160.0, tau=0.05, dur=0.4, seed=3, wood=600.0, crack=0.5):
    """A blow on wood: a dull body thump and a short cracked band of noise."""
    body = sweep(f * 1.6, f, perc(dur, 0.001, tau))
    n = noise(samples(0.12), seed)
    cr = mul(bandpass(n, wood, 2.0), perc(0.12, 0.0005, 0.02))
    return add(body, scale(cr, crack * 3.0))


def click(seed, f=2400.0, dur=0.05):
    n = noise(samples(0.006), seed)
    hp = [a - b for a, b in zip(n, lowpass(n, 2000.0))]
    return add(scale(mul(hp, perc(0.006, 0.0002, 0.0015)), 0.8),
               scale(osc(f, perc(dur, 0.0003, 0.008)), 0.5),
               scale(osc(f * 0.13, perc(dur, 0.0005, 0.012)), 0.4))


def metal(freqs, tau, dur, amp=None):
    amp = amp or [1.0] * len(freqs)
    return add(*[scale(osc(f, perc(dur, 0.0008, tau / (1 + 0.3 * i))), a)
                 for i, (f, a) in enumerate(zip(freqs, amp))])


def bubble(f0, f1, dur=0.05):
    return sweep(f0, f1, perc(dur, 0.001, dur / 3))


def drive(x, k=2.0):
    t = math.tanh(k)
    return [math.tanh(k * v) / t for v in x]


def lfo(n, cycles, lo, hi, phase=0.0):
    """A sine between lo and hi making a whole number of cycles over n samples (so loops stay whole)."""
    return [lo + (hi - lo) * 0.5 * (1.0 + math.sin(TAU * (cycles * i / n + phase))) for i in range(n)]


def table_osc_list(freqs, tab=SINE):
    """An oscillator following a per-sample frequency list."""
    out = [0.0] * len(freqs)
    ph = 0.0
    k = TABLE_LEN / SR
    for i, f in enumerate(freqs):
        ph += f * k
        out[i] = tab[int(ph) & TABLE_MASK]
    return out
