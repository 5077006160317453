"""Loudness as listeners hear it (ITU-R BS.1770): K-weighting, then mean square over 400 ms
blocks. Integrated loudness gates out silence and quiet passages (-70 LUFS absolute, -10 LU
relative); the loudest 400 ms block is the measure for short effects, which a 3 s window would
dilute with silence. Signals are numpy arrays, one row per channel (or a single 1-D row)."""
import math

import numpy as np
from scipy.signal import lfilter

SR = 44100
BLOCK = 0.4


def _k_weighting(sr):
    """The two BS.1770 stages, a high shelf (+4 dB above ~1.5 kHz) and a high-pass (~38 Hz),
    derived for sr rather than taken as the 48 kHz table."""
    f0, g, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / sr)
    vh = 10.0 ** (g / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / sr)
    a0 = 1.0 + k / q + k * k
    hp_b = [1.0, -2.0, 1.0]
    hp_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    return (shelf_b, shelf_a), (hp_b, hp_a)


def as_channels(x):
    x = np.asarray(x, dtype=np.float64)
    return x[np.newaxis, :] if x.ndim == 1 else x


def weighted_power(x, sr=SR, loop=False):
    """Per-sample K-weighted power summed over the channels (all weights 1: mono or stereo).
    A loop is filtered twice round so that the filters start in their running state."""
    x = as_channels(x)
    if loop:
        x = np.concatenate([x, x], axis=1)
    (b1, a1), (b2, a2) = _k_weighting(sr)
    y = lfilter(b2, a2, lfilter(b1, a1, x, axis=1), axis=1)
    if loop:
        y = y[:, y.shape[1] // 2:]
    return np.sum(y * y, axis=0)


def _lufs(power):
    return -0.691 + 10.0 * math.log10(power) if power > 0 else -math.inf


def blocks(power, sr=SR, step=0.1, loop=False):
    """Mean power of every 400 ms block, starting each step seconds (wrapping round a loop)."""
    n = int(round(BLOCK * sr))
    if loop:
        power = np.concatenate([power, power[:n]])
    elif len(power) < n:
        power = np.concatenate([power, np.zeros(n - len(power))])
    c = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, len(power) - n + 1, max(1, int(round(step * sr))))
    return (c[starts + n] - c[starts]) / n


def integrated(x, sr=SR, loop=False):
    """Gated integrated loudness in LUFS."""
    z = blocks(weighted_power(x, sr, loop), sr, 0.1, loop)
    z = z[z > 10.0 ** ((-70.0 + 0.691) / 10.0)]
    if len(z) == 0:
        return -math.inf
    rel = 10.0 ** ((_lufs(z.mean()) - 10.0 + 0.691) / 10.0)
    z = z[z > rel]
    return _lufs(z.mean())


def peak_momentary(x, sr=SR):
    """The loudest 400 ms of a sound, in LUFS: the level of a short effect."""
    return _lufs(blocks(weighted_power(x, sr), sr, 0.01).max())


def peak_db(x):
    top = float(np.max(np.abs(x))) if np.size(x) else 0.0
    return 20.0 * math.log10(top) if top > 0 else -math.inf
