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

The driving scenes' sounds, all 22.05 kHz:
  city_music.wav       the city's music: four slow chords over a pulsing bass (loops)
  city_flash.wav       a speed camera's flash: a falling chirp
  city_speedcam_success.wav      a speed camera passed: four rising notes
  city_speedcam_success_music.wav a speed camera's reward: a swelling major chord (loops)
  city_man_1/2.wav, city_woman_1/2.wav  a walker's shout as the car brushes past
  city_knock.wav       a hydrant hit: a burst of noise
  city_barrier.wav     the car-park barrier's motor hum
  city_siren.wav       the police car's wail (loops)
  stunt_checkpoint.wav, stunt_engine_start.wav, stunt_music.wav (loops), stunt_finish_horn.wav,
  stunt_finish_music.wav, stunt_failed.wav   the stunt courses' plain tones
  parking_music.wav (loops), parking_bay_tune.wav (loops), parking_finish.wav, parking_sensor_beep.wav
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


def synth(name, seconds, wave, rate=22050):
    """A clip of `wave(t)` with a 5 ms rise and a 20 ms fall, so it does not click."""
    out = []
    for i in range(int(seconds * rate)):
        t = i / rate
        out.append(wave(t) * min(1.0, t * 200, (seconds - t) * 50))
    write(name, rate, out)


def note(t, hz):
    return math.sin(2 * math.pi * hz * t)


def voice(name, pitch):
    """A short shout: a vowel-like tone gliding down, pitched per voice."""
    def wave(t):
        f = pitch * (1.25 - 0.5 * t)
        return 0.35 * (note(t, f) + 0.5 * note(t, f * 2) + 0.3 * note(t, f * 3.1)) * math.exp(-2.5 * t)
    synth(name, 0.45, wave)


def city_sounds():
    synth("city_flash", 0.35, lambda t: 0.5 * math.sin(2 * math.pi * (2400 - 2000 * t) * t) * math.exp(-9 * t))

    def success(t):
        hz = 523 if t < 0.15 else 659 if t < 0.3 else 784 if t < 0.45 else 1047
        return 0.3 * note(t, hz) * math.exp(-1.5 * t)
    synth("city_speedcam_success", 0.9, success)
    synth("city_speedcam_success_music", 4, lambda t: 0.12 * (note(t, 261.6) + note(t, 329.6) + note(t, 392)) *
          (0.6 + 0.4 * math.sin(2 * math.pi * 2 * t)))
    chords = ((220, 277, 330), (196, 247, 294), (174.6, 220, 262), (196, 247, 294))

    def music(t):
        c = chords[int(t / 2) % 4]
        beat = math.fmod(t, 0.5)
        return 0.05 * (note(t, c[0]) + note(t, c[1]) + note(t, c[2])) + 0.08 * note(t, c[0] / 2) * math.exp(-6 * beat)
    synth("city_music", 8, music)
    voice("city_man_1", 140)
    voice("city_man_2", 115)
    voice("city_woman_1", 260)
    voice("city_woman_2", 300)
    seed = [1]

    def knock(t):
        seed[0] = (seed[0] * 1664525 + 1013904223) & 0xFFFFFFFF
        return ((seed[0] >> 9) / float(1 << 23) - 0.5) * math.exp(-10 * t)
    synth("city_knock", 0.5, knock)
    synth("city_barrier", 1.2, lambda t: 0.25 * note(t, 90 + 20 * t) * (0.7 + 0.3 * note(t, 12)))
    # The siren's pitch sweeps 650 +- 250 Hz once every two seconds: the phase is summed, so the
    # sweep bends the note instead of smearing it, and two seconds loop cleanly.
    rate, phase, wail = 22050, 0.0, []
    for i in range(rate * 2):
        t = i / rate
        phase += 2 * math.pi * (650 + 250 * math.sin(math.pi * t)) / rate
        wail.append(0.35 * math.sin(phase))
    write("city_siren", rate, wail)


def tone(name, f, seconds, wave, amplitude, rate=22050):
    """A plain tone with 5 ms fades at both ends."""
    n, fade, out = int(seconds * rate), max(1, rate // 200), []
    for i in range(n):
        phase = math.fmod(i * f / rate, 1.0)
        v = math.sin(2 * math.pi * phase) if wave == "sine" else (1.0 if phase < 0.5 else -1.0) if wave == "square" else phase * 2 - 1
        out.append(v * amplitude * min(1.0, i / fade, (n - 1 - i) / fade))
    write(name, rate, out)


def stunt_sounds():
    tone("stunt_checkpoint", 880, 0.25, "sine", 0.3)
    tone("stunt_engine_start", 90, 0.8, "saw", 0.4)
    tone("stunt_music", 220, 4, "sine", 0.12)
    tone("stunt_finish_horn", 440, 0.6, "square", 0.3)
    tone("stunt_finish_music", 660, 2, "sine", 0.2)
    tone("stunt_failed", 110, 1, "square", 0.3)


def tune(name, notes, note_seconds, amplitude, rate=22050):
    """Sine notes one after another, each rising in 12 ms and falling away to its end."""
    out = []
    for hz in notes:
        for k in range(int(note_seconds * rate)):
            t = k / rate
            out.append(amplitude * min(1.0, t * 80) * max(0.0, 1 - t / note_seconds) * math.sin(2 * math.pi * hz * t))
    write(name, rate, out)


def parking_sounds():
    tune("parking_music", (220, 277, 330, 277, 247, 294, 370, 294), 0.5, 0.12)
    tune("parking_bay_tune", (660, 880), 0.25, 0.2)
    tune("parking_finish", (523, 659, 784, 1047), 0.18, 0.3)
    tone("parking_sensor_beep", 1900, 0.07, "sine", 0.4)


if __name__ == "__main__":
    interface_sounds()
    panel_close()
    engine_tone()
    menu_themes()
    city_sounds()
    stunt_sounds()
    parking_sounds()
