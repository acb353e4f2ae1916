#!/usr/bin/env python3
"""Writes the game's made-up sounds as small WAV files (16-bit PCM, mono) into this folder.

The game reads them at start instead of making them; a missing or broken file costs a logged
warning and silence for that sound. Run it again after changing a sound:
`python3 assets/sounds/make_sounds.py`. The same file comes out every run (fixed noise seeds).

  click.wav            an item picked: a short bright tick                      44.1 kHz
  click_back.wav       leaving a screen: a lower tick that falls                 44.1 kHz
  not_enough_cash.wav  a purchase refused: two low soft buzzes                   44.1 kHz
  save.wav             the car's record saved: two quick rising notes            44.1 kHz
  upgrade.wav          an upgrade bought: a rising four-note chime               44.1 kHz
  door_open.wav        a latch and a short hinge sweep upwards                   44.1 kHz
  door_close.wav       a soft thump and the latch                                44.1 kHz
  panel_close.wav      a settings or exit panel closing: a soft 520 Hz blip      44.1 kHz
  engine_tone.wav      the car's engine note, looped, bent by the rpm            22.05 kHz
  menu_theme_a/b/c.wav the menu music: a slow arpeggio, one key per track        22.05 kHz
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, rate, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(os.path.join(HERE, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


class Sketch:
    """A clip under construction: partials are added in, then it is scaled to its peak level."""

    RATE = 44100

    def __init__(self, seconds):
        self.s = [0.0] * int(seconds * self.RATE)

    def tone(self, start, seconds, f0, f1, amplitude, decay):
        """A partial gliding from f0 to f1: a 2 ms rise, an exponential fall of `decay` per second
        and a 3 ms fade at its end."""
        rate = self.RATE
        first, n = int(start * rate), int(seconds * rate)
        phase = 0.0
        for i in range(n):
            if first + i >= len(self.s):
                break
            f = f0 + (f1 - f0) * i / n
            t = i / rate
            ramp = min(1.0, t / 0.002, (n - 1 - i) / (0.003 * rate))
            self.s[first + i] += amplitude * ramp * math.exp(-decay * t) * math.sin(phase)
            phase += 2 * math.pi * f / rate

    def noise(self, start, seconds, smooth, amplitude, decay, seed):
        """Noise through a one-pole low-pass (`smooth` 0: white, towards 1: duller)."""
        rate = self.RATE
        first, n = int(start * rate), int(seconds * rate)
        lp = 0.0
        for i in range(n):
            if first + i >= len(self.s):
                break
            seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
            white = (seed >> 8) / float(1 << 23) - 1.0
            lp = lp * smooth + white * (1 - smooth)
            t = i / rate
            env = min(1.0, t / 0.001, (n - 1 - i) / (0.003 * rate)) * math.exp(-decay * t)
            self.s[first + i] += amplitude * env * lp

    def done(self, name, peak):
        top = max(abs(v) for v in self.s)
        scale = peak / top if top > 0 else 1
        write(name, self.RATE, [v * scale for v in self.s])


def buzz(k, start, seconds, f, amplitude):
    """Low without being harsh: a square wave's first odd harmonics only."""
    for h in (1, 3, 5, 7):
        k.tone(start, seconds, f * h, f * h, amplitude / h, 6)


def interface_sounds():
    k = Sketch(0.035)
    k.tone(0, 0.035, 1900, 1800, 0.8, 140)
    k.tone(0, 0.02, 3800, 3600, 0.2, 220)
    k.done("click", 0.45)

    k = Sketch(0.045)
    k.tone(0, 0.045, 1250, 850, 0.8, 110)
    k.tone(0, 0.02, 2500, 1700, 0.15, 200)
    k.done("click_back", 0.45)

    k = Sketch(0.34)
    buzz(k, 0, 0.14, 98, 1)
    buzz(k, 0.19, 0.15, 92, 1)
    k.done("not_enough_cash", 0.4)

    k = Sketch(0.36)
    k.tone(0, 0.2, 784, 784, 1, 14)  # G5
    k.tone(0.09, 0.27, 1047, 1047, 1, 10)  # C6
    k.tone(0.09, 0.15, 2094, 2094, 0.12, 30)
    k.done("save", 0.4)

    # C5 E5 G5 C6, each a bell-like note with a quiet octave, rung 70 ms apart.
    k = Sketch(0.75)
    for i, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        start = 0.07 * i
        length = 0.75 - start
        k.tone(start, length, f, f, 1, 6)
        k.tone(start, length * 0.5, f * 2, f * 2, 0.2, 12)
    k.done("upgrade", 0.45)

    k = Sketch(0.26)
    k.noise(0, 0.015, 0.3, 1, 200, 0x2545F491)  # the latch lets go
    k.tone(0.02, 0.22, 170, 260, 0.35, 9)  # the hinge
    k.tone(0.02, 0.22, 340, 520, 0.08, 12)
    k.done("door_open", 0.35)

    k = Sketch(0.22)
    k.tone(0, 0.2, 75, 60, 1, 25)  # the panel meets the body
    k.noise(0, 0.06, 0.9, 1.5, 60, 0x9E3779B9)
    k.noise(0.035, 0.012, 0.25, 0.5, 250, 0x7F4A7C15)  # the latch catches
    k.done("door_close", 0.45)


def panel_close():
    rate, n = 44100, int(0.08 * 44100)
    fade = rate // 200
    out = []
    for i in range(n):
        env = min(1.0, i / fade, (n - 1 - i) / fade)
        out.append(0.2 * env * math.sin(2 * math.pi * 520 * i / rate))
    write("panel_close", rate, out)


def engine_tone():
    """A low saw with its octave, exactly 110 cycles in one second so the loop joins cleanly."""
    rate, base = 22050, 110
    out = []
    for i in range(rate):
        t = i / rate
        saw = 2 * (t * base - math.floor(t * base + 0.5))
        out.append(0.25 * saw + 0.12 * math.sin(2 * math.pi * 2 * base * t))
    write("engine_tone", rate, out)


def menu_themes():
    """Two bars of eight 0.4 s notes, the second a fourth up; each track a minor third above the
    one before. The music source loops, so two bars are the whole tune."""
    rate, note = 22050, 0.4
    steps = (0, 4, 7, 12, 7, 4, 0, -5)
    for variant, name in enumerate(("menu_theme_a", "menu_theme_b", "menu_theme_c")):
        root = 220.0 * 2 ** ((variant * 3 % 12) / 12)
        out = []
        for bar in range(2):
            for step in steps:
                f = root * 2 ** ((step + bar * 5) / 12)
                for i in range(int(note * rate)):
                    t = i / rate
                    out.append(0.25 * min(1.0, t * 40) * math.exp(-3 * t) * math.sin(2 * math.pi * f * t))
        write(name, rate, out)


if __name__ == "__main__":
    interface_sounds()
    panel_close()
    engine_tone()
    menu_themes()
