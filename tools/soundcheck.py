#!/usr/bin/python3
"""Measures a sound the way the sound tests judge it: its length, where
its peak is, its spectrum (centroid, share of energy per band, flatness,
how much sits in one spectral line), a voice's fundamental and harmonics,
and how a loop's end meets its start. Standard library only.

    /usr/bin/python3 tools/soundcheck.py FILE.wav [START END]

prints those figures for the whole file or for the part from START to END
seconds (the first channel of a stereo file)."""

import cmath
import io
import math
import sys
import wave
from array import array
from dataclasses import dataclass

FRAME = 1024


def read_wav(source):
    """(samples of the first channel in -1..1, rate) of 16-bit PCM, from a
    file name or bytes."""
    handle = wave.open(io.BytesIO(source) if isinstance(source, (bytes, bytearray)) else source)
    with handle:
        if handle.getsampwidth() != 2:
            raise ValueError("not 16-bit PCM")
        channels, rate = handle.getnchannels(), handle.getframerate()
        frames = array("h", handle.readframes(handle.getnframes()))
    if sys.byteorder == "big":
        frames.byteswap()
    return [v / 32768.0 for v in frames[::channels]], rate


def fft(values):
    """In-place iterative radix-2 FFT of a list of complex numbers whose
    length is a power of two."""
    n = len(values)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            values[i], values[j] = values[j], values[i]
    size = 2
    while size <= n:
        step = cmath.exp(-2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            w = 1.0
            for k in range(start, start + half):
                t = w * values[k + half]
                values[k + half] = values[k] - t
                values[k] += t
                w *= step
        size *= 2
    return values


def power_spectrum(samples, frame=FRAME, max_frames=16):
    """Mean power per bin (0..rate/2) over Hann-windowed frames half a
    frame apart, the sound padded with half a frame of silence at each end
    so that its attack counts as fully as the rest (Hann windows half a
    frame apart add up to a constant). A long sound is sampled by at most
    max_frames frames spread evenly."""
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / frame) for i in range(frame)]
    half = frame // 2
    padded = [0.0] * half + list(samples) + [0.0] * (half + frame)
    starts = list(range(0, len(samples) + half, half))
    if len(starts) > max_frames:
        starts = [starts[round(k * (len(starts) - 1) / (max_frames - 1))] for k in range(max_frames)]
    total = [0.0] * (half + 1)
    for start in starts:
        chunk = [complex(v * w) for v, w in zip(padded[start:start + frame], window)]
        for k, value in enumerate(fft(chunk)[:half + 1]):
            total[k] += abs(value) ** 2
    return [v / len(starts) for v in total]


def bin_hz(power, rate):
    return rate / (2 * (len(power) - 1))


def band_share(power, rate, low, high):
    """Share of the energy between low and high Hz."""
    hz = bin_hz(power, rate)
    whole = sum(power[1:]) or 1.0
    return sum(v for k, v in enumerate(power) if k and low <= k * hz < high) / whole


def centroid(power, rate):
    hz = bin_hz(power, rate)
    whole = sum(power[1:]) or 1.0
    return sum(k * hz * v for k, v in enumerate(power) if k) / whole


def flatness(power, rate, low=100, high=8000):
    """Geometric over arithmetic mean of the power between low and high Hz:
    1 for white noise, near 0 for a few lines."""
    hz = bin_hz(power, rate)
    band = [max(v, 1e-20) for k, v in enumerate(power) if low <= k * hz < high]
    mean = sum(band) / len(band)
    return math.exp(sum(math.log(v) for v in band) / len(band)) / mean


def line_share(power, width=3):
    """Share of the energy in the strongest spectral line (its bin and
    `width` bins either side): near 1 for a plain tone."""
    top = max(range(1, len(power)), key=power.__getitem__)
    whole = sum(power[1:]) or 1.0
    return sum(power[max(1, top - width):top + width + 1]) / whole


def rms_track(samples, rate, step=0.005):
    n = max(1, round(step * rate))
    return [math.sqrt(sum(v * v for v in samples[i:i + n]) / len(samples[i:i + n]))
            for i in range(0, len(samples), n)]


def peak_time(samples, rate):
    return max(range(len(samples)), key=lambda i: abs(samples[i])) / rate


def audible_seconds(samples, rate, floor_db=-40):
    """From the start to the last 5 ms whose level is within floor_db of
    the loudest."""
    track = rms_track(samples, rate)
    top = max(track) or 1.0
    limit = top * 10 ** (floor_db / 20)
    last = max((i for i, v in enumerate(track) if v >= limit), default=0)
    return (last + 1) * 0.005


def fundamental(samples, rate, low=60, high=500):
    """(Hz, clarity 0..1) of the strongest period between 1/high and 1/low
    seconds, by normalised autocorrelation."""
    n = len(samples)
    first, last = int(rate / high), int(rate / low)
    energy = sum(v * v for v in samples) or 1.0
    best, best_lag = -1.0, first
    for lag in range(first, min(last, n - 1) + 1):
        r = sum(samples[i] * samples[i + lag] for i in range(n - lag))
        r /= math.sqrt(energy * sum(v * v for v in samples[lag:]) or 1.0)
        if r > best:
            best, best_lag = r, lag
    return rate / best_lag, best


def harmonics(power, rate, f0, top_db=-35, count=10):
    """How many of the first `count` multiples of f0 stand out within
    top_db of the strongest of them."""
    hz = bin_hz(power, rate)
    levels = []
    for k in range(1, count + 1):
        centre = round(k * f0 / hz)
        if centre + 2 >= len(power):
            break
        levels.append(max(power[centre - 2:centre + 3]))
    top = max(levels, default=0.0) or 1.0
    return sum(1 for v in levels if v >= top * 10 ** (top_db / 10))


def seam_jump(samples):
    """The step from the last sample to the first, over the 99th percentile
    of the sound's own sample-to-sample steps (at most ~1 for a clean seam)."""
    steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
    typical = steps[int(0.99 * (len(steps) - 1))] or 1e-9
    return abs(samples[0] - samples[-1]) / typical


def edge_levels(samples, rate, seconds=0.05):
    """RMS of the first and the last `seconds`."""
    n = max(1, round(seconds * rate))
    head, tail = samples[:n], samples[-n:]
    return (math.sqrt(sum(v * v for v in head) / len(head)),
            math.sqrt(sum(v * v for v in tail) / len(tail)))


@dataclass
class Figures:
    seconds: float
    audible: float
    peak_at: float
    centroid: float
    low_share: float      # below 1 kHz
    high_share: float     # above 3 kHz
    flatness: float
    line_share: float

    def __str__(self):
        return (f"length {self.seconds:.3f} s, audible {self.audible:.3f} s, peak at "
                f"{1000 * self.peak_at:.1f} ms, centroid {self.centroid:.0f} Hz, "
                f"<1 kHz {100 * self.low_share:.0f}%, >3 kHz {100 * self.high_share:.0f}%, "
                f"flatness {self.flatness:.2f}, strongest line {100 * self.line_share:.0f}%")


def figures(samples, rate):
    power = power_spectrum(samples)
    return Figures(len(samples) / rate, audible_seconds(samples, rate), peak_time(samples, rate),
                   centroid(power, rate), band_share(power, rate, 0, 1000),
                   band_share(power, rate, 3000, rate), flatness(power, rate),
                   line_share(power))


def main(argv):
    if len(argv) not in (2, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    samples, rate = read_wav(argv[1])
    if len(argv) == 4:
        samples = samples[round(float(argv[2]) * rate):round(float(argv[3]) * rate)]
    if not samples or max(abs(v) for v in samples) == 0:
        print("silent")
        return 1
    print(figures(samples, rate))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
