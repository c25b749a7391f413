"""Generated WAV sounds, described by data/sounds/sounds.txt.

The game loads them from sounds/ on disk with alut, so they stay out of the
archive. All are 16-bit PCM at 22050 Hz; mono unless a line asks for two
channels (only fixtures do: OpenAL does not position stereo buffers)."""

import io
import math
import os
import re
import wave
from array import array
from dataclasses import dataclass, field

from buildlib import BuildError, disk_file

RATE = 22050
SAMPLE_WIDTH = 2
PEAK = 0.9        # headroom below full scale after mixing
EDGE = 0.005      # seconds of fade at each end of a tone, against clicks
ATTACK = 0.010    # seconds
RELEASE = 0.080   # seconds, inside the note's length

NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
NOTE = re.compile(r"^([A-G])([#b]?)(\d)$")


# --- wave shapes -------------------------------------------------------------

def sine(phase):
    return math.sin(2 * math.pi * phase)


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def square(phase):
    return 1.0 if phase % 1.0 < 0.5 else -1.0


SHAPES = {"sine": sine, "triangle": triangle, "square": square}


def words_of(line):
    """The words of a line up to a comment: a word starting with '#' (so
    that a sharp such as G#4 is still a note)."""
    words = []
    for word in line.split():
        if word.startswith("#"):
            break
        words.append(word)
    return words


# --- the description table -------------------------------------------------

@dataclass
class SoundLine:
    name: str
    kind: str
    params: dict
    line: int


def parse_table(text, source):
    sounds = []
    for number, raw in enumerate(text.splitlines(), start=1):
        words = words_of(raw)
        if not words:
            continue
        where = f"{source}:{number}"
        if len(words) < 2 or words[1] not in ("tone", "melody"):
            raise BuildError(f"{where}: expected '<file> <tone|melody> key=value ...'")
        name, kind = words[0], words[1]
        if "/" in name or not name.lower().endswith(".wav"):
            raise BuildError(f"{where}: {name!r} is not a plain .wav file name")
        params = {}
        for word in words[2:]:
            key, sep, value = word.partition("=")
            if not sep or not key or not value or key in params:
                raise BuildError(f"{where}: bad or repeated parameter {word!r}")
            params[key] = value
        sounds.append(SoundLine(name, kind, params, number))
    return sounds


def number_param(sound, where, key, default=None, low=0.0, high=1.0):
    if key not in sound.params:
        if default is None:
            raise BuildError(f"{where}: {sound.name} needs {key}=")
        return default
    try:
        value = float(sound.params[key])
    except ValueError:
        raise BuildError(f"{where}: {key}={sound.params[key]!r} is not a number") from None
    if (low is not None and value < low) or (high is not None and value > high):
        raise BuildError(f"{where}: {key}={value:g} is outside {low:g}..{high:g}")
    return value


def check_known(sound, where, allowed):
    unknown = sorted(set(sound.params) - set(allowed))
    if unknown:
        raise BuildError(f"{where}: unknown parameter(s) {', '.join(unknown)} for {sound.kind}")


# --- scores ----------------------------------------------------------------

@dataclass
class Voice:
    gain: float
    shape: str
    notes: list = field(default_factory=list)   # (frequency or None, beats)


@dataclass
class Score:
    tempo: float
    voices: list


def note_frequency(name):
    match = NOTE.match(name)
    if not match:
        return None
    letter, accidental, octave = match.groups()
    steps = NOTE_STEPS[letter] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) - 4)
    return 440.0 * 2 ** (steps / 12)


def parse_note(token, where):
    name, sep, beats = token.partition("/")
    try:
        length = float(beats)
    except ValueError:
        length = 0.0
    if not sep or not 0 < length <= 64:
        raise BuildError(f"{where}: bad note {token!r} (expected e.g. A4/1 or r/2)")
    if name == "r":
        return None, length
    frequency = note_frequency(name)
    if frequency is None:
        raise BuildError(f"{where}: bad note name in {token!r}")
    return frequency, length


def parse_score(text, source):
    tempo = None
    voices = []
    for number, raw in enumerate(text.splitlines(), start=1):
        words = words_of(raw)
        if not words:
            continue
        where = f"{source}:{number}"
        head = words[0]
        if head == "tempo" and len(words) == 2:
            try:
                tempo = float(words[1])
            except ValueError:
                tempo = 0.0
            if not 20 <= tempo <= 400:
                raise BuildError(f"{where}: tempo must be 20..400 beats per minute")
        elif head == "voice" and len(words) >= 3:
            try:
                gain = float(words[1])
            except ValueError:
                gain = -1.0
            if not 0 <= gain <= 1 or words[2] not in SHAPES:
                raise BuildError(f"{where}: expected 'voice <gain 0..1> "
                                 f"<{'|'.join(SHAPES)}> notes...'")
            voices.append(Voice(gain, words[2]))
            voices[-1].notes += [parse_note(t, where) for t in words[3:]]
        elif head == "+" and voices:
            voices[-1].notes += [parse_note(t, where) for t in words[1:]]
        else:
            raise BuildError(f"{where}: expected 'tempo', 'voice' or '+', got {raw.strip()!r}")
    if tempo is None or not voices or not all(v.notes for v in voices):
        raise BuildError(f"{source}: a score needs a tempo and voices with notes")
    return Score(tempo, voices)


# --- synthesis -------------------------------------------------------------

def tone_samples(frequency, seconds, gain):
    count = max(1, round(seconds * RATE))
    edge = max(1, min(round(EDGE * RATE), count // 2))
    out = []
    for i in range(count):
        fade = min(1.0, i / edge, (count - 1 - i) / edge)
        out.append(gain * fade * sine(frequency * i / RATE))
    return out


def note_envelope(i, count):
    """Quick attack, then hold, then a release that reaches silence at the
    end of the note, so consecutive notes never click."""
    attack = max(1, round(ATTACK * RATE))
    release = max(1, min(round(RELEASE * RATE), count - attack))
    if i < attack:
        return i / attack
    left = count - 1 - i
    return min(1.0, left / release) ** 2


def render_score(score):
    seconds_per_beat = 60.0 / score.tempo
    lengths = [round(sum(b for _, b in v.notes) * seconds_per_beat * RATE)
               for v in score.voices]
    mix = [0.0] * max(lengths)
    for voice in score.voices:
        shape = SHAPES[voice.shape]
        start = 0.0
        for frequency, beats in voice.notes:
            first = round(start * seconds_per_beat * RATE)
            start += beats
            last = round(start * seconds_per_beat * RATE)
            if frequency is None:
                continue
            count = last - first
            for i in range(count):
                mix[first + i] += voice.gain * note_envelope(i, count) * shape(frequency * i / RATE)
    loudest = max((abs(s) for s in mix), default=0.0)
    scale = PEAK / loudest if loudest > PEAK else 1.0
    return [s * scale for s in mix]


def wav_bytes(channels):
    """16-bit PCM WAV from one list of samples in -1..1 per channel."""
    frames = array("h")
    for frame in zip(*channels):
        frames.extend(max(-32767, min(32767, round(s * 32767))) for s in frame)
    if frames.itemsize != SAMPLE_WIDTH:
        raise BuildError("16-bit samples are not 2 bytes on this machine")
    if array("h", [1]).tobytes() != b"\x01\x00":
        frames.byteswap()
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(SAMPLE_WIDTH)
        out.setframerate(RATE)
        out.writeframes(frames.tobytes())
    return buffer.getvalue()


def make_sound(sound, sounds_dir, where):
    channels = int(number_param(sound, where, "channels", low=1, high=2))
    gain = number_param(sound, where, "gain", 1.0, 0.0, 1.0)
    if sound.kind == "tone":
        check_known(sound, where, ("channels", "gain", "freq", "right", "seconds"))
        freq = number_param(sound, where, "freq", low=20, high=RATE / 2)
        right = number_param(sound, where, "right", freq, 20, RATE / 2)
        seconds = number_param(sound, where, "seconds", low=0.01, high=60)
        left_samples = tone_samples(freq, seconds, gain * PEAK)
        if channels == 1:
            return wav_bytes([left_samples])
        return wav_bytes([left_samples, tone_samples(right, seconds, gain * PEAK)])
    check_known(sound, where, ("channels", "gain", "score"))
    score_name = sound.params.get("score")
    if not score_name or "/" in score_name:
        raise BuildError(f"{where}: {sound.name} needs score=<file in {sounds_dir}>")
    score_file = os.path.join(sounds_dir, score_name)
    try:
        with open(score_file, encoding="utf-8") as handle:
            score = parse_score(handle.read(), score_file)
    except OSError as error:
        raise BuildError(f"{where}: cannot read score: {error}") from None
    samples = [s * gain for s in render_score(score)]
    return wav_bytes([samples] * channels)


def generate(context):
    sounds_dir = os.path.join(context.data_dir, "sounds")
    table = os.path.join(sounds_dir, "sounds.txt")
    try:
        with open(table, encoding="utf-8") as handle:
            sounds = parse_table(handle.read(), table)
    except OSError as error:
        raise BuildError(f"cannot read the sound table: {error}") from None
    return [disk_file("sounds/" + s.name, make_sound(s, sounds_dir, f"{table}:{s.line}"))
            for s in sounds]
