#!/usr/bin/env python3
"""Synthesises the game's music and effects and encodes them to MP3 with lame.

Each sound is rendered to a WAV under the generation folder (kept: the tests read them), then
encoded into <out>/sound/BGM/<name>.mp3 or <out>/sound/SE/<name>.mp3. A sound is made again only
when its stamp (a hash of the generator's code and the encoder settings) no longer matches, or
when one of its files is missing. Any failure stops the build.
"""
import argparse
import concurrent.futures
import hashlib
import multiprocessing
import os
import subprocess
import sys
import time

# The workers do their own maths one thread each: a BLAS thread pool started before the pool's
# workers exist can leave them deadlocked, which once hung a build for an hour.
for _var in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_var, "1")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, HERE)
import effects  # noqa: E402
import loudness  # noqa: E402
import music  # noqa: E402
from synth import limit, peak, scale, trim, write_wav  # noqa: E402

# music is stereo at 80 kbps, effects mono at 64 kbps; lame would drop 80 kbps stereo to 32 kHz
LAME = {"BGM": ["-b", "80", "-m", "j", "-q", "2", "--resample", "44.1"],
        "SE": ["-b", "64", "-m", "m", "-q", "2", "--resample", "44.1"]}


MAX_LIMIT = 6.0  # dB: the most a sound's peaks are held down to reach its loudness


def level(channels, target, ceiling, loop=False):
    """Scales the channels to the target loudness (integrated for a loop, the loudest 400 ms
    otherwise). Peaks that would rise above the ceiling are held there by a limiter, by at most
    MAX_LIMIT dB; a sound that would need more stays quieter."""
    def loud(chs):
        x = loudness.as_channels(chs)
        return loudness.integrated(x, loop=True) if loop else loudness.peak_momentary(x)

    top = 10.0 ** (ceiling / 20.0)
    gain_db = 0.0
    now = loud(channels)
    out = channels
    for _ in range(3):  # limiting takes a little loudness away: aim again
        gain_db = min(gain_db + target - now, ceiling - loudness.peak_db(loudness.as_channels(channels)) + MAX_LIMIT)
        g = 10.0 ** (gain_db / 20.0)
        out = [scale(c, g) for c in channels]
        if max(peak(c) for c in out) > top:
            out = limit_together(out, top, loop)
        now = loud(out)
        if abs(now - target) < 0.1:
            break
    return out


def limit_together(channels, top, loop):
    """Limits stereo with one gain for both sides, so that the image does not move."""
    if len(channels) == 1:
        return [limit(channels[0], top, loop=loop)]
    both = [max(abs(a), abs(b)) for a, b in zip(*channels)]
    held = limit(both, top, loop=loop)
    gains = [h / v if v > 0 else 1.0 for h, v in zip(held, both)]
    return [[a * g for a, g in zip(c, gains)] for c in channels]


def catalogue():
    """Every sound: (kind, name) -> maker of its channels."""
    out = {}
    for name, fn in music.TRACKS.items():
        out[("BGM", name)] = lambda fn=fn: level(fn(), music.MUSIC_LUFS, music.MUSIC_PEAK, loop=True)
    for name, (fn, tier, *ceiling) in effects.EFFECTS.items():
        target, _, _, top = effects.TIERS[tier]
        one = trim if name not in effects.LOOPS else (lambda x: x)
        out[("SE", name)] = (lambda fn=fn, one=one, target=target, top=min([top] + ceiling):
                             level([one(fn())], target, top))
    return out


# the code a sound depends on: a change to any of these makes every sound again
SOURCES = ("synth.py", "instruments.py", "music.py", "effects.py", "loudness.py", "generate.py")


def code_hash():
    h = hashlib.sha256()
    for f in SOURCES:
        with open(os.path.join(HERE, f), "rb") as fh:
            h.update(f.encode() + b"\0" + fh.read())
    return h.hexdigest()


def paths(gen, out, kind, name):
    return (os.path.join(gen, kind, name + ".wav"), os.path.join(gen, kind, name + ".stamp"),
            os.path.join(out, "sound", kind, name + ".mp3"))


def stamp_of(digest, kind, name):
    return "%s %s %s %s\n" % (digest, kind, name, " ".join(LAME[kind]))


def is_current(gen, out, kind, name, stamp):
    wav, st, mp3 = paths(gen, out, kind, name)
    try:
        with open(st) as f:
            return f.read() == stamp and os.path.getsize(wav) > 0 and os.path.getsize(mp3) > 0
    except OSError:
        return False


def make_one(job):
    gen, out, kind, name, stamp = job
    wav, st, mp3 = paths(gen, out, kind, name)
    t0 = time.time()
    try:
        channels = catalogue()[(kind, name)]()
        for p in (wav, mp3):
            os.makedirs(os.path.dirname(p), exist_ok=True)
        write_wav(wav + ".tmp", channels)
        os.replace(wav + ".tmp", wav)
        tmp = mp3 + ".tmp"
        r = subprocess.run(["lame", "--quiet", "--nohist", *LAME[kind], wav, tmp], capture_output=True)
        if r.returncode != 0 or not os.path.exists(tmp) or os.path.getsize(tmp) == 0:
            if os.path.exists(tmp):
                os.remove(tmp)
            return kind, name, "lame failed (%d): %s" % (r.returncode, r.stderr.decode(errors="replace").strip())
        os.replace(tmp, mp3)
        with open(st, "w") as f:
            f.write(stamp)
    except Exception as e:  # report the sound that broke, then stop the build
        return kind, name, "%s: %s" % (type(e).__name__, e)
    return kind, name, time.time() - t0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--gen", required=True, help="where the WAVs and stamps are kept")
    ap.add_argument("--out", required=True, help="the resource folder to write sound/ into")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--only", nargs="*", help="make just these (kind/name), whatever their stamps")
    ap.add_argument("--list", action="store_true", help="print every file this makes and stop")
    args = ap.parse_args()

    sounds = catalogue()
    if args.list:
        for kind, name in sorted(sounds):
            print("%s/%s.mp3" % (kind, name))
        return 0
    digest = code_hash()
    jobs = []
    for kind, name in sounds:
        stamp = stamp_of(digest, kind, name)
        if args.only is not None:
            if "%s/%s" % (kind, name) in args.only:
                jobs.append((args.gen, args.out, kind, name, stamp))
        elif not is_current(args.gen, args.out, kind, name, stamp):
            jobs.append((args.gen, args.out, kind, name, stamp))
    if not jobs:
        return 0
    # the long music first, so that the effects fill in around it
    jobs.sort(key=lambda j: (j[2] != "BGM", j[3]))
    print("sound: making %d of %d sounds" % (len(jobs), len(sounds)))
    errors = []
    # spawned, not forked: no worker inherits locks held by the parent's threads, and a worker
    # that dies fails the build instead of leaving it waiting
    ctx = multiprocessing.get_context("spawn")
    with concurrent.futures.ProcessPoolExecutor(max(1, args.jobs), mp_context=ctx) as pool:
        for kind, name, res in pool.map(make_one, jobs):
            if isinstance(res, str):
                errors.append("sound: FAILED %s/%s: %s" % (kind, name, res))
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
