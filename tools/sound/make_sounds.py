#!/usr/bin/env python3
"""Synthesises the game's sounds: a click, the right and wrong stings, the level-complete
jingle and three short background loops. Mono, 22050 Hz, encoded as Ogg Vorbis with
oggenc (Debian package vorbis-tools) into content/Audio/.

    tools/sound/make_sounds.py [--out content/Audio]

Deterministic: the same script makes the same samples (noise comes from a seeded
generator). The loops are a whole number of bars long, so they repeat without a seam.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050


def note(name):
    """Frequency of a note like 'A4', 'C#5', 'Eb3'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(track, sound, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    if start + len(sound) > len(track):
        track.extend([0.0] * (start + len(sound) - len(track)))
    for i, s in enumerate(sound):
        track[start + i] += s * gain


def tone(freq, seconds, shape="sine", attack=0.005, decay=None, release=0.05, vibrato=0.0):
    """One note: an oscillator under an attack / exponential decay / release envelope."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t))
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "soft":  # sine with a little of its octave: a mellow bell
            v = 0.8 * math.sin(phase) + 0.2 * math.sin(2 * phase)
        elif shape == "square":
            v = 0.6 * (1 if math.sin(phase) >= 0 else -1) + 0.4 * math.sin(phase)
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            raise ValueError(shape)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        left = seconds - t
        if left < release:
            env *= max(0.0, left / release)
        out.append(v * env)
    return out


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def click():
    rnd = random.Random(1)
    n = int(0.045 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / 0.008)
        out.append(env * (0.7 * math.sin(2 * math.pi * 1750 * t) + 0.3 * (rnd.random() * 2 - 1)))
    return normalise(out, 0.6)


def right():
    track = silence(0.6)
    for k, name in enumerate(["C6", "E6", "G6"]):
        mix_into(track, tone(note(name), 0.35, "soft", decay=0.12), k * 0.07, 0.6)
    return normalise(track, 0.7)


def wrong():
    track = silence(0.6)
    mix_into(track, tone(note("E3"), 0.22, "square", decay=0.2, vibrato=0.01), 0.0, 0.5)
    mix_into(track, tone(note("C3"), 0.34, "square", decay=0.25, vibrato=0.015), 0.2, 0.5)
    return normalise(track, 0.6)


def level_complete():
    track = silence(1.7)
    melody = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36), ("G5", 0.6), ("C6", 0.72)]
    for name, at in melody:
        mix_into(track, tone(note(name), 0.5, "soft", decay=0.25), at, 0.5)
    for name in ["C4", "E4", "G4"]:
        mix_into(track, tone(note(name), 0.9, "triangle", attack=0.02, decay=0.6), 0.72, 0.25)
    return normalise(track, 0.75)


def loop(bpm, bars, chords, melody, lead="soft", bass_shape="triangle"):
    """A loop of `bars` 4/4 bars: a bass on each beat of the bar's chord, a soft pad,
    and a melody of (note or None, beats) steps."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    track = silence(length)
    for bar in range(bars):
        root, third, fifth = chords[bar % len(chords)]
        start = bar * 4 * beat
        for b in range(4):
            bass = root if b % 2 == 0 else fifth
            mix_into(track, tone(note(bass), beat * 0.9, bass_shape, attack=0.01, decay=0.35), start + b * beat, 0.35)
        for name in (root, third, fifth):
            pad = note(name) * 2
            mix_into(track, tone(pad, 4 * beat, "sine", attack=0.3, release=0.4), start, 0.07)
    at = 0.0
    for name, beats in melody:
        if name:
            mix_into(track, tone(note(name), beats * beat * 0.95, lead, decay=0.5), at, 0.3)
        at += beats * beat
    del track[int(length * RATE):]  # notes ringing past the end would break the loop
    return normalise(track, 0.55)


def meadow():
    chords = [("C3", "E3", "G3"), ("A2", "C3", "E3"), ("F2", "A2", "C3"), ("G2", "B2", "D3")]
    melody = [("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("C5", 1), ("D5", 2),
              ("F5", 1), ("E5", 1), ("C5", 1), ("A4", 1), ("B4", 1), ("D5", 1), ("G4", 2)]
    return loop(104, 4, chords, melody)


def puzzle():
    chords = [("A2", "C3", "E3"), ("D3", "F3", "A3"), ("E2", "G#2", "B2"), ("A2", "C3", "E3")]
    melody = [("A4", 0.5), ("C5", 0.5), ("E5", 1), ("D5", 0.5), ("C5", 0.5), ("B4", 1),
              ("A4", 0.5), ("B4", 0.5), ("C5", 1), ("E5", 2),
              ("F5", 0.5), ("E5", 0.5), ("D5", 1), ("B4", 1), ("G#4", 1), ("A4", 2), (None, 2)]
    return loop(96, 4, chords, melody, lead="triangle")


def night():
    chords = [("D3", "F#3", "A3"), ("B2", "D3", "F#3"), ("G2", "B2", "D3"), ("A2", "C#3", "E3")]
    melody = [("F#5", 2), ("E5", 1), ("D5", 1), ("B4", 2), ("A4", 2),
              ("B4", 1), ("D5", 1), ("E5", 2), ("C#5", 2), (None, 2)]
    return loop(80, 4, chords, melody, lead="sine", bass_shape="sine")


SOUNDS = {
    "btn_click": click,
    "answer_right": right,
    "answer_wrong": wrong,
    "level_complete": level_complete,
    "bgm_meadow": meadow,
    "bgm_puzzle": puzzle,
    "bgm_night": night,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "Audio"))
    args = parser.parse_args()
    if not shutil.which("oggenc"):
        sys.exit("make_sounds: oggenc not found (apt-get install vorbis-tools)")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in SOUNDS.items():
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, make())
            ogg = os.path.join(args.out, name + ".ogg")
            subprocess.run(["oggenc", "--quiet", "-q", "1", "-o", ogg, wav], check=True)
            print(f"{ogg}: {os.path.getsize(ogg)} bytes")


if __name__ == "__main__":
    main()
