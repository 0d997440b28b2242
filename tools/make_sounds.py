#!/usr/bin/env python3
"""Synthesizes every sound of the game into assets/sounds/<key>.wav (mono, 16-bit, 22050 Hz).

Standard library only. The output is deterministic (fixed seeds), so running the tool again
rewrites the same bytes; the WAVs are committed and the build never runs this.

    python3 tools/make_sounds.py [--out assets/sounds]
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def env_adsr(n, attack=0.005, decay=0.05, sustain=0.6, release=0.1):
    """Attack/decay/sustain/release envelope over n samples (times in seconds)."""
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            v = i / max(1, a)
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            v = sustain
        tail = n - i
        if tail < r:
            v *= tail / max(1, r)
        out.append(v)
    return out


def env_exp(n, tau):
    return [math.exp(-i / (tau * RATE)) for i in range(n)]


def osc(freq, seconds, shape="sine", sweep_to=None, vibrato=0.0, vib_rate=6.0, phase=0.0):
    """An oscillator; `freq` glides exponentially to `sweep_to` when given."""
    n = int(seconds * RATE)
    out = []
    ph = phase
    for i in range(n):
        t = i / n if n else 0
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * i / RATE)
        ph += f / RATE
        x = ph % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * x)
        elif shape == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * x - 1.0
        elif shape == "triangle":
            v = 4.0 * abs(x - 0.5) - 1.0
        else:
            raise ValueError(shape)
        out.append(v)
    return out


def noise(seconds, seed, lowpass=1.0):
    """White noise through a one-pole low-pass (lowpass in (0, 1]; smaller is darker)."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for _ in range(n):
        y += lowpass * (rnd.uniform(-1, 1) - y)
        out.append(y)
    return out


def noise_gain(seconds, seed, lowpass, level):
    return gain(noise(seconds, seed, lowpass), level)


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def gain(a, g):
    return [x * g for x in a]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def concat(*tracks):
    out = []
    for t in tracks:
        out.extend(t)
    return out


def at(track, seconds, total=None):
    """`track` delayed by `seconds` (pads the front)."""
    return silence(seconds) + track


def tone(freq, seconds, shape="sine", level=0.5, tau=None, **kw):
    n = int(seconds * RATE)
    e = env_exp(n, tau) if tau else env_adsr(n, release=min(0.08, seconds / 3))
    return gain(mul(osc(freq, seconds, shape, **kw), e), level)


def hit(seconds, seed, lowpass, level, tau):
    n = int(seconds * RATE)
    return gain(mul(noise(seconds, seed, lowpass), env_exp(n, tau)), level)


def arpeggio(freqs, step, shape="square", level=0.3, tail=0.15):
    parts = [at(tone(f, step + tail, shape, level, tau=(step + tail) / 3), i * step) for i, f in enumerate(freqs)]
    return mix(*parts)


def note(name):
    """'A4' style note name to Hz."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12)


def music(bpm, bars, chords, melody, bass_shape="triangle", lead_shape="square", seed=1):
    """A short loop: bass on the chord roots, a lead line, a soft noise hat on the off-beats.
    `chords` is one root note per bar, `melody` a list of (note or None, beats)."""
    beat = 60.0 / bpm
    total = bars * 4 * beat
    n = int(total * RATE)
    out = [0.0] * n

    def put(track, start):
        s = int(start * RATE)
        for i, v in enumerate(track):
            if s + i < n:
                out[s + i] += v

    for b in range(bars):
        root = note(chords[b % len(chords)])
        for k in range(4):
            put(tone(root / 2, beat * 0.9, bass_shape, 0.28, tau=beat * 0.5), (b * 4 + k) * beat)
            put(hit(0.05, seed + b * 4 + k, 0.9, 0.05, 0.015), (b * 4 + k + 0.5) * beat)
    t = 0.0
    while t < total - 1e-6:
        for name, beats in melody:
            if t >= total - 1e-6:
                break
            if name:
                put(tone(note(name), beats * beat * 0.95, lead_shape, 0.12, tau=beats * beat * 0.6), t)
            t += beats * beat
    # Loop seam: fade the last few milliseconds so the restart does not click.
    fade = int(0.01 * RATE)
    for i in range(fade):
        out[n - 1 - i] *= i / fade
        out[i] *= i / fade
    return out


# ---------------------------------------------------------------- the sounds

def sounds():
    s = {}
    # Interface.
    s["ui_click"] = mix(tone(1800, 0.04, "square", 0.25, tau=0.01), hit(0.03, 1, 0.8, 0.2, 0.006))
    s["coin_collect"] = arpeggio([note("E6"), note("B6")], 0.06, "square", 0.25)
    s["gem_buy"] = arpeggio([note("C6"), note("E6"), note("G6"), note("C7")], 0.05, "triangle", 0.4)
    s["card_select_stage"] = arpeggio([note("G5"), note("C6"), note("E6")], 0.07, "triangle", 0.4)
    s["boss_stage_open"] = mix(tone(note("C3"), 0.9, "saw", 0.35, tau=0.35, vibrato=0.01),
                               tone(note("F#3"), 0.9, "saw", 0.25, tau=0.35), hit(0.5, 2, 0.1, 0.5, 0.2))
    s["normal_stage_open"] = arpeggio([note("C5"), note("G5")], 0.09, "triangle", 0.4, tail=0.2)
    s["level_up"] = arpeggio([note("C5"), note("E5"), note("G5"), note("C6"), note("E6"), note("G6")], 0.07, "square", 0.22, tail=0.3)
    s["card_click"] = mix(tone(900, 0.05, "triangle", 0.35, tau=0.015), hit(0.04, 3, 0.5, 0.2, 0.01))
    s["card_invalid"] = concat(tone(220, 0.09, "square", 0.25), silence(0.03), tone(180, 0.14, "square", 0.25))
    s["card_appear"] = mix(tone(500, 0.35, "sine", 0.35, sweep_to=1500, tau=0.2), hit(0.3, 4, 0.3, 0.12, 0.12))
    s["card_gauge_up"] = tone(note("A5"), 0.12, "triangle", 0.4, tau=0.05)
    s["card_gauge_full"] = arpeggio([note("A5"), note("C#6"), note("E6"), note("A6")], 0.05, "triangle", 0.4, tail=0.25)
    s["box_drop"] = mix(hit(0.25, 5, 0.08, 0.8, 0.06), tone(90, 0.2, "sine", 0.5, tau=0.06))
    s["box_open"] = mix(hit(0.4, 6, 0.4, 0.3, 0.1), at(arpeggio([note("G5"), note("D6"), note("G6")], 0.06, "triangle", 0.3), 0.05))
    s["loot_box_normal"] = arpeggio([note("C5"), note("E5"), note("G5")], 0.08, "triangle", 0.35, tail=0.25)
    s["loot_box_rare"] = arpeggio([note("D5"), note("F#5"), note("A5"), note("D6")], 0.07, "triangle", 0.35, tail=0.35)
    s["loot_box_uniq"] = mix(arpeggio([note("E5"), note("G#5"), note("B5"), note("E6"), note("G#6"), note("B6")], 0.06, "square", 0.2, tail=0.5),
                             tone(note("E4"), 0.9, "sine", 0.2, tau=0.4, vibrato=0.005))
    s["loot_box_card"] = mix(tone(700, 0.5, "sine", 0.3, sweep_to=2100, tau=0.25), at(tone(note("E6"), 0.3, "triangle", 0.3, tau=0.12), 0.25))
    # The hero's channel.
    s["card_use"] = mix(tone(400, 0.3, "sine", 0.35, sweep_to=1200, tau=0.15), hit(0.25, 7, 0.35, 0.2, 0.08))
    s["revive"] = mix(arpeggio([note("C5"), note("G5"), note("C6"), note("G6")], 0.1, "sine", 0.4, tail=0.4),
                      tone(note("C4"), 0.8, "triangle", 0.2, tau=0.4))
    s["walk1"] = hit(0.07, 8, 0.15, 0.45, 0.02)
    s["walk2"] = hit(0.07, 9, 0.12, 0.45, 0.02)
    s["coin"] = tone(note("E6"), 0.1, "square", 0.2, tau=0.03)
    s["coin_get"] = arpeggio([note("B5"), note("E6")], 0.05, "square", 0.22)
    s["heart_heal"] = mix(tone(600, 0.35, "sine", 0.35, sweep_to=900, tau=0.15, vibrato=0.02, vib_rate=12))
    s["invinc_minion"] = mix(tone(300, 0.6, "saw", 0.15, sweep_to=600, tau=0.3, vibrato=0.03),
                             tone(450, 0.6, "sine", 0.25, sweep_to=900, tau=0.3))
    # Weapon, orb and enemy attack sounds named on equipment and enemy templates.
    s["cast_default"] = mix(tone(800, 0.15, "triangle", 0.3, sweep_to=300, tau=0.06), hit(0.12, 10, 0.6, 0.25, 0.04))
    s["cast_fire"] = mix(hit(0.3, 11, 0.25, 0.5, 0.1), tone(200, 0.25, "saw", 0.15, sweep_to=90, tau=0.1))
    s["cast_ice"] = mix(tone(2400, 0.25, "sine", 0.2, sweep_to=1600, tau=0.1), hit(0.2, 12, 0.9, 0.15, 0.06))
    s["cast_electric"] = mix(tone(120, 0.25, "square", 0.2, vibrato=0.3, vib_rate=40, tau=0.1), hit(0.25, 13, 1.0, 0.2, 0.08))
    s["cast_poison"] = tone(300, 0.3, "sine", 0.35, sweep_to=180, vibrato=0.08, vib_rate=18, tau=0.12)
    s["cast_heal"] = tone(700, 0.3, "sine", 0.3, sweep_to=1100, tau=0.12)
    s["arrow_shot"] = mix(hit(0.12, 14, 0.7, 0.3, 0.03), tone(1200, 0.1, "sine", 0.15, sweep_to=600, tau=0.03))
    s["enemy_attack"] = mix(hit(0.15, 15, 0.3, 0.5, 0.04), tone(160, 0.12, "square", 0.15, tau=0.04))
    s["enemy_cast"] = mix(tone(500, 0.25, "saw", 0.2, sweep_to=200, tau=0.1), hit(0.2, 16, 0.4, 0.2, 0.06))
    s["golem_punch"] = mix(hit(0.35, 17, 0.06, 0.9, 0.1), tone(70, 0.3, "sine", 0.5, tau=0.1))
    # Enemies.
    s["bat_squeak"] = concat(tone(2600, 0.05, "triangle", 0.3, sweep_to=3400), silence(0.02),
                             tone(2800, 0.06, "triangle", 0.3, sweep_to=3600))
    s["smoke_appear"] = mul(noise(0.6, 18, 0.2), [0.5 * math.sin(math.pi * i / int(0.6 * RATE)) for i in range(int(0.6 * RATE))])
    s["wolf_bark"] = mix(tone(330, 0.16, "saw", 0.3, sweep_to=180, tau=0.06), hit(0.12, 19, 0.3, 0.3, 0.04))
    s["wolf_fire"] = mix(hit(0.6, 20, 0.3, 0.45, 0.25), tone(140, 0.5, "saw", 0.12, vibrato=0.1, vib_rate=20, tau=0.25))
    s["whoosh_blunt"] = mul(noise(0.25, 21, 0.15), [0.8 * math.sin(math.pi * i / int(0.25 * RATE)) for i in range(int(0.25 * RATE))])
    s["big_crash"] = mix(hit(0.8, 22, 0.08, 1.0, 0.25), tone(55, 0.7, "sine", 0.6, tau=0.25))
    s["magic_fire"] = mix(hit(0.45, 23, 0.3, 0.45, 0.15), tone(260, 0.4, "saw", 0.15, sweep_to=110, tau=0.15))
    s["big_walk1"] = mix(hit(0.25, 24, 0.05, 0.8, 0.07), tone(60, 0.2, "sine", 0.5, tau=0.07))
    s["pop"] = tone(500, 0.08, "sine", 0.45, sweep_to=1400, tau=0.02)
    # A charge's running feet, four quick thuds; the source loops it for as long as the charge runs.
    step = mix(hit(0.09, 31, 0.1, 0.55, 0.03), tone(90, 0.08, "sine", 0.3, tau=0.03))
    s["enemy_run"] = concat(step, silence(0.06), step, silence(0.06), step, silence(0.06), step, silence(0.06))
    # Impacts.
    s["hit3"] = mix(hit(0.12, 25, 0.4, 0.6, 0.03), tone(180, 0.08, "square", 0.15, tau=0.02))
    s["water_splash"] = mul(noise(0.35, 26, 0.5), env_adsr(int(0.35 * RATE), 0.005, 0.05, 0.35, 0.25))
    s["hit_magic"] = mix(hit(0.15, 27, 0.5, 0.5, 0.04), tone(900, 0.1, "triangle", 0.2, sweep_to=400, tau=0.03))
    # Boss hazards: a ground area appearing and arming, a laser beam, a meteor landing.
    s["hazard_appear"] = mix(tone(220, 0.35, "triangle", 0.3, sweep_to=330, tau=0.15), noise_gain(0.35, 28, 0.2, 0.12))
    s["hazard_arm"] = mix(tone(440, 0.25, "square", 0.2, sweep_to=660, tau=0.08), hit(0.2, 29, 0.3, 0.35, 0.06))
    s["laser_beam"] = tone(880, 0.6, "saw", 0.18, vibrato=0.03, vib_rate=30, tau=0.4)
    s["meteor_impact"] = mix(hit(0.7, 30, 0.06, 1.0, 0.22), tone(48, 0.6, "sine", 0.6, tau=0.2))
    # Music loops (the channel loops them).
    s["bgm_main"] = music(100, 4, ["C4", "A3", "F3", "G3"],
                          [("E5", 1), ("G5", 1), ("C6", 2), ("A5", 1), ("G5", 1), ("E5", 2),
                           ("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1), ("G5", 2), (None, 2)], seed=100)
    s["bgm_ingame"] = music(132, 8, ["A3", "A3", "F3", "G3"],
                            [("A5", 0.5), ("C6", 0.5), ("E6", 1), ("D6", 0.5), ("C6", 0.5), ("A5", 1),
                             ("G5", 0.5), ("A5", 0.5), ("C6", 1), ("B5", 1), ("E5", 2)], seed=200)
    s["last_boss"] = music(150, 8, ["D3", "D3", "Bb2", "C3"],
                           [("D5", 0.5), ("D5", 0.5), ("F5", 0.5), ("D5", 0.5), ("A5", 1), ("G#5", 1),
                            ("F5", 0.5), ("E5", 0.5), ("D5", 1), ("C5", 1), ("D5", 1)],
                           bass_shape="saw", seed=300)
    return s


def write_wav(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0  # never clip
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * scale)) * 32767)) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for key, samples in sorted(sounds().items()):
        path = os.path.join(args.out, key + ".wav")
        write_wav(path, samples)
        total += os.path.getsize(path)
    print(f"{len(sounds())} sounds, {total / 1024:.0f} KiB in {os.path.normpath(args.out)}")


if __name__ == "__main__":
    main()
