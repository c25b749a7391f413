"""Generated WAV sounds, described by data/sounds/sounds.txt.

The game loads them from sounds/ on disk with alut, so they stay out of the
archive. All are 16-bit PCM at 22050 Hz; mono unless a line asks for two
channels (only fixtures do: OpenAL does not position stereo buffers).

A line names a file and a kind: 'melody' plays a score, 'tone' is a plain
sine kept for the sound tests' fixtures (test_*.wav) only, and every other
kind is a recipe of sound_kinds.py (shot, step, cry, ...) with its own
parameters, seeded from the file name so that each build gives the same
bytes."""

import io
import math
import os
import wave
from array import array
from dataclasses import dataclass, field

from buildlib import BuildError, disk_file
import sound_kinds
import synth

RATE = synth.RATE
SAMPLE_WIDTH = 2
PEAK = 0.9        # headroom below full scale after mixing
EDGE = 0.005      # seconds of fade at each end of a tone, against clicks
ATTACK = 0.010    # seconds
RELEASE = 0.080   # seconds, inside the note's length

note_frequency = synth.note_frequency


# --- wave shapes -------------------------------------------------------------

# A score voice's wave shapes; note_wave draws them.
SHAPES = ("sine", "triangle", "square")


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

KIND_NAMES = ("tone", "melody") + tuple(sound_kinds.KINDS)
# A plain sine is only ever a test fixture: nothing a player hears.
FIXTURE_PREFIX = "test_"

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
        if len(words) < 2 or words[1] not in KIND_NAMES:
            raise BuildError(f"{where}: expected '<file> <kind> key=value ...', "
                             f"the kind one of {', '.join(KIND_NAMES)}")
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
        out.append(gain * fade * math.sin(2 * math.pi * frequency * i / RATE))
    return out


def note_envelopes(count):
    """A note's level over its samples: quick attack, then hold, then a
    release that reaches silence at its end, so consecutive notes never
    click."""
    attack = max(1, round(ATTACK * RATE))
    release = max(1, min(round(RELEASE * RATE), count - attack))
    head = [i / attack for i in range(min(attack, count))]
    return head + [min(1.0, (count - 1 - i) / release) ** 2 for i in range(len(head), count)]


def note_wave(shape, frequency, count):
    """One of SHAPES at frequency over a note's samples, a list at once for
    speed: the scores are the longest sounds the build makes."""
    k = frequency / RATE
    if shape == "sine":
        w = 2 * math.pi * k
        return [math.sin(w * i) for i in range(count)]
    if shape == "triangle":
        return [1.0 - 4.0 * abs((k * i) % 1.0 - 0.5) for i in range(count)]
    return [1.0 if (k * i) % 1.0 < 0.5 else -1.0 for i in range(count)]


def render_score(score):
    seconds_per_beat = 60.0 / score.tempo
    lengths = [round(sum(b for _, b in v.notes) * seconds_per_beat * RATE)
               for v in score.voices]
    mix = [0.0] * max(lengths)
    for voice in score.voices:
        start = 0.0
        for frequency, beats in voice.notes:
            first = round(start * seconds_per_beat * RATE)
            start += beats
            last = round(start * seconds_per_beat * RATE)
            if frequency is None:
                continue
            count = last - first
            wave_of = note_wave(voice.shape, frequency, count)
            gain = voice.gain
            for i, (e, w) in enumerate(zip(note_envelopes(count), wave_of)):
                mix[first + i] += gain * e * w
    loudest = max((abs(s) for s in mix), default=0.0)
    scale = PEAK / loudest if loudest > PEAK else 1.0
    return [s * scale for s in mix]


def wav_bytes(channels):
    """16-bit PCM WAV from one list of samples in -1..1 per channel."""
    def pcm(samples):
        return [-32767 if v < -1.0 else 32767 if v > 1.0 else round(v * 32767) for v in samples]
    if len(channels) == 1:
        frames = array("h", pcm(channels[0]))
    else:
        frames = array("h", [v for frame in zip(*(pcm(c) for c in channels)) for v in frame])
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


def resolve(sound, where):
    """The parameters of a recipe line: the kind's defaults, then its
    preset (e.g. calibre=rifle), then the line's own values."""
    kind = sound_kinds.KINDS[sound.kind]
    allowed = set(kind.params) | {"gain", "seed"} | ({kind.preset_key} if kind.preset_key else set())
    check_known(sound, where, allowed)
    values = {name: param.default for name, param in kind.params.items()}
    if kind.preset_key:
        preset = sound.params.get(kind.preset_key)
        if preset is None:
            raise BuildError(f"{where}: {sound.name} needs {kind.preset_key}=<"
                             f"{'|'.join(kind.presets)}>")
        if preset not in kind.presets:
            raise BuildError(f"{where}: {kind.preset_key}={preset!r} is not one of "
                             f"{', '.join(kind.presets)}")
        values.update(kind.presets[preset])
    for key, text in sound.params.items():
        if key in kind.params:
            try:
                values[key] = kind.params[key].parse(text)
            except sound_kinds.ParamError as error:
                raise BuildError(f"{where}: {key}={text}: {error}") from None
    return values


def render_recipe(sound, where):
    """Mono samples of a recipe line, peaking at gain x PEAK; a sound
    played once starts and ends at silence, a loop is left whole."""
    kind = sound_kinds.KINDS[sound.kind]
    values = resolve(sound, where)
    gain = number_param(sound, where, "gain", 1.0, 0.0, 1.0)
    seed = int(number_param(sound, where, "seed", 0, 0, 1 << 30))
    try:
        samples = kind.make(values, synth.rng_for(sound.name, seed))
    except sound_kinds.ParamError as error:
        raise BuildError(f"{where}: {error}") from None
    samples = synth.normalise(samples, gain * PEAK)
    if not kind.loop:
        samples = synth.fade_edges(samples, 0.0005, EDGE)
    return samples


def make_sound(sound, sounds_dir, where):
    if sound.kind in sound_kinds.KINDS:
        return wav_bytes([render_recipe(sound, where)])
    channels = int(number_param(sound, where, "channels", low=1, high=2))
    gain = number_param(sound, where, "gain", 1.0, 0.0, 1.0)
    if sound.kind == "tone":
        if not sound.name.startswith(FIXTURE_PREFIX):
            raise BuildError(f"{where}: a plain tone is only for test fixtures "
                             f"({FIXTURE_PREFIX}*.wav); give {sound.name} a kind of its own")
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
