#!/usr/bin/env python3
"""Synthesises every sound and both music loops of the game into data/Sound.

Everything is made here from sine waves, noise and envelopes; nothing is sampled.
Short effects are written as mono 16-bit WAV, the longer ones and the two music loops as
mono Ogg Vorbis (oggenc, from the Debian package vorbis-tools). The output is the same on
every run (fixed random seeds, fixed Ogg stream serials).

    python3 tools/sound/synth.py            # writes data/Sound/*, prints the levels
    python3 tools/sound/synth.py --check    # only measures what is there

Needs python3-numpy and vorbis-tools (scripts/setup installs both); the game itself never
runs this.
"""
import argparse
import pathlib
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "Sound"
SR = 44100  # music and long effects
FX_SR = 22050  # short effects: small files, nothing up there a phone speaker would miss

# Vorbis may overshoot a little, so the targets keep more room than the -1 dBFS ceiling;
# the music sits well under the effects.
FX_PEAK_DB = -3.0
FX_RMS_DB = -16.0
MUSIC_PEAK_DB = -6.0
MUSIC_RMS_DB = -24.0


# ---------------------------------------------------------------- building blocks


def t_axis(seconds, sr):
    return np.arange(int(round(seconds * sr))) / sr


def env_adsr(n, sr, attack, decay, sustain, release):
    """Attack, decay to `sustain`, hold, release: the whole envelope is n samples."""
    e = np.full(n, float(sustain))
    a = min(n, int(attack * sr))
    d = min(n - a, int(decay * sr))
    r = min(n - a - d, int(release * sr))
    if a:
        e[:a] = np.linspace(0.0, 1.0, a, endpoint=False)
    if d:
        e[a : a + d] = np.linspace(1.0, sustain, d, endpoint=False)
    if r:
        e[n - r :] *= np.linspace(1.0, 0.0, r)
    return e


def exp_decay(t, seconds):
    return np.exp(-t / seconds)


def sweep(f0, f1, t, curve=1.0):
    """Phase of a tone gliding from f0 to f1 (exponentially) over the time axis t."""
    x = (t / t[-1]) ** curve
    freq = f0 * (f1 / f0) ** x
    return 2 * np.pi * np.cumsum(freq) * (t[1] - t[0])


def band_noise(n, sr, low, high, rng):
    """White noise kept between `low` and `high` Hz (soft edges), by its spectrum."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / sr)
    width = max(1.0, (high - low) * 0.25)
    gain = 1 / (1 + np.exp(-(f - low) / width)) / (1 + np.exp((f - high) / width))
    out = np.fft.irfft(spectrum * gain, n)
    return out / (np.max(np.abs(out)) + 1e-12)


def lowpass(x, sr, cutoff):
    """A gentle (Gaussian) low-pass by the spectrum, for whole buffers."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / sr)
    return np.fft.irfft(spectrum * np.exp(-0.5 * (f / cutoff) ** 2), len(x))


def moving_band_noise(n, sr, centres, rng, width=0.6):
    """Noise whose band moves through `centres` (Hz, one per equal stretch of time)."""
    bands = [band_noise(n, sr, c * (1 - width / 2), c * (1 + width / 2), rng) for c in centres]
    pos = np.linspace(0, len(centres) - 1, n)
    out = np.zeros(n)
    for i, band in enumerate(bands):
        out += band * np.clip(1 - np.abs(pos - i), 0, 1)
    return out


GLASS = ((1, 1.0), (2.76, 0.45), (5.4, 0.25), (8.93, 0.12))


def bell(freq, t, decay, partials=GLASS):
    """A struck glass or metal tone: inharmonic partials, the high ones dying first."""
    out = np.zeros_like(t)
    for ratio, amp in partials:
        if freq * ratio < 0.45 * (1 / (t[1] - t[0])):
            out += amp * np.sin(2 * np.pi * freq * ratio * t) * exp_decay(t, decay / ratio**0.5)
    return out


def place(buf, sound, at, sr):
    start = int(round(at * sr))
    end = min(len(buf), start + len(sound))
    if end > start:
        buf[start:end] += sound[: end - start]


def fade_edges(x, sr, fade_in=0.002, fade_out=0.01):
    a, b = int(fade_in * sr), int(fade_out * sr)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def db(value):
    return 20 * np.log10(max(value, 1e-12))


def peak_to(x, peak_db):
    return x * (10 ** (peak_db / 20) / (np.max(np.abs(x)) + 1e-12))


def note_hz(name):
    """'A4' is 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0)
    return 440.0 * 2 ** ((semis + 12 * (int(name[-1]) - 4)) / 12)


# ---------------------------------------------------------------- effects


def fx_eat(rng):
    """Bubbly pops: two quick upward bloops and a fizz of tiny bubbles."""
    sr = FX_SR
    buf = np.zeros(int(0.32 * sr))
    for at, f0, f1, amp in ((0.0, 260, 820, 1.0), (0.07, 360, 1100, 0.7)):
        t = t_axis(0.09, sr)
        place(buf, amp * np.sin(sweep(f0, f1, t, 0.6)) * exp_decay(t, 0.025), at, sr)
    for _ in range(6):
        t = t_axis(0.03, sr)
        f = rng.uniform(1400, 2600)
        bubble = 0.18 * np.sin(sweep(f, f * 1.6, t)) * exp_decay(t, 0.008)
        place(buf, bubble, rng.uniform(0.1, 0.26), sr)
    return sr, fade_edges(buf, sr)


def fx_btn(rng):
    """A soft click: a short, rounded tick with a little body under it."""
    sr = FX_SR
    t = t_axis(0.07, sr)
    tick = np.sin(2 * np.pi * 1900 * t) * exp_decay(t, 0.006)
    body = 0.6 * np.sin(2 * np.pi * 520 * t) * exp_decay(t, 0.018)
    noise = 0.15 * band_noise(len(t), sr, 2000, 6000, rng) * exp_decay(t, 0.003)
    return sr, fade_edges(lowpass(tick + body + noise, sr, 5000), sr)


def fx_whoosh(rng, rising):
    """Air moving past a panel: band noise sweeping up (opening) or down (closing)."""
    sr = FX_SR
    n = int(0.34 * sr)
    centres = [500, 900, 1600, 2600] if rising else [2400, 1500, 850, 480]
    x = moving_band_noise(n, sr, centres, rng)
    rise = np.sin(np.linspace(0, np.pi, n))
    # Opening swells towards its end, closing starts strong and dies away.
    shape = rise * np.linspace(0.4, 1.0, n) if rising else rise * np.linspace(1.0, 0.3, n)
    return sr, fade_edges(x * shape, sr)


def fx_level_up(rng):
    """A rising chime: an arpeggio of glassy bells up to the octave, ringing together."""
    sr = SR
    dur = 1.9
    buf = np.zeros(int(dur * sr))
    for i, name in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        t = t_axis(dur - i * 0.09, sr)
        place(buf, (0.8 + 0.05 * i) * bell(note_hz(name), t, 0.55), i * 0.09, sr)
    t = t_axis(dur, sr)[: len(buf)]
    shimmer = 0.05 * band_noise(len(buf), sr, 5000, 9000, rng) * np.exp(-t / 0.5)
    return sr, fade_edges(buf + shimmer, sr, fade_out=0.2)


def fx_egg(rng):
    """A swell for the egg hatching: a warm chord that grows, then a bright bloom."""
    sr = SR
    dur = 2.8
    t = t_axis(dur, sr)
    n = len(t)
    chord = np.zeros(n)
    for i, name in enumerate(["F3", "C4", "A4", "C5", "F5"]):
        for detune in (-0.004, 0.0, 0.004):
            f = note_hz(name) * (1 + detune)
            chord += (np.sin(2 * np.pi * f * t) + 0.3 * np.sin(4 * np.pi * f * t)) / (1 + i * 0.3)
    swell = np.clip(t / 2.0, 0, 1) ** 2.2 * np.where(t < 2.1, 1.0, np.exp(-(t - 2.1) / 0.25))
    bloom = np.zeros(n)
    for i, name in enumerate(["F6", "A6", "C7"]):
        at = 1.95 + i * 0.05
        place(bloom, 0.35 * bell(note_hz(name), t_axis(dur - at, sr), 0.3), at, sr)
    air = 0.08 * band_noise(n, sr, 3000, 8000, rng) * swell
    return sr, fade_edges(lowpass(chord * swell, sr, 3500) + bloom + air, sr, fade_out=0.15)


def fx_turtle_reward(rng):
    """A splash and a sparkle: water breaking, then twinkling little bells."""
    sr = SR
    dur = 1.5
    buf = np.zeros(int(dur * sr))
    t = t_axis(0.45, sr)
    splash = band_noise(len(t), sr, 300, 4500, rng) * (1 - np.exp(-t / 0.01)) * exp_decay(t, 0.11)
    place(buf, 0.9 * splash, 0.0, sr)
    for _ in range(5):  # droplets
        tt = t_axis(0.06, sr)
        f = rng.uniform(700, 1300)
        drop = 0.25 * np.sin(sweep(f, f * 2.2, tt)) * exp_decay(tt, 0.015)
        place(buf, drop, rng.uniform(0.05, 0.35), sr)
    for i, name in enumerate(["G6", "B6", "D7", "G7", "D7", "G7"]):
        at = 0.3 + i * 0.08
        place(buf, 0.32 * bell(note_hz(name), t_axis(dur - at, sr), 0.28), at, sr)
    return sr, fade_edges(buf, sr, fade_out=0.1)


METAL = ((1, 1.0), (2.41, 0.6), (3.9, 0.35), (5.2, 0.2))


def fx_coin(rng):
    """Coin clinks: small metal discs touching, each a little higher."""
    sr = FX_SR
    buf = np.zeros(int(0.5 * sr))
    for at, f, amp in ((0.0, 2093, 1.0), (0.085, 2637, 0.8), (0.16, 3136, 0.35)):
        t = t_axis(0.5 - at, sr)
        strike = 0.3 * band_noise(len(t), sr, 3000, 9000, rng) * exp_decay(t, 0.002)
        place(buf, amp * (bell(f / 2.2, t, 0.12, METAL) + strike), at, sr)
    return sr, fade_edges(buf, sr)


def fx_error(rng):
    """An error buzz: two short, low, rough pulses, softened so they never sting."""
    sr = FX_SR
    buf = np.zeros(int(0.36 * sr))
    for at in (0.0, 0.17):
        t = t_axis(0.14, sr)
        rough = sum(np.sin(2 * np.pi * 155 * k * t) / k for k in range(1, 12, 2))
        place(buf, rough * env_adsr(len(t), sr, 0.005, 0.03, 0.7, 0.04), at, sr)
    return sr, fade_edges(lowpass(buf, sr, 1800), sr)


def fx_bottom_msg(rng):
    """A soft blip for the message at the bottom: a round tone lifting a fifth."""
    sr = FX_SR
    t = t_axis(0.16, sr)
    phase = sweep(880, 1320, t, 0.3)
    tone = np.sin(phase) * env_adsr(len(t), sr, 0.004, 0.05, 0.4, 0.09)
    return sr, fade_edges(tone + 0.2 * np.sin(2 * phase) * exp_decay(t, 0.03), sr)


def fx_leg_attach(rng):
    """A wet grab: a suction thwup that drops in pitch, with a smack of water."""
    sr = FX_SR
    t = t_axis(0.22, sr)
    thwup = np.sin(sweep(520, 110, t, 0.5)) * env_adsr(len(t), sr, 0.004, 0.06, 0.3, 0.1)
    smack = 0.5 * band_noise(len(t), sr, 400, 3000, rng) * exp_decay(t, 0.02)
    pop = np.zeros(len(t))
    tt = t_axis(0.05, sr)
    place(pop, 0.3 * np.sin(sweep(600, 1500, tt)) * exp_decay(tt, 0.012), 0.06, sr)
    return sr, fade_edges(lowpass(thwup + smack, sr, 2500) + pop, sr)


# ---------------------------------------------------------------- music

# One theme for both loops: eight bars in D major, a chord a bar (bass root, pad tones).
CHORDS = [
    ("D2", ["D3", "F#3", "A3"]),
    ("B1", ["B2", "D3", "F#3"]),
    ("G1", ["G2", "B2", "D3"]),
    ("A1", ["A2", "C#3", "E3"]),
    ("D2", ["D3", "F#3", "A3"]),
    ("F#2", ["F#2", "A2", "C#3"]),
    ("G1", ["G2", "B2", "D3"]),
    ("A1", ["A2", "C#3", "E3"]),
]
# The tune: (beat within the eight bars, note, length in beats).
MELODY = [
    (0, "F#4", 1.5), (1.5, "A4", 0.5), (2, "B4", 1), (3, "A4", 1),
    (4, "F#4", 2), (6, "D4", 1), (7, "E4", 1),
    (8, "D4", 1.5), (9.5, "E4", 0.5), (10, "F#4", 1), (11, "A4", 1),
    (12, "E4", 3), (15, "A3", 1),
    (16, "F#4", 1.5), (17.5, "A4", 0.5), (18, "D5", 1), (19, "C#5", 1),
    (20, "A4", 2), (22, "F#4", 1), (23, "A4", 1),
    (24, "B4", 1.5), (25.5, "A4", 0.5), (26, "F#4", 1), (27, "E4", 1),
    (28, "D4", 3), (31, "A3", 1),
]


def mallet(freq, seconds, sr, bright=1.0):
    """A soft marimba-like mallet: a sine with a quickly fading wooden overtone."""
    t = t_axis(seconds, sr)
    tone = np.sin(2 * np.pi * freq * t)
    tone += 0.25 * bright * np.sin(2 * np.pi * freq * 4 * t) * exp_decay(t, 0.04)
    tone += 0.12 * bright * np.sin(2 * np.pi * freq * 10 * t) * exp_decay(t, 0.01)
    return tone * exp_decay(t, 0.45 + seconds * 0.15) * env_adsr(len(t), sr, 0.003, 0, 1, 0.05)


def pad(freqs, seconds, sr):
    """A warm, slow pad: detuned soft voices that breathe in and out."""
    t = t_axis(seconds, sr)
    out = np.zeros_like(t)
    for f in freqs:
        for detune in (-0.003, 0.003):
            ff = f * (1 + detune)
            out += np.sin(2 * np.pi * ff * t) + 0.2 * np.sin(4 * np.pi * ff * t)
    return out * env_adsr(len(t), sr, seconds * 0.3, 0, 1, seconds * 0.35) / len(freqs)


def bass(freq, seconds, sr):
    t = t_axis(seconds, sr)
    tone = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t) * exp_decay(t, 0.1)
    return tone * env_adsr(len(t), sr, 0.008, 0.2, 0.6, 0.08)


def kick(sr):
    t = t_axis(0.25, sr)
    return np.sin(sweep(140, 45, t, 0.4)) * exp_decay(t, 0.09)


def shaker(sr, rng):
    t = t_axis(0.06, sr)
    return band_noise(len(t), sr, 6000, 12000, rng) * exp_decay(t, 0.015)


def bubble(sr, rng):
    t = t_axis(0.05, sr)
    f = rng.uniform(500, 1100)
    return np.sin(sweep(f, f * 1.8, t)) * exp_decay(t, 0.014)


def music(bpm, passes, powerup, seed):
    """The theme `passes` times at `bpm`, as a loop that joins without a seam: whatever
    rings past the loop's end is folded back onto its start."""
    sr = SR
    rng = np.random.default_rng(seed)
    beat = 60.0 / bpm
    length = int(round(32 * passes * beat * sr))
    tail = int(4 * sr)
    buf = np.zeros(length + tail)
    for p in range(passes):
        base = p * 32
        for bar, (root, tones) in enumerate(CHORDS):
            at = (base + bar * 4) * beat
            place(buf, 0.22 * pad([note_hz(n) for n in tones], 4 * beat + 0.6, sr), at, sr)
            for step in [0, 1.5, 2, 3] if powerup else [0, 2.5]:
                note = bass(note_hz(root), beat * (0.9 if powerup else 2.2), sr)
                place(buf, 0.35 * note, at + step * beat, sr)
        # The tune an octave up on every other pass, so a loop is not one phrase over.
        up = 2.0 if p % 2 == 1 else 1.0
        for b, name, dur in MELODY:
            f = note_hz(name) * up
            place(buf, 0.32 * mallet(f, dur * beat + 0.5, sr, 1.2 if powerup else 0.8),
                  (base + b) * beat, sr)
            if powerup:  # a quick answer of each note, an octave up, half a beat later
                place(buf, 0.10 * mallet(f * 2, 0.4, sr), (base + b + 0.5) * beat, sr)
        if powerup:
            for k in range(32):
                at = (base + k) * beat
                place(buf, 0.55 * kick(sr), at, sr)
                place(buf, 0.05 * shaker(sr, rng), at, sr)
                place(buf, 0.10 * shaker(sr, rng), at + 0.5 * beat, sr)
        for _ in range(6):  # bubbles rising now and then
            place(buf, 0.05 * bubble(sr, rng), (base + rng.uniform(0, 32)) * beat, sr)

    loop = buf[:length].copy()
    loop[:tail] += buf[length:]
    # A soft echo, wrapped around the loop so that it carries over the seam too.
    delay = int(round(beat * (0.75 if powerup else 1.5) * sr))
    echo = loop.copy()
    for k in range(1, 4):
        echo += (0.3**k) * np.roll(loop, k * delay)
    loop = lowpass(echo, sr, 6000 if powerup else 4200)
    loop -= np.mean(loop)
    loop *= 10 ** (MUSIC_RMS_DB / 20) / np.sqrt(np.mean(loop**2))
    if np.max(np.abs(loop)) > 10 ** (MUSIC_PEAK_DB / 20):
        loop = peak_to(loop, MUSIC_PEAK_DB)
    return sr, loop


def fx_unlock(rng):
    """A fish unlocked or levelled up: a quick sparkle, three bright bells rising a chord
    with a glitter of high noise, shorter than the level-up chime."""
    sr = FX_SR
    dur = 0.9
    buf = np.zeros(int(dur * sr))
    for i, name in enumerate(["E6", "G#6", "B6", "E7"]):
        at = i * 0.06
        place(buf, (0.7 + 0.1 * i) * bell(note_hz(name), t_axis(dur - at, sr), 0.22), at, sr)
    t = t_axis(dur, sr)[: len(buf)]
    glitter = 0.06 * band_noise(len(buf), sr, 6000, 10000, rng) * np.exp(-t / 0.25)
    return sr, fade_edges(buf + glitter, sr, fade_out=0.12)


# ---------------------------------------------------------------- files

EFFECTS = {  # file stem: (maker, file type)
    "eat2": (fx_eat, "wav"),
    "btn": (fx_btn, "wav"),
    "layer_open": (lambda rng: fx_whoosh(rng, True), "wav"),
    "layer_close": (lambda rng: fx_whoosh(rng, False), "wav"),
    "cut_lv2": (fx_level_up, "ogg"),
    "cut_gen2": (fx_egg, "ogg"),
    "turtle_reward": (fx_turtle_reward, "ogg"),
    "use_coin": (fx_coin, "wav"),
    "error": (fx_error, "wav"),
    "bottom_msg": (fx_bottom_msg, "wav"),
    "leg_attach": (fx_leg_attach, "wav"),
    "unlock": (fx_unlock, "wav"),
}
MUSIC = {
    "bgm": dict(bpm=88, passes=2, powerup=False, seed=11),
    "bgm_powerup": dict(bpm=132, passes=3, powerup=True, seed=12),
}


def write_wav(path, sr, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())


def write_ogg(path, sr, x, quality, serial):
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "in.wav"
        write_wav(src, sr, x)
        command = ["oggenc", "--quiet", "-q", str(quality), "--serial", str(serial)]
        subprocess.run(command + ["-o", str(path), str(src)], check=True)


def read_clip(path):
    """(sample rate, float samples) of a WAV or Ogg file (Ogg through oggdec)."""
    if path.suffix == ".ogg":
        with tempfile.TemporaryDirectory() as tmp:
            wav = pathlib.Path(tmp) / "out.wav"
            subprocess.run(["oggdec", "--quiet", "-o", str(wav), str(path)], check=True)
            return read_clip(wav)
    with wave.open(str(path), "rb") as w:
        data = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(float) / 32768
        if w.getnchannels() > 1:
            data = data.reshape(-1, w.getnchannels()).mean(axis=1)
        return w.getframerate(), data


def report():
    """Prints each file's size, length and levels; returns the highest peak (dBFS)."""
    print(f"{'file':20} {'bytes':>8} {'seconds':>8} {'peak dBFS':>10} {'RMS dBFS':>9}")
    worst = -99.0
    for path in sorted(OUT.glob("*.wav")) + sorted(OUT.glob("*.ogg")):
        sr, x = read_clip(path)
        peak = db(np.max(np.abs(x)))
        worst = max(worst, peak)
        rms = db(np.sqrt(np.mean(x**2)))
        print(f"{path.name:20} {path.stat().st_size:8d} {len(x) / sr:8.2f} {peak:10.1f} {rms:9.1f}")
    return worst


def clear(stem):
    for old in OUT.glob(stem + ".*"):
        if old.suffix in (".wav", ".ogg"):
            old.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only measure data/Sound")
    args = parser.parse_args()
    if not args.check:
        OUT.mkdir(parents=True, exist_ok=True)
        for serial, (stem, (maker, kind)) in enumerate(EFFECTS.items(), start=1):
            sr, x = maker(np.random.default_rng(serial))
            # Each effect about as loud as the others, none louder than its peak room.
            x = x - np.mean(x)
            x *= 10 ** (FX_RMS_DB / 20) / np.sqrt(np.mean(x**2))
            if np.max(np.abs(x)) > 10 ** (FX_PEAK_DB / 20):
                x = peak_to(x, FX_PEAK_DB)
            clear(stem)
            if kind == "wav":
                write_wav(OUT / (stem + ".wav"), sr, x)
            else:
                write_ogg(OUT / (stem + ".ogg"), sr, x, 4, serial)
        for serial, (stem, settings) in enumerate(MUSIC.items(), start=100):
            sr, x = music(**settings)
            clear(stem)
            write_ogg(OUT / (stem + ".ogg"), sr, x, 3, serial)
    worst = report()
    if worst > -1.0:
        print(f"a clip peaks at {worst:.1f} dBFS, above -1 dBFS", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
