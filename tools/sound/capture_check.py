#!/usr/bin/env python3
"""Finds which of the game's sounds play when, in a capture of what the game played.

SDL's "disk" audio driver writes the mixed output to a file (16-bit stereo, 44.1 kHz):

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/out.raw build/release/squid --script S.txt
    tools/sound/capture_check.py /tmp/out.raw effects   # run with music off: effect onsets
    tools/sound/capture_check.py /tmp/out.raw music     # run with effects off: which loop

"effects" lists each sound's start and the clip whose loudness contour it matches best;
"music" says, for every second, where in each loop a 3 s window lines up best. Our OGG
clips are decoded with oggdec (Debian package vorbis-tools).
"""
import array, math, pathlib, subprocess, sys, tempfile, wave

SOUND = pathlib.Path(__file__).resolve().parents[2] / "data" / "Sound"

RATE = 44100
HOP = 441  # 10 ms

def load_raw(path):
    a = array.array('h'); a.frombytes(open(path, 'rb').read())
    return a[0::2]

def load_wav(path):
    w = wave.open(path); n = w.getnframes(); r = w.getframerate()
    a = array.array('h'); a.frombytes(w.readframes(n))
    if w.getnchannels() == 2: a = a[0::2]
    if r != RATE:  # nearest-sample resampling is enough for envelopes
        k = RATE / r; a = array.array('h', (a[min(len(a) - 1, int(i / k))] for i in range(int(len(a) * k))))
    return a

def env(a):
    return [math.sqrt(sum(x * x for x in a[i:i + HOP]) / HOP) for i in range(0, len(a) - HOP, HOP)]

def ncc(x, y):
    n = min(len(x), len(y))
    if n < 3: return 0.0
    x, y = x[:n], y[:n]
    mx, my = sum(x) / n, sum(y) / n
    sx = math.sqrt(sum((v - mx) ** 2 for v in x)); sy = math.sqrt(sum((v - my) ** 2 for v in y))
    return 0.0 if sx == 0 or sy == 0 else sum((a - mx) * (b - my) for a, b in zip(x, y)) / (sx * sy)

def best_match(e, at, clips, span):
    out = []
    for name, ce in clips.items():
        n = min(len(ce), span)
        best = max(ncc(e[at + d:at + d + n], ce[:n]) for d in range(-3, 4) if at + d >= 0)
        out.append((best, name))
    return sorted(out, reverse=True)[0]

def main(raw, mode):
    e = env(load_raw(raw))
    clips = {}
    with tempfile.TemporaryDirectory() as tmp:
        for f in sorted(SOUND.iterdir()):
            if f.suffix == ".ogg":
                wav = pathlib.Path(tmp) / (f.stem + ".wav")
                subprocess.run(["oggdec", "-Q", "-o", str(wav), str(f)], check=True)
            elif f.suffix == ".wav":
                wav = f
            else:
                continue
            clips[f.stem] = env(load_wav(str(wav)))
    if mode == 'effects':
        clips = {k: v for k, v in clips.items() if not k.startswith('bgm')}
        quiet = 30.0
        i = 0
        while i < len(e):
            if e[i] > quiet and (i == 0 or e[i - 1] <= quiet):
                score, name = best_match(e, i, clips, 60)
                print(f"{i * HOP / RATE:6.2f} s  {name:14s} match {score:.2f}")
                i += 10
            else:
                i += 1
    else:
        music = {k: v for k, v in clips.items() if k.startswith('bgm')}
        # Where does each track line up: a 3 s window from every second against each track's start.
        for t in range(0, int(len(e) * HOP / RATE) - 3):
            at = t * RATE // HOP
            w = e[at:at + 300]
            rows = []
            for name, ce in music.items():
                best = max((ncc(w, ce[o:o + 300]), o) for o in range(0, len(ce) - 300, 5))
                rows.append(f"{name} {best[0]:.2f}@{best[1] * HOP / RATE:5.2f}s")
            print(f"{t:3d} s  " + "  ".join(rows))

if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in ("effects", "music"):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
