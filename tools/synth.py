"""Signal building blocks for the generated sounds: seeded noise, filters,
envelopes, oscillators and loop seams, on plain lists of floats at RATE.

Everything is deterministic: noise comes from a random.Random seeded by the
caller (gen_sounds seeds it from the file name), and only random() is used,
whose sequence Python keeps the same from version to version."""

import math
import random
import re
import zlib

RATE = 22050
TAU = 2 * math.pi


def count(seconds):
    return max(1, round(seconds * RATE))


def rng_for(name, salt=0):
    return random.Random(zlib.crc32(name.encode("utf-8")) * 131 + salt)


NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
NOTE = re.compile(r"^([A-G])([#b]?)(\d)$")


def note_frequency(name):
    """A4 = 440 Hz; a name with an optional # or b and an octave digit.
    None when it is not a note name."""
    match = NOTE.match(name)
    if not match:
        return None
    letter, accidental, octave = match.groups()
    steps = NOTE_STEPS[letter] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) - 4)
    return 440.0 * 2 ** (steps / 12)


# --- sources -----------------------------------------------------------------

def noise(rng, n):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def smooth_noise(rng, n, rate_hz):
    """Noise low-passed to about rate_hz and scaled back to about -1..1:
    the slow wander of a pitch or a level."""
    out = lowpass(noise(rng, n), rate_hz)
    out = lowpass(out, rate_hz)
    loudest = max((abs(v) for v in out), default=0.0) or 1.0
    return [v / loudest for v in out]


def phases(freq, n, start=0.0):
    """Running phase (in cycles) of an oscillator whose frequency is a
    number or a list of n numbers."""
    out = [0.0] * n
    p = start
    step = 1.0 / RATE
    if isinstance(freq, (int, float)):
        inc = freq * step
        for i in range(n):
            out[i] = p
            p += inc
        return out
    for i in range(n):
        out[i] = p
        p += freq[i] * step
    return out


def sines(phase, harmonics=((1, 1.0),)):
    """Sum of sine partials (ratio, gain) over a phase track."""
    out = [0.0] * len(phase)
    for ratio, gain in harmonics:
        k = TAU * ratio
        sin = math.sin
        for i, p in enumerate(phase):
            out[i] += gain * sin(k * p)
    return out


def saw(phase, freq):
    """Band-limited sawtooth (polyBLEP) over a phase track; freq is a number
    or a list, for the width of the step correction."""
    n = len(phase)
    out = [0.0] * n
    constant = isinstance(freq, (int, float))
    for i in range(n):
        t = phase[i] % 1.0
        dt = (freq if constant else freq[i]) / RATE
        v = 2.0 * t - 1.0
        if dt > 0:
            if t < dt:
                x = t / dt
                v -= x + x - x * x - 1.0
            elif t > 1.0 - dt:
                x = (t - 1.0) / dt
                v -= x * x + x + x + 1.0
        out[i] = v
    return out


def pulse_train(phase, open_part=0.55, closing=0.3):
    """A glottal pulse per cycle (Rosenberg's shape: a slow opening, a quick
    closing, then shut), differentiated as the mouth radiates it: the sharp
    closing gives the many harmonics of a voice, falling off as one does."""
    rising = open_part * (1.0 - closing)
    falling = open_part - rising
    out = [0.0] * len(phase)
    cos = math.cos
    for i, p in enumerate(phase):
        t = p % 1.0
        if t < rising:
            out[i] = 0.5 - 0.5 * cos(math.pi * t / rising)
        elif t < open_part:
            out[i] = cos(0.5 * math.pi * (t - rising) / falling)
    prev = 0.0
    for i, v in enumerate(out):
        out[i], prev = v - prev, v
    return out


# --- filters -----------------------------------------------------------------

def lowpass(x, cutoff):
    """One-pole low-pass (6 dB per octave)."""
    a = math.exp(-TAU * min(cutoff, RATE * 0.49) / RATE)
    b = 1.0 - a
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b * v + a * y
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def _biquad_coefficients(kind, freq, q):
    w0 = TAU * min(max(freq, 10.0), RATE * 0.45) / RATE
    alpha = math.sin(w0) / (2.0 * q)
    c = math.cos(w0)
    if kind == "band":
        b0, b1, b2 = alpha, 0.0, -alpha
    elif kind == "low":
        b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
    elif kind == "high":
        b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
    else:
        raise ValueError(kind)
    a0 = 1 + alpha
    return b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, (1 - alpha) / a0


def biquad(x, kind, freq, q=0.707, block=32):
    """RBJ biquad: 'low', 'high' or 'band' (0 dB at the centre). freq and q
    are numbers, or lists as long as x for a sweep (coefficients per
    block)."""
    n = len(x)
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    constant = isinstance(freq, (int, float)) and isinstance(q, (int, float))
    coefficients = _biquad_coefficients(kind, freq, q) if constant else None
    for start in range(0, n, block):
        if not constant:
            coefficients = _biquad_coefficients(
                kind, freq if isinstance(freq, (int, float)) else freq[start],
                q if isinstance(q, (int, float)) else q[start])
        b0, b1, b2, a1, a2 = coefficients
        for i in range(start, min(n, start + block)):
            v = x[i]
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, y
            out[i] = y
    return out


def resonators(x, bank, block=64):
    """A parallel bank of band-pass resonators; bank is a list of
    (frequency, bandwidth Hz, gain), the frequency a number or a
    per-sample list (a vowel gliding to another)."""
    out = [0.0] * len(x)
    for freq, width, gain in bank:
        if isinstance(freq, (int, float)):
            y = biquad(x, "band", freq, max(0.5, freq / width))
        else:
            y = biquad(x, "band", freq, [max(0.5, f / width) for f in freq], block)
        for i, v in enumerate(y):
            out[i] += gain * v
    return out


# --- envelopes and tracks ----------------------------------------------------

def decay(n, tau, attack=0.0):
    """Linear rise over attack seconds, then exponential fall with time
    constant tau seconds."""
    a = max(0, round(attack * RATE))
    out = [0.0] * n
    for i in range(min(a, n)):
        out[i] = (i + 1) / a
    k = math.exp(-1.0 / (max(tau, 1e-4) * RATE))
    v = 1.0
    for i in range(a, n):
        out[i] = v
        v *= k
    return out


def glide(n, start, end, curve=1.0):
    """From start to end over n samples; curve > 1 moves late, < 1 early."""
    if n == 1:
        return [start]
    return [start + (end - start) * (i / (n - 1)) ** curve for i in range(n)]


def bell(n, peak=0.5):
    """A smooth hump from 0 to 1 (at fraction peak) and back to 0."""
    out = [0.0] * n
    top = max(1, round(peak * (n - 1)))
    for i in range(n):
        if i <= top:
            out[i] = math.sin(0.5 * math.pi * i / top) ** 2
        else:
            out[i] = math.cos(0.5 * math.pi * (i - top) / max(1, n - 1 - top)) ** 2
    return out


def times(*tracks):
    out = list(tracks[0])
    for track in tracks[1:]:
        if isinstance(track, (int, float)):
            out = [v * track for v in out]
        else:
            out = [v * t for v, t in zip(out, track)]
    return out


def add_into(mix, x, at=0, gain=1.0):
    """Adds x into mix from sample at (cut at the end of mix)."""
    end = min(len(mix), at + len(x))
    for i in range(max(0, at), end):
        mix[i] += gain * x[i - at]
    return mix


def normalise(x, peak):
    loudest = max((abs(v) for v in x), default=0.0)
    if loudest == 0.0:
        return list(x)
    k = peak / loudest
    return [v * k for v in x]


def soft_clip(x, drive):
    """tanh saturation: louder body without a harder peak."""
    if drive <= 0:
        return list(x)
    tanh = math.tanh
    k = 1.0 / tanh(drive)
    return [k * tanh(drive * v) for v in x]


def fade_edges(x, start_seconds=0.002, end_seconds=0.005):
    n = len(x)
    out = list(x)
    a = min(n // 2, max(1, round(start_seconds * RATE)))
    b = min(n // 2, max(1, round(end_seconds * RATE)))
    for i in range(a):
        out[i] *= i / a
    for i in range(b):
        out[n - 1 - i] *= i / b
    return out


def whole_cycles(freq, seconds):
    """The frequency nearest freq that fits a whole number of cycles into
    seconds (at least one), so a loop's oscillator meets its own start."""
    if freq <= 0:
        return 0.0
    return max(1, round(freq * seconds)) / seconds
