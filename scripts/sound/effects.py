"""The effects: one function per file, each giving a mono signal. Levels are set afterwards by
loudness, from the tiers of the table at the end, and silent tails are trimmed."""
import random

import instruments as ins
from instruments import add, bubble, click, creak, drive, knock, metal, rough, voice, whoosh
from music import MUSIC_LUFS
from synth import (bandpass, dc_block, fade, freq, highpass, line, loop_room, lowpass, mix_into,
                   mul, noise, osc, pad_to, perc, room, samples, scale, silence, sweep, adsr)


def at(dst, src, seconds, gain=1.0):
    return mix_into(dst, src, samples(seconds), gain)


def _tick(seed, f=2000.0, tau=0.015):
    """A short bright rap in the 1-3 kHz band, where small speakers still carry it."""
    tone = osc(f, perc(6 * tau, 0.0005, tau))
    grit = mul(bandpass(noise(samples(6 * tau), seed), f * 1.3, 2.0), perc(6 * tau, 0.0003, tau / 3))
    return add(tone, scale(grit, 0.6))


def cursor():
    out = silence(0.25)
    at(out, click(1, 1800.0, 0.05), 0.0, 0.5)
    at(out, _tick(2, 2200.0, 0.04), 0.0, 0.8)
    at(out, osc(1100.0, perc(0.2, 0.002, 0.05)), 0.0, 0.3)
    return out


def haken():
    out = silence(1.0)
    for k, (nm, g) in enumerate((("E6", 0.6), ("B6", 0.7), ("E7", 0.45))):
        at(out, ins.celesta(freq(nm), 0.9), 0.07 * k, g)
    at(out, metal([freq("B7"), freq("E8") * 1.01], 0.12, 0.5, [0.15, 0.1]), 0.14)
    return room(out, 0.2, 0.8, 0.3)


def door():
    out = silence(1.6)
    at(out, creak(0.8, [(0.0, 35.0), (0.4, 90.0), (1.0, 55.0)],
                  [(700.0, 5.0, 1.0), (1500.0, 6.0, 0.6), (320.0, 3.0, 0.6)], 31), 0.0, 0.6)
    at(out, click(32, 1400.0, 0.06), 0.86, 0.7)
    at(out, knock(110.0, 0.1, 0.6, 33, 400.0, 0.6), 0.9, 1.0)
    return room(out, 0.35, 1.2)


def water():
    # a tap opened: the rush comes in at once (no step), runs, then settles and dies away
    seconds = 4.2
    n = samples(seconds)
    rush = bandpass(noise(n, 41), 900.0, 0.7, [900.0 + 500.0 * v for v in lowpass(noise(n, 42), 3.0, 2)])
    hiss = highpass(noise(n, 43), 3000.0)
    out = add(rush, scale(hiss, 0.15))
    r = random.Random(44)
    for _ in range(60):
        f0 = r.uniform(500.0, 1400.0)
        at(out, bubble(f0, f0 * 1.8, r.uniform(0.02, 0.05)), r.uniform(0.0, 3.4),
           r.uniform(0.05, 0.15))
    out = mul(out, rough(n, 4.0, 45, 0.25))
    shape = line(seconds, [(0.0, 0.0), (0.015 / seconds, 1.0), (3.0 / seconds, 1.0), (3.3 / seconds, 0.55),
                           (3.7 / seconds, 0.2), (1.0, 0.0)])
    return room(mul(out, shape), 0.15, 0.6, 0.3)


def water_stop():
    n = samples(0.7)
    rush = mul(bandpass(noise(n, 51), 900.0, 0.7), line(0.7, [(0.0, 0.0), (0.015, 1.0), (0.2, 0.8), (1.0, 0.0)]))
    out = pad_to(rush, 1.3)
    squeak = mul(bandpass(ins.table_osc_list(line(0.25, [(0.0, 900.0), (1.0, 620.0)]), ins.SAW), 1100.0, 3.0),
                 adsr(0.25, 0.03, 0.1))
    at(out, squeak, 0.0, 0.5)
    at(out, bubble(900.0, 1900.0, 0.04), 0.8, 0.35)
    at(out, bubble(1100.0, 2200.0, 0.035), 1.15, 0.25)
    return room(out, 0.15, 0.6, 0.2)


def fire():
    n = samples(3.0)
    roar = mul(lowpass(noise(n, 61), 350.0, 2), rough(n, 3.0, 62, 0.5))
    out = scale(roar, 6.0)
    r = random.Random(63)
    t = 0.0
    while t < 2.95:
        burst = mul(highpass(noise(samples(0.006), r.randrange(1 << 30)), 1200.0), perc(0.006, 0.0002, 0.0015))
        at(out, burst, t, r.uniform(0.2, 1.0) ** 2)
        t += r.expovariate(30.0)
    return fade(out, 0.25, 0.6)


def sosogu():
    n = samples(2.2)
    rise = line(2.2, [(0.0, 450.0), (1.0, 1300.0)])
    out = mul(bandpass(noise(n, 71), 600.0, 2.5, rise), rough(n, 8.0, 72, 0.4))
    r = random.Random(73)
    for _ in range(40):
        t = r.uniform(0.05, 2.1)
        f0 = 450.0 + 850.0 * t / 2.2
        at(out, bubble(f0, f0 * 1.6, 0.03), t, r.uniform(0.05, 0.2))
    return fade(out, 0.08, 0.3)


def gatya():
    out = silence(0.6)
    for k, t in enumerate((0.0, 0.09, 0.2, 0.28)):
        g = 1.0 if k % 2 == 0 else 0.7
        at(out, metal([1850.0, 2930.0, 4200.0], 0.04, 0.15, [0.4, 0.3, 0.15]), t, g)
        at(out, knock(220.0, 0.02, 0.15, 80 + k, 900.0, 0.4), t + 0.004, 0.6 * g)
    return room(out, 0.15, 0.5, 0.2)


def _drag(seconds, low, seed, grit=1.0, rate=18.0):
    n = samples(seconds)
    slip = rough(n, rate, seed, 0.8)
    body = bandpass(noise(n, seed + 1), low, 1.5)
    scrape = bandpass(noise(n, seed + 2), low * 6.0, 3.0)
    return mul(add(body, scale(scrape, 0.35 * grit)), slip)


def hikizuri():
    out = _drag(1.6, 300.0, 91)
    return fade(room(out, 0.2, 0.6, 0.2), 0.12, 0.35)


def zure():
    n = samples(1.8)
    rumble = dc_block(lowpass(noise(n, 101), 180.0, 2))  # smoothed noise drifts off zero
    grind = mul(bandpass(noise(n, 102), 650.0, 2.0), rough(n, 25.0, 103, 0.8))
    out = fade(add(scale(rumble, 4.0), scale(grind, 0.8)), 0.2, 0.3)
    out = pad_to(out, 2.3)
    at(out, knock(70.0, 0.12, 0.5, 104, 250.0, 0.3), 1.75, 0.8)
    return room(out, 0.3, 1.0)


def set_():
    out = silence(0.25)
    at(out, click(111, 2400.0, 0.05), 0.0, 0.9)
    at(out, _tick(114, 1600.0, 0.06), 0.0, 0.8)
    at(out, knock(300.0, 0.02, 0.12, 112, 1200.0, 0.3), 0.0, 0.5)
    at(out, click(113, 2100.0, 0.04), 0.035, 0.6)
    return out


def lock():
    out = silence(0.8)
    for k, t in enumerate((0.0, 0.07, 0.14)):
        at(out, click(120 + k, 3000.0 - 200.0 * k, 0.03), t, 0.45)
    at(out, metal([1210.0, 2650.0, 4130.0], 0.12, 0.5, [0.5, 0.35, 0.2]), 0.3, 0.8)
    at(out, knock(240.0, 0.03, 0.2, 124, 1000.0, 0.5), 0.3, 0.8)
    return room(out, 0.2, 0.6, 0.2)


def _step(seed, g=1.0, heel=150.0):
    s = add(knock(heel, 0.05, 0.3, seed, 500.0, 0.6),
            scale(mul(bandpass(noise(samples(0.08), seed + 1), 2500.0, 1.0), perc(0.08, 0.002, 0.015)), 0.2),
            scale(_tick(seed + 2, 1500.0, 0.012), 0.35))  # the sole's scuff
    return scale(s, g)


def footstep():
    out = silence(0.9)
    at(out, _step(131, 1.0, 150.0), 0.0)
    at(out, _step(133, 0.8, 135.0), 0.42)
    return room(out, 0.35, 0.9, 0.3)


def incorrect_sound():
    out = silence(0.5)
    for k, nm in enumerate(("E3", "C3")):
        tone = osc(freq(nm), adsr(0.2, 0.005, 0.04, 0.9, 0.05), ins.SQUARE)
        tone = add(tone, osc(freq(nm) * 1.02, adsr(0.2, 0.005, 0.04, 0.9, 0.05), ins.SQUARE))
        at(out, lowpass(tone, 2500.0), 0.24 * k, 0.5)
    return out


def damage():
    out = silence(1.0)
    at(out, ins.drum(110.0, 32.0, 0.35, 1.0, 0.0, 151), 0.0, 1.0)
    crack = mul(lowpass(noise(samples(0.2), 152), 2500.0), perc(0.2, 0.0005, 0.04))
    at(out, crack, 0.0, 1.2)
    return room(drive(out, 2.5), 0.3, 1.0)


def paper():
    n = samples(0.5)
    shape = line(0.5, [(0.0, 0.0), (0.5, 0.5), (0.8, 1.0), (1.0, 0.0)])
    band = lowpass(bandpass(highpass(noise(n, 161), 1500.0), 3000.0, 0.8), 6000.0, 2)  # paper, not hiss
    rustle = mul(mul(band, rough(n, 60.0, 162, 0.9)), shape)
    flap = mul(bandpass(noise(samples(0.08), 163), 900.0, 1.0), perc(0.08, 0.005, 0.02))
    out = pad_to(rustle, 0.55)
    at(out, flap, 0.42, 0.8)
    return out


def down():
    # the landing comes at once: the game plays this as the fall ends
    out = silence(1.0)
    at(out, whoosh(0.05, 600.0, 1200.0, 1.5, 171, 0.6), 0.0, 0.2)
    at(out, ins.drum(90.0, 38.0, 0.2, 0.9, 0.0, 172), 0.02, 1.0)
    at(out, mul(lowpass(noise(samples(0.3), 173), 800.0), perc(0.3, 0.001, 0.08)), 0.02, 1.5)
    at(out, knock(200.0, 0.03, 0.2, 174, 700.0, 0.4), 0.19, 0.35)
    return room(out, 0.3, 1.0)


def oku():
    out = silence(0.35)
    at(out, knock(200.0, 0.04, 0.25, 181, 900.0, 0.45), 0.0, 0.6)
    at(out, knock(230.0, 0.02, 0.15, 182, 1100.0, 0.3), 0.07, 0.3)
    at(out, _tick(183, 1300.0, 0.06), 0.0, 0.7)
    return out


def _piano(nm):
    return lambda: ins.piano(freq(nm), 1.6, seed=int(freq(nm)), decay=0.6)


def warai():
    # a low, breathy "ha-ha-ha" that sinks and wobbles
    seconds = 1.7
    n = samples(seconds)
    f0 = [f * (1.0 + 0.04 * w) for f, w in zip(line(seconds, [(0.0, 190.0), (1.0, 105.0)]),
                                               ins.lfo(n, 9, -1.0, 1.0))]
    v = voice(f0, [(700.0, 5.0, 1.0), (1150.0, 6.0, 0.6), (2500.0, 8.0, 0.25)], 191, 0.35)
    syll = [0.0] * n
    for k in range(7):
        env = adsr(0.17, 0.015, 0.12)
        mix_into(syll, env, samples(0.02 + 0.22 * k), 1.0 - 0.08 * k)
    low = voice([f / 2 for f in f0], [(500.0, 4.0, 1.0)], 192, 0.2)
    out = add(mul(v, syll), scale(mul(low, syll), 0.5))
    return room(out, 0.4, 1.4)


def gate():
    out = silence(2.0)
    at(out, creak(1.5, [(0.0, 16.0), (0.5, 30.0), (1.0, 22.0)],
                  [(300.0, 4.0, 1.0), (880.0, 6.0, 0.5), (170.0, 3.0, 0.6)], 201, 0.3), 0.0, 0.7)
    at(out, metal([110.0, 247.0, 398.0, 611.0, 903.0], 0.7, 2.0, [0.6, 0.5, 0.35, 0.25, 0.15]), 1.6, 0.9)
    at(out, ins.drum(80.0, 35.0, 0.3, 1.0, 0.4, 202), 1.6, 1.0)
    return room(out, 0.45, 2.0)


def footstep2():
    # hurried steps, eight to the loop, the reverb wrapping round so it repeats evenly
    length = samples(1.76)
    out = [0.0] * length
    for k in range(8):
        mix_into(out, _step(210 + k, 1.0 if k % 2 == 0 else 0.75, 160.0 if k % 2 == 0 else 140.0),
                 samples(0.22 * k), 1.0, wrap=True)
    return loop_room(out, 0.35, 0.8)


def hikizuri2():
    out = silence(1.9)
    at(out, fade(_drag(0.75, 180.0, 221, 0.6, 30.0), 0.08, 0.2), 0.0)
    at(out, fade(_drag(0.85, 200.0, 225, 0.6, 30.0), 0.08, 0.25), 0.95)
    return room(out, 0.25, 0.7, 0.2)


def shock():
    out = silence(1.4)
    for nm in ("C3", "C#4", "G4", "F#5"):
        at(out, osc(freq(nm), perc(1.4, 0.003, 0.4), ins.SAW), 0.0, 0.3)
    at(out, ins.drum(90.0, 35.0, 0.3, 1.0, 0.6, 231), 0.0, 0.8)
    at(out, whoosh(0.6, 2000.0, 7000.0, 2.0, 232, 0.1), 0.0, 0.4)
    return room(drive(out, 1.5), 0.4, 1.3)


def enemy():
    seconds = 1.8
    n = samples(seconds)
    r = lowpass(noise(n, 241), 6.0, 2)
    top = max(abs(v) for v in r)
    f0 = [70.0 * (1.0 + 0.25 * v / top) for v in r]
    v = voice(f0, [(420.0, 3.0, 1.0), (900.0, 4.0, 0.6), (1800.0, 5.0, 0.25)], 242, 0.6)
    env = mul(adsr(seconds, 0.25, 0.6, 0.8, 0.3), rough(n, 30.0, 243, 0.6))
    return room(dc_block(drive(mul(v, env), 3.0)), 0.3, 1.2)


def wing():
    out = silence(1.0)
    for k in range(4):
        at(out, whoosh(0.16, 350.0, 800.0, 1.2, 250 + k, 0.3), 0.18 * k, 1.0 - 0.1 * k)
        at(out, knock(120.0, 0.02, 0.1, 260 + k, 300.0, 0.2), 0.18 * k + 0.05, 0.3)
    return room(out, 0.2, 0.6, 0.2)


def drop():
    out = silence(0.5)
    at(out, bubble(700.0, 1700.0, 0.09), 0.0, 1.0)
    at(out, bubble(1200.0, 2300.0, 0.05), 0.1, 0.4)
    return room(out, 0.35, 0.8, 0.2)


def botya():
    out = silence(1.1)
    at(out, mul(bandpass(noise(samples(0.4), 271), 1400.0, 0.8), perc(0.4, 0.003, 0.09)), 0.0, 1.4)
    at(out, bubble(260.0, 120.0, 0.15), 0.0, 0.8)
    r = random.Random(272)
    for _ in range(10):
        f0 = r.uniform(600.0, 1600.0)
        at(out, bubble(f0, f0 * 1.7, 0.035), r.uniform(0.1, 0.8), r.uniform(0.1, 0.35))
    return room(out, 0.2, 0.6, 0.2)


def himei():
    seconds = 1.6
    n = samples(seconds)
    pitch = line(seconds, [(0.0, 320.0), (0.35, 820.0), (0.8, 900.0), (1.0, 600.0)])
    f0 = [p * (1.0 + 0.03 * w) for p, w in zip(pitch, ins.lfo(n, 10, -1.0, 1.0))]
    v = voice(f0, [(900.0, 3.0, 1.0), (1400.0, 4.0, 0.8), (3000.0, 6.0, 0.4)], 281, 0.3)
    return room(mul(v, adsr(seconds, 0.12, 0.5)), 0.35, 1.3)


def gulp():
    out = silence(0.45)
    at(out, sweep(420.0, 150.0, perc(0.09, 0.005, 0.03)), 0.0, 0.8)
    at(out, mul(bandpass(noise(samples(0.06), 291), 600.0, 3.0), perc(0.06, 0.003, 0.015)), 0.02, 1.0)
    at(out, sweep(260.0, 110.0, perc(0.12, 0.01, 0.04)), 0.16, 0.6)
    return out


def close():
    out = silence(0.8)
    at(out, creak(0.25, [(0.0, 60.0), (1.0, 110.0)], [(900.0, 5.0, 1.0), (1700.0, 6.0, 0.5)], 301), 0.0, 0.45)
    at(out, knock(150.0, 0.06, 0.4, 302, 700.0, 0.6), 0.28, 1.0)
    at(out, click(303, 1600.0, 0.04), 0.3, 0.4)
    return room(out, 0.25, 0.7, 0.2)


def push():
    out = silence(0.45)
    at(out, mul(lowpass(noise(samples(0.2), 311), 600.0), adsr(0.2, 0.04, 0.15)), 0.0, 2.0)
    at(out, knock(95.0, 0.08, 0.4, 312, 350.0, 0.3), 0.05, 0.9)
    return out


def rope():
    out = creak(1.2, [(0.0, 150.0), (0.5, 240.0), (1.0, 180.0)],
                [(900.0, 6.0, 1.0), (1800.0, 8.0, 0.5), (450.0, 4.0, 0.4)], 321, 0.1)
    out = mul(out, adsr(1.2, 0.4, 0.5))
    return room(out, 0.2, 0.6, 0.2)


def dan():
    out = silence(0.8)
    at(out, ins.drum(120.0, 55.0, 0.15, 0.8, 0.3, 331), 0.0, 1.0)
    at(out, knock(180.0, 0.2, 0.8, 332, 600.0, 0.8), 0.0, 0.8)
    return room(drive(out, 1.5), 0.35, 1.0)


# Effects are levelled by loudness (their loudest 400 ms, BS.1770) in three tiers set against the
# music they play over: confirmations of a tap sit just above it, events above those, big hits on
# top. Each tier's target is what the generator aims for, its range what the checks accept, and
# its ceiling the highest peak allowed, so that a hit over the music still stays under full scale.
TIERS = {  # name -> (target, lowest, highest in LUFS, peak ceiling in dBFS)
    "confirm": (MUSIC_LUFS + 1.0, MUSIC_LUFS - 1.5, MUSIC_LUFS + 3.5, -7.0),
    "event": (MUSIC_LUFS + 4.0, MUSIC_LUFS + 1.5, MUSIC_LUFS + 6.5, -6.0),
    "hit": (MUSIC_LUFS + 7.0, MUSIC_LUFS + 4.5, MUSIC_LUFS + 9.5, -5.0),
}

# file name (under sound/SE/) -> (maker, tier[, peak ceiling in dBFS where lower than the tier's])
PIANO_PEAK = -13.0  # notes ring on and pile up under quick playing
EFFECTS = {
    "cursor": (cursor, "confirm"), "haken": (haken, "event"), "door": (door, "event"),
    "water": (water, "event"), "water_stop": (water_stop, "event"), "fire": (fire, "event"),
    "sosogu": (sosogu, "event"), "gatya": (gatya, "confirm"), "hikizuri": (hikizuri, "event"),
    "zure": (zure, "event"), "set": (set_, "confirm"), "lock": (lock, "confirm"),
    "footstep": (footstep, "confirm"), "incorrect_sound": (incorrect_sound, "confirm"),
    "damage": (damage, "hit"), "paper": (paper, "confirm"), "down": (down, "hit"), "oku": (oku, "confirm"),
    "piano/1do": (_piano("C4"), "confirm", PIANO_PEAK), "piano/2re": (_piano("D4"), "confirm", PIANO_PEAK),
    "piano/3mi": (_piano("E4"), "confirm", PIANO_PEAK), "piano/4fa": (_piano("F4"), "confirm", PIANO_PEAK),
    "piano/5so": (_piano("G4"), "confirm", PIANO_PEAK), "piano/6ra": (_piano("A4"), "confirm", PIANO_PEAK),
    "piano/7si": (_piano("B4"), "confirm", PIANO_PEAK),
    "warai": (warai, "event"), "gate": (gate, "hit"), "footstep2": (footstep2, "confirm"),
    "hikizuri2": (hikizuri2, "event"), "shock": (shock, "hit"), "enemy": (enemy, "hit"), "wing": (wing, "event"),
    "drop": (drop, "event"), "botya": (botya, "event"), "himei": (himei, "event"), "gulp": (gulp, "event"),
    "close": (close, "confirm"), "push": (push, "event"), "rope": (rope, "event"), "dan": (dan, "hit"),
}


# sounds the game repeats (loop count -1): kept whole, never trimmed
LOOPS = {"footstep2"}

# the notes the piano's files must sound, for the pitch check
PIANO = {"piano/1do": "C4", "piano/2re": "D4", "piano/3mi": "E4", "piano/4fa": "F4", "piano/5so": "G4",
         "piano/6ra": "A4", "piano/7si": "B4"}
