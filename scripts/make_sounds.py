#!/usr/bin/env python3
"""Writes the app's effect and music sounds under resources/Sounds as small mono WAV files.

The sounds are plain synthesised tones: short enough to keep the repository small, distinct
enough to tell apart by ear. Run it again after changing a recipe; the output is deterministic.
"""

import math
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Sounds")


def write_wav(path, samples, rate, bits):
    """samples: floats in [-1, 1]; 8-bit is unsigned, 16-bit signed little-endian."""
    if bits == 8:
        data = bytes(max(0, min(255, int(round(128 + s * 127)))) for s in samples)
    else:
        data = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767))))) for s in samples)
    block = bits // 8
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * block, block, bits)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


def envelope(i, n, attack, release):
    """Linear fade in and out, in samples, so no sound starts or stops with a click."""
    a = min(1.0, i / attack) if attack else 1.0
    r = min(1.0, (n - 1 - i) / release) if release else 1.0
    return max(0.0, min(a, r))


def tones(notes, rate, volume=0.5):
    """notes: (frequency in Hz or 0 for a rest, seconds) played one after the other."""
    out = []
    for freq, seconds in notes:
        n = int(rate * seconds)
        fade = max(1, int(rate * 0.005))
        for i in range(n):
            v = math.sin(2 * math.pi * freq * i / rate) if freq else 0.0
            out.append(volume * v * envelope(i, n, fade, fade))
    return out


def sweep(f0, f1, seconds, rate, volume=0.5):
    n = int(rate * seconds)
    out, phase = [], 0.0
    fade = max(1, int(rate * 0.005))
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / rate
        out.append(volume * math.sin(phase) * envelope(i, n, fade, fade * 8))
    return out


def music(chords, rate, beat):
    """A looping phrase: each chord a beat long, its notes mixed, the ends matched for the loop."""
    out = []
    n = int(rate * beat)
    for chord in chords:
        for i in range(n):
            v = sum(math.sin(2 * math.pi * f * i / rate) for f in chord) / len(chord)
            out.append(0.35 * v * envelope(i, n, int(rate * 0.01), int(rate * 0.02)))
    return out


EFFECT_RATE = 16000
MUSIC_RATE = 8000

SOUNDS = {
    # A button or toggle being pressed.
    "eff_click": lambda: tones([(1200, 0.05)], EFFECT_RATE),
    # A finished activity's result screen.
    "eff_result": lambda: tones([(523, 0.08), (659, 0.08), (784, 0.16)], EFFECT_RATE),
    # A card turning over.
    "eff_turn": lambda: sweep(400, 900, 0.15, EFFECT_RATE, 0.4),
    # A wrong answer.
    "eff_wrong": lambda: tones([(220, 0.1), (0, 0.03), (180, 0.15)], EFFECT_RATE),
    # The microphone starting to listen.
    "stt_start": lambda: tones([(880, 0.06), (1320, 0.08)], EFFECT_RATE),
}

MUSIC = {
    "bgm_main": [(262, 330, 392), (220, 262, 330), (175, 220, 262), (196, 247, 294)],
    "bgm_challenge": [(294, 370, 440), (330, 415, 494), (294, 370, 440), (247, 311, 370)],
    "bgm_leveltest": [(196, 247, 294), (175, 220, 262), (165, 196, 247), (196, 247, 294)],
}


def main():
    for name, make in SOUNDS.items():
        write_wav(os.path.join(ROOT, name + ".wav"), make(), EFFECT_RATE, 16)
    for name, chords in MUSIC.items():
        write_wav(os.path.join(ROOT, "BGM", name + ".wav"), music(chords, MUSIC_RATE, 0.5), MUSIC_RATE, 8)
    return 0


if __name__ == "__main__":
    sys.exit(main())
