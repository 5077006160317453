"""The six music loops. Each is a whole number of bars; notes and reverb wrap around the loop's
end so that it repeats without a seam."""
import math

import instruments as ins
from synth import SR, bandpass, circular, freq, lowpass, loop_room, mul, noise, samples


# every track is levelled to this integrated loudness (BS.1770, LUFS), within half the spread
MUSIC_LUFS = -23.0
MUSIC_SPREAD = 2.0
MUSIC_PEAK = -10.0  # dBFS: room left for the effects on top


class Track:
    def __init__(self, bpm, beats):
        self.beat = 60.0 / bpm
        self.beats = beats
        self.n = samples(beats * self.beat)
        self.left = [0.0] * self.n
        self.right = [0.0] * self.n

    def put(self, sig, beat, gain=1.0, pan=0.0):
        at = int(round(beat * self.beat * SR))
        a = (pan + 1.0) * math.pi / 4.0
        ins.mix_into(self.left, sig, at, gain * math.cos(a) * 1.41, wrap=True)
        ins.mix_into(self.right, sig, at, gain * math.sin(a) * 1.41, wrap=True)

    def put_stereo(self, left, right, gain=1.0):
        ins.mix_into(self.left, left, 0, gain, wrap=True)
        ins.mix_into(self.right, right, 0, gain, wrap=True)

    def seq(self, text, start, make, gain=1.0, pan=0.0, transpose=1.0):
        """Plays 'E5:1.5 D5:0.5 r:1 ...' (note:beats, r rests) from the given beat."""
        t = start
        for tok in text.split():
            name, beats = tok.split(":")
            beats = float(beats)
            if name != "r":
                self.put(make(freq(name) * transpose, beats * self.beat), t, gain, pan)
            t += beats
        if t - start > self.beats + 1e-9:
            raise ValueError("a sequence of %g beats in a loop of %g" % (t - start, self.beats))
        return t

    def finish(self, wet=0.3, seconds=1.8):
        left = loop_room(self.left, wet, seconds, shift=0)
        right = loop_room(self.right, wet, seconds, shift=3)
        return [left, right]


def chords(track, names, beats_each, make, gain, spread=0.5):
    for k, chord in enumerate(names):
        notes = chord.split("-")
        for j, nm in enumerate(notes):
            pan = spread * (2.0 * j / max(1, len(notes) - 1) - 1.0)
            track.put(make(freq(nm), beats_each * track.beat), k * beats_each, gain, pan)


def title():
    t = Track(64, 48)
    melody = ("E5:1.5 D5:0.5 C5:1 B4:1  A4:1.5 C5:0.5 F5:2  E5:1.5 G5:0.5 E5:1 C5:1  B4:3 G#4:1 "
              "A4:1 C5:1 E5:1 A5:1  G5:1.5 F5:0.5 E5:1 D5:1  C5:1.5 D5:0.5 A4:2  B4:2 E5:1 D5:1 "
              "C5:1.5 B4:0.5 A4:1 E5:1  F5:1.5 E5:0.5 C5:2  D5:1 F5:1 A5:1 F5:1  E5:2 G#4:1 B4:1")
    t.seq(melody, 0, lambda f, d: ins.celesta(f, 2.6), 0.55, 0.15)
    # an answering echo an octave down, softer, half a beat late
    t.seq(melody, 0.5, lambda f, d: ins.celesta(f, 2.0), 0.12, -0.4, transpose=0.5)
    pads = ["A3-C4-E4", "F3-A3-C4", "C3-E3-G3", "E3-G#3-B3", "A3-C4-E4", "D3-F3-A3", "F3-A3-C4",
            "E3-G#3-B3", "A3-C4-E4", "F3-A3-C4", "D3-F3-A3", "E3-G#3-B3"]
    chords(t, pads, 4, lambda f, d: ins.pad(f, d + 1.6, 1.4, 1.6), 0.16)
    roots = "A2 F2 C2 E2 A2 D2 F2 E2 A2 F2 D2 E2".split()
    for k, r in enumerate(roots):
        t.put(ins.pad(freq(r), 4 * t.beat + 1.0, 0.8, 1.5, 2.0), 4 * k, 0.12)
    return t.finish(0.35, 2.2)


def stage():
    # 32 beats of a slow heartbeat; no melody, only a drone, wind, a pulse and far-off glass
    t = Track(48, 32)
    n = t.n
    for f, g, cyc, ph in ((freq("A1"), 0.22, 2, 0.0), (freq("E2"), 0.12, 3, 0.3), (freq("A2"), 0.07, 4, 0.6)):
        tone = ins.osc(f, ins.lfo(n, cyc, 0.35, 1.0, ph), ins.PAD)
        tone = circular(lambda s: lowpass(s, 400.0), tone)
        t.put_stereo(tone, tone, g)
    for side, seed in ((0, 11), (1, 12)):
        wind = noise(n, seed)
        wind = circular(lambda s: bandpass(s, 500.0, 0.8, ins.lfo(2 * n, 6, 250.0, 900.0, 0.25 * side)), wind)
        wind = mul(wind, ins.lfo(n, 4, 0.15, 1.0, 0.5 * side))
        t.put_stereo(wind if side == 0 else [0.0] * n, wind if side == 1 else [0.0] * n, 0.4)
    # a thin high drone over the low one, so that the room still sounds on a phone's speaker
    for nm, g, cyc, ph in (("A3", 0.1, 2, 0.1), ("E4", 0.07, 3, 0.6), ("A4", 0.04, 5, 0.3)):
        tone = ins.osc(freq(nm), ins.lfo(n, cyc, 0.2, 1.0, ph), ins.PAD)
        t.put_stereo(tone, ins.osc(freq(nm) * 1.002, ins.lfo(n, cyc, 0.2, 1.0, ph + 0.1), ins.PAD), g)
    beat = ins.drum(70.0, 38.0, 0.12, 0.6, 0.1, seed=5)
    knock = ins.knock(420.0, 0.02, 0.15, 6, 900.0, 0.25)
    for k in range(32):
        t.put(beat, k, 0.6)
        t.put(beat, k + 0.3, 0.3)
        t.put(knock, k, 0.08)
    for at, notes, pan in ((3, ("A5", "Bb5"), -0.6), (12, ("E6", "F6"), 0.6), (19, ("D#5", "E5"), -0.3),
                           (26, ("C6", "B5"), 0.4)):
        for nm in notes:
            swell = ins.osc(freq(nm), ins.adsr(5.0, 2.5, 2.5), ins.FLUTE)
            t.put(swell, at, 0.08, pan)
    t.put(ins.bell(freq("A2"), 6.0, 1.5), 0, 0.18, -0.2)
    t.put(ins.bell(freq("D#3"), 6.0, 1.5), 16, 0.1, 0.3)
    return t.finish(0.4, 2.5)


def stage_select():
    t = Track(84, 64)
    prog = ["D3-A3-F4", "C3-G3-E4", "Bb2-F3-D4", "C3-G3-E4", "D3-A3-F4", "A2-E3-C4", "Bb2-F3-D4", "A2-E3-C#4"] * 2
    chords(t, prog, 4, lambda f, d: ins.pad(f, d + 1.2, 1.0, 1.4), 0.13)
    arps = {"D": "D4 A4 D5 F5 A5 F5 D5 A4", "C": "C4 G4 C5 E5 G5 E5 C5 G4", "Bb": "Bb3 F4 Bb4 D5 F5 D5 Bb4 F4",
            "A": "A3 E4 A4 C5 E5 C5 A4 E4", "A7": "A3 E4 A4 C#5 E5 C#5 A4 E4"}
    keys = ["D", "C", "Bb", "C", "D", "A", "Bb", "A7"] * 2
    for k, key in enumerate(keys):
        for j, nm in enumerate(arps[key].split()):
            t.put(ins.harp(freq(nm), 1.6), 4 * k + 0.5 * j, 0.16 + (0.06 if j == 0 else 0.0), 0.5 * math.sin(j))
    # one phrase per bar, over Dm C Bb C Dm Am Bb A7, twice
    melody = ("r:4  A5:2 G5:1 F5:1  F5:3 r:1  D5:2 E5:2  F5:3 G5:1  A5:2 C6:2  A5:4  r:4 "
              "r:4  D6:2 C6:1 A5:1  G5:3 r:1  F5:2 E5:1 F5:1  D5:2 E5:2  C5:2 E5:2  D5:2 F5:2  C#5:2 E5:2")
    t.seq(melody, 0, lambda f, d: ins.flute(f, d * 0.95), 0.22, -0.2)
    return t.finish(0.35, 2.0)


def musicbox():
    t = Track(90, 48)  # 16 bars of 3/4
    melody = ("G5:1 C6:1 E6:1  D6:2 C6:1  B5:1 D6:1 G6:1  F6:2 E6:1  E6:1 D6:1 C6:1  A5:2 C6:1  "
              "B5:1 A5:1 G5:1  G5:3  G5:1 C6:1 E6:1  G6:2 E6:1  F6:1 E6:1 D6:1  A6:2 F6:1  "
              "E6:1 C6:1 A5:1  D6:1 B5:1 G5:1  C6:2 E5:1  C6:3")
    t.seq(melody, 0, lambda f, d: ins.music_box(f, 2.2), 0.5, 0.1)
    bass = "C5 G4 G4 D5 E5 A4 C5 G4 C5 C5 D5 F5 A4 G4 C5 C5".split()
    fifths = "G5 D5 B4 G5 C5 E5 G5 D5 G5 E5 F5 A5 E5 D5 E5 G5".split()
    for k, (b, f5) in enumerate(zip(bass, fifths)):
        t.put(ins.music_box(freq(b) / 2, 2.4), 3 * k, 0.3, -0.3)
        t.put(ins.music_box(freq(f5) / 2, 1.6), 3 * k + 1.5, 0.12, -0.1)
    return t.finish(0.3, 1.6)


def kisyu():
    t = Track(152, 80)
    prog = ["E", "E", "C", "C", "A", "A", "B", "B", "E", "E", "C", "C", "F", "F", "B", "B", "E", "C", "B", "B"]
    low = {"E": ("E2", "E3"), "C": ("C2", "C3"), "A": ("A1", "A2"), "B": ("B1", "B2"), "F": ("F2", "F3")}
    stab = {"E": "E3-G3-B3", "C": "C3-G3-E4", "A": "A2-E3-C4", "B": "B2-D#3-F#3", "F": "F2-C3-A3"}
    hi = {"E": ("B5", "C6"), "C": ("G5", "Ab5"), "A": ("E5", "F5"), "B": ("F#5", "G5"), "F": ("A5", "Bb5")}
    for bar, ch in enumerate(prog):
        r, o = low[ch]
        for e in range(8):
            nm = o if e in (3, 6) else r
            t.put(ins.string_stab(freq(nm), 0.17), 4 * bar + 0.5 * e, 0.28 if e % 2 == 0 else 0.2, -0.2)
        for k in range(16):  # a nervous high tremolo
            t.put(ins.osc(freq(hi[ch][k % 2]), ins.adsr(0.1, 0.01, 0.06), ins.FLUTE), 4 * bar + 0.25 * k,
                  0.06, 0.5)
        if bar % 2 == 0:
            for j, nm in enumerate(stab[ch].split("-")):
                t.put(ins.string_stab(2 * freq(nm), 0.5), 4 * bar, 0.14, 0.6 * (j - 1))  # an octave up, to carry
        for b in (0.0, 1.5, 2.0, 3.0):
            t.put(ins.drum(110.0, 42.0, 0.2, 0.6, 0.5, seed=bar), 4 * bar + b, 0.4 if b == 0.0 else 0.28)
        for b in (1.0, 3.0, 3.75):
            t.put(ins.snare(100 + bar * 4 + int(b * 4)), 4 * bar + b, 0.22 if b != 3.75 else 0.12, 0.2)
    return t.finish(0.22, 1.2)


def poem():
    t = Track(60, 48)
    prog = ["F3-A3-C4", "A2-E3-C4", "Bb2-F3-D4", "C3-G3-E4", "D3-A3-F4", "Bb2-F3-D4", "G2-D3-Bb3", "C3-G3-E4",
            "F3-A3-C4", "D3-A3-F4", "Bb2-F3-D4", "C3-G3-E4"]
    chords(t, prog, 4, lambda f, d: ins.pad(f, d + 1.6, 1.6, 1.8), 0.13)
    roots = "F3 A3 Bb3 C4 D4 Bb3 G3 C4 F3 D4 Bb3 C4".split()
    for k, r in enumerate(roots):
        f = freq(r)
        tenth = 15 if r in ("A3", "D4", "G3") else 16  # minor chords take the minor tenth
        for j, ratio in enumerate(2.0 ** (s / 12.0) for s in (0, 7, 12, tenth)):
            t.put(ins.harp(f * ratio, 2.4), 4 * k + j, 0.2 if j == 0 else 0.15, 0.4 * (j - 1.5) / 1.5)
    melody = "r:2 C6:2  A5:4  F5:4  G5:4  A5:2 F5:2  D5:4  D5:2 G5:2  E5:4  C6:4  A5:4  D6:2 Bb5:2  G5:4"
    t.seq(melody, 0, lambda f, d: ins.celesta(f, 3.0), 0.22, 0.25)
    return t.finish(0.4, 2.4)


TRACKS = {"title": title, "stage": stage, "stage_select": stage_select, "musicbox": musicbox,
          "kisyu": kisyu, "poem": poem}
