"""The kinds of generated sound: what each is made of, its parameters and
their ranges, and the named presets some kinds have (a shot's calibre).

A kind is a recipe over the signal blocks of synth.py. Each takes the
resolved parameters and a seeded random source and returns mono samples in
about -1..1; gen_sounds normalises them, writes them and checks the line.
A loop kind returns exactly one period whose end runs into its start."""

import math
from dataclasses import dataclass, field

import synth
from synth import RATE, count


class ParamError(ValueError):
    pass


# --- parameter types -------------------------------------------------------
# Each parse(text) -> value or raises ParamError with a readable reason.

@dataclass(frozen=True)
class Number:
    default: float
    low: float
    high: float

    def parse(self, text):
        try:
            value = float(text)
        except ValueError:
            raise ParamError(f"{text!r} is not a number") from None
        if not self.low <= value <= self.high:
            raise ParamError(f"{value:g} is outside {self.low:g}..{self.high:g}")
        return value


@dataclass(frozen=True)
class Choice:
    default: str
    options: tuple

    def parse(self, text):
        if text not in self.options:
            raise ParamError(f"{text!r} is not one of {', '.join(self.options)}")
        return text


@dataclass(frozen=True)
class Pairs:
    """Comma-separated pairs a<sep>b of numbers, e.g. hits=0:1,0.2:0.5
    (time:gain) or slides=0.05-0.2 (from-to, seconds)."""
    default: tuple
    sep: str
    high: float = 30.0

    def parse(self, text):
        pairs = []
        for item in text.split(","):
            a, sep, b = item.partition(self.sep)
            try:
                pair = (float(a), float(b))
            except ValueError:
                pair = None
            if not sep or pair is None or not all(0 <= v <= self.high for v in pair):
                raise ParamError(f"{item!r} is not <number>{self.sep}<number> in 0..{self.high:g}")
            pairs.append(pair)
        if not pairs or len(pairs) > 32:
            raise ParamError("expected 1 to 32 pairs")
        return tuple(pairs)


@dataclass(frozen=True)
class Notes:
    """Comma-separated note names (A4 = 440 Hz), e.g. notes=E6,B6."""
    default: tuple

    def parse(self, text):
        notes = []
        for name in text.split(","):
            frequency = synth.note_frequency(name)
            if frequency is None or frequency > RATE / 4:
                raise ParamError(f"{name!r} is not a note name below {RATE / 4:g} Hz")
            notes.append(frequency)
        if not 1 <= len(notes) <= 16:
            raise ParamError("expected 1 to 16 notes")
        return tuple(notes)


@dataclass
class Kind:
    name: str
    make: object                      # (params dict, rng) -> samples
    params: dict                      # name -> Number | Choice | Pairs | Notes
    doc: str
    loop: bool = False                # the samples are one seamless period
    preset_key: str = ""              # e.g. "calibre"
    presets: dict = field(default_factory=dict)


KINDS = {}


def kind(name, params, doc, loop=False, preset_key="", presets=None):
    def register(make):
        KINDS[name] = Kind(name, make, params, doc, loop, preset_key, presets or {})
        return make
    return register


# --- shared pieces ---------------------------------------------------------

def metal_clack(rng, ring, ring_decay, weight=0.0, brightness=1.0):
    """One metal-on-metal hit: a click, a few inharmonic partials ringing
    out, and (weight > 0) the dull knock of a heavier part."""
    n = count(max(0.03, 5 * ring_decay))
    click = synth.times(synth.highpass(synth.noise(rng, n), 2000 * brightness),
                        synth.decay(n, 0.0015, 0.0002))
    out = [1.0 * v for v in click]
    phase0 = rng.random()
    for ratio, gain in ((1.0, 0.55), (1.47, 0.4), (2.09, 0.3), (2.56, 0.22), (3.39, 0.16)):
        f = ring * ratio * (0.97 + 0.06 * rng.random())
        if f >= RATE * 0.45:
            continue
        partial = synth.sines(synth.phases(f, n, phase0 + rng.random()))
        synth.add_into(out, synth.times(partial, synth.decay(n, ring_decay / math.sqrt(ratio), 0.0005)),
                       gain=gain)
    if weight > 0:
        knock = synth.times(synth.biquad(synth.noise(rng, n), "low", 350, 0.9),
                            synth.decay(n, 0.018, 0.001))
        thud = synth.times(synth.sines(synth.phases(synth.glide(n, 190, 120), n)),
                           synth.decay(n, 0.02, 0.001))
        synth.add_into(out, knock, gain=2.5 * weight)
        synth.add_into(out, thud, gain=0.8 * weight)
    return out


def band_noise(rng, n, kind, freq, q=0.9):
    """Filtered noise scaled back to about the level of the full band, so
    that a narrow band and a wide one mix by their gains alone."""
    centre = freq if isinstance(freq, (int, float)) else sum(freq) / len(freq)
    width = centre if kind == "low" else RATE / 2 - centre if kind == "high" else centre / q
    scale = math.sqrt(RATE / 2 / max(50.0, min(RATE / 2, width)))
    return synth.times(synth.biquad(synth.noise(rng, n), kind, freq, q, block=16), scale)


def thud(rng, n, cut, thump, tau, sine=0.35):
    """A dull blow: low-passed noise and a falling low sine, both dying
    with time constant tau."""
    body = synth.times(band_noise(rng, n, "low", cut), synth.decay(n, tau, 0.001))
    low = synth.times(synth.sines(synth.phases(synth.glide(n, thump, thump * 0.6, 0.4), n)),
                      synth.decay(n, tau * 1.2, 0.002))
    return [b + sine * s for b, s in zip(body, low)]


def squelch(rng, n, tau):
    """Wet: noise through a band whose centre wanders fast and unevenly."""
    wander = synth.smooth_noise(rng, n, 60)
    centre = [800 + 500 * w for w in wander]
    return synth.times(synth.biquad(synth.noise(rng, n), "band", centre, 3.0, block=16),
                       synth.decay(n, tau, 0.002))


def at(seconds):
    return max(0, round(seconds * RATE))


def render_loop(seconds, make, overlap=0.08, preroll=0.25):
    """One period of a loop: make(n) must render n samples whose periodic
    parts repeat every `seconds` (whole cycles); its filters settle over
    the preroll, and the noise is faded across the seam so that the last
    sample runs into the first."""
    n = count(seconds)
    pre, lap = count(preroll), count(overlap)
    x = make(pre + n + lap)
    out = x[pre:pre + n]
    for i in range(lap):
        w = i / lap
        out[i] = out[i] * w + x[pre + n + i] * (1.0 - w)
    return quiet_seam(out)


def quiet_seam(period):
    """The same loop started elsewhere: at a zero crossing in its quietest
    few milliseconds. Whole, it still runs on without a seam; replayed with
    a pause between (a sound restarted once it has stopped), it then stops
    and starts near silence instead of with a click."""
    n = len(period)
    width = count(0.005)
    level = [sum(v * v for v in period[i:i + width]) for i in range(0, n - width, width)]
    quietest = min(range(len(level)), key=level.__getitem__) * width
    best = min(range(quietest, quietest + width),
               key=lambda i: abs(period[i - 1]) + abs(period[i]))
    return period[best:] + period[:best]


# --- shots and blasts ------------------------------------------------------

SHOT_PARAMS = {
    "seconds": Number(0.5, 0.05, 3.0),
    "crack": Number(1.3, 0.0, 2.0),        # the broadband crack's level
    "crackcut": Number(1000, 200, 8000),   # its high-pass, Hz
    "crackdecay": Number(0.014, 0.001, 0.2),
    "body": Number(1800, 100, 6000),       # the muzzle blast: low-pass Hz
    "bodygain": Number(1.0, 0.0, 2.0),
    "bodydecay": Number(0.035, 0.002, 0.5),
    "thump": Number(130, 30, 500),         # falling low sine, Hz at the start
    "thumpgain": Number(0.3, 0.0, 2.0),
    "tail": Number(0.12, 0.005, 1.5),      # the room's answer, time constant
    "tailgain": Number(0.25, 0.0, 1.0),
    "echo": Number(0.0, 0.0, 1.0),         # a far wall's echo after s (0: none)
    "mech": Number(0.0, 0.0, 1.0),         # the action's clack after the shot
    "mechat": Number(0.06, 0.0, 1.0),
    "drive": Number(1.5, 0.0, 5.0),        # saturation
}

SHOT_CALIBRES = {
    "pistol": {},
    "heavy": {"seconds": 0.7, "crackdecay": 0.018, "body": 1400, "bodygain": 1.1,
              "bodydecay": 0.05, "thump": 105, "thumpgain": 0.4, "tail": 0.2,
              "tailgain": 0.3, "drive": 2.0},
    "smg": {"seconds": 0.32, "crackdecay": 0.01, "body": 2200, "bodydecay": 0.022,
            "thump": 160, "thumpgain": 0.2, "tail": 0.07, "tailgain": 0.2},
    "rifle": {"seconds": 0.6, "crackdecay": 0.012, "crackcut": 1400, "body": 1600,
              "bodydecay": 0.04, "thump": 115, "thumpgain": 0.35, "tail": 0.16,
              "tailgain": 0.3, "drive": 2.0},
    "shotgun": {"seconds": 0.9, "crackdecay": 0.02, "crackcut": 800, "body": 1100,
                "bodygain": 1.2, "bodydecay": 0.07, "thump": 80, "thumpgain": 0.5,
                "tail": 0.28, "tailgain": 0.35, "drive": 2.5, "mech": 0.5, "mechat": 0.55},
    "sniper": {"seconds": 1.5, "crack": 1.2, "crackcut": 1600, "body": 1300,
               "bodydecay": 0.06, "thump": 95, "thumpgain": 0.45, "tail": 0.3,
               "tailgain": 0.3, "echo": 0.3, "drive": 2.5},
    # Through a suppressor: little crack, a short "pfft" and the slide.
    "silenced": {"seconds": 0.25, "crack": 0.3, "crackcut": 2500, "crackdecay": 0.004,
                 "body": 2500, "bodygain": 0.9, "bodydecay": 0.016, "thump": 200,
                 "thumpgain": 0.1, "tail": 0.04, "tailgain": 0.08, "mech": 0.45,
                 "mechat": 0.025, "drive": 0.0},
}


@kind("shot", SHOT_PARAMS, "a gunshot: crack, blast, thump, room tail (and echo, action)",
      preset_key="calibre", presets=SHOT_CALIBRES)
def shot(p, rng):
    n = count(p["seconds"])
    crack = synth.times(synth.highpass(synth.noise(rng, n), p["crackcut"]),
                        synth.decay(n, p["crackdecay"], 0.0004))
    body = synth.times(band_noise(rng, n, "low", p["body"]), synth.decay(n, p["bodydecay"], 0.001))
    thump = synth.times(synth.sines(synth.phases(synth.glide(n, p["thump"], p["thump"] * 0.45, 0.3), n)),
                        synth.decay(n, p["bodydecay"] * 1.5, 0.002))
    tail = synth.times(band_noise(rng, n, "low", synth.glide(n, 3000, 400, 0.5)),
                       synth.decay(n, p["tail"], 0.008))
    out = [p["crack"] * c + p["bodygain"] * b + p["thumpgain"] * t + p["tailgain"] * r
           for c, b, t, r in zip(crack, body, thump, tail)]
    out = synth.soft_clip(synth.normalise(out, 1.0), p["drive"])
    if p["echo"] > 0:
        echo = synth.biquad(out[:n - at(p["echo"])], "low", 1500, 0.7)
        synth.add_into(out, echo, at(p["echo"]), 0.3)
    if p["mech"] > 0:
        synth.add_into(out, metal_clack(rng, 2400, 0.012, weight=0.4), at(p["mechat"]), p["mech"])
    return out


@kind("blast", {
    "seconds": Number(2.0, 0.2, 6.0),
    "rumble": Number(2500, 200, 8000),     # low-pass at the start, Hz...
    "floor": Number(150, 40, 2000),        # ...falling to this
    "decay": Number(0.45, 0.05, 3.0),
    "thump": Number(55, 20, 200),
    "crack": Number(0.6, 0.0, 2.0),
    "debris": Number(0.3, 0.0, 1.0),       # falling bits after the bang
}, "an explosion: crack, rumble falling in pitch, thump, debris")
def blast(p, rng):
    n = count(p["seconds"])
    core = synth.times(synth.biquad(synth.noise(rng, n), "low",
                                    synth.glide(n, p["rumble"], p["floor"], 0.35), 0.8),
                       synth.decay(n, p["decay"], 0.004))
    boom = synth.times(synth.sines(synth.phases(synth.glide(n, p["thump"], p["thump"] * 0.5, 0.5), n)),
                       synth.decay(n, p["decay"] * 0.6, 0.004))
    crack = synth.times(synth.highpass(synth.noise(rng, n), 1500), synth.decay(n, 0.02, 0.0005))
    out = [2.5 * c + 0.6 * b + p["crack"] * k for c, b, k in zip(core, boom, crack)]
    out = synth.soft_clip(synth.normalise(out, 1.0), 3.0)
    if p["debris"] > 0:
        t = 0.15
        while t < p["seconds"] * 0.7:
            bit = metal_clack(rng, 900 + 2500 * rng.random(), 0.006, weight=0.3, brightness=0.7)
            synth.add_into(out, bit, at(t), p["debris"] * 0.3 * (1.0 - t / p["seconds"]))
            t += 0.03 + 0.2 * rng.random() * (t + 0.2)
    return out


@kind("ricochet", {
    "seconds": Number(0.5, 0.1, 2.0),
    "from": Number(3200, 300, 9000),
    "to": Number(1000, 100, 9000),
}, "a bullet glancing off: a crack, then a falling whine")
def ricochet(p, rng):
    n = count(p["seconds"])
    hit = synth.times(synth.highpass(synth.noise(rng, n), 1800), synth.decay(n, 0.006, 0.0003))
    wobble = synth.smooth_noise(rng, n, 25)
    track = [f * (1 + 0.015 * w) for f, w in zip(synth.glide(n, p["from"], p["to"], 0.6), wobble)]
    tone = synth.sines(synth.phases(track, n), ((1, 1.0), (2.02, 0.15)))
    hiss = synth.biquad(synth.noise(rng, n), "band", track, 10.0, block=16)
    env = synth.times(synth.decay(n, p["seconds"] * 0.35, 0.012), synth.bell(n, 0.02))
    return [1.2 * h + e * (0.45 * t + 1.2 * s) for h, t, s, e in zip(hit, tone, hiss, env)]


# --- the body ---------------------------------------------------------------

@kind("step", {
    "seconds": Number(0.14, 0.04, 0.5),
    "low": Number(380, 80, 2000),         # low-pass of the heel's thud, Hz
    "heel": Number(0.03, 0.0, 0.2),       # heel to toe, s
    "grit": Number(0.15, 0.0, 1.0),       # the sole's scuff
    "thump": Number(90, 30, 300),
}, "a footstep: heel and toe thuds with a little scuff")
def step(p, rng):
    n = count(p["seconds"])
    out = thud(rng, n, p["low"], p["thump"], 0.018)
    toe = thud(rng, n, p["low"] * 1.3, p["thump"] * 1.2, 0.014)
    synth.add_into(out, toe, at(p["heel"]), 0.55)
    scuff = synth.times(synth.highpass(synth.noise(rng, n), 2500), synth.decay(n, 0.012, 0.002))
    synth.add_into(out, scuff, at(p["heel"] * 0.5), p["grit"])
    return out


@kind("impact", {
    "seconds": Number(0.3, 0.04, 3.0),
    "cut": Number(600, 80, 6000),          # low-pass of the blow's noise, Hz
    "thump": Number(110, 30, 500),
    "decay": Number(0.04, 0.003, 0.5),
    "slap": Number(0.0, 0.0, 2.0),         # skin on skin, broadband
    "wet": Number(0.0, 0.0, 2.0),          # a squelch
    "crunch": Number(0.0, 0.0, 2.0),       # bone crackle
    "ring": Number(0, 0, 8000),            # metal ringing, Hz (0: none)
    "bounces": Number(0, 0, 8),            # smaller knocks that follow
    "spread": Number(0.12, 0.01, 1.0),     # their spacing, s
}, "a blow, a fall or a body hit: thud, slap, squelch, crackle, bounces")
def impact(p, rng):
    n = count(p["seconds"])
    out = thud(rng, n, p["cut"], p["thump"], p["decay"])
    if p["slap"] > 0:
        slap = synth.times(synth.highpass(synth.noise(rng, n), 900), synth.decay(n, 0.006, 0.0003))
        synth.add_into(out, slap, 0, 1.5 * p["slap"])
    if p["wet"] > 0:
        synth.add_into(out, squelch(rng, n, p["decay"] * 2.5), at(0.004), 2.0 * p["wet"])
    if p["crunch"] > 0:
        t = 0.0
        while t < 0.07:
            crack = synth.times(synth.highpass(synth.noise(rng, count(0.01)), 1500),
                                synth.decay(count(0.01), 0.0012, 0.0002))
            synth.add_into(out, crack, at(t), p["crunch"] * (0.5 + rng.random()))
            t += 0.004 + 0.012 * rng.random()
    if p["ring"] > 0:
        synth.add_into(out, metal_clack(rng, p["ring"], 0.05), 0, 0.6)
    t = 0.0
    for k in range(int(p["bounces"])):
        t += p["spread"] * (0.6 + 0.8 * rng.random()) * (0.8 ** k)
        knock = thud(rng, n - at(t), p["cut"] * 1.2, p["thump"] * 1.3, p["decay"] * 0.7)
        synth.add_into(out, knock, at(t), 0.55 * (0.65 ** k))
    return out


@kind("liquid", {
    "seconds": Number(0.6, 0.05, 4.0),
    "bubbles": Number(10, 0, 80),
    "low": Number(250, 60, 4000),          # bubble pitches, Hz
    "high": Number(900, 60, 6000),
    "splash": Number(0.5, 0.0, 2.0),
    "trickle": Number(0.3, 0.0, 2.0),
}, "blood and gore: a splash, a trickle and bubbles")
def liquid(p, rng):
    n = count(p["seconds"])
    out = [0.0] * n
    if p["splash"] > 0:
        splash = [a + b for a, b in zip(squelch(rng, n, 0.05), thud(rng, n, 500, 90, 0.02))]
        synth.add_into(out, splash, 0, p["splash"])
    if p["trickle"] > 0:
        bed = synth.times(synth.biquad(synth.noise(rng, n), "band", 700, 1.2),
                          synth.bell(n, 0.2), synth.smooth_noise(rng, n, 12))
        synth.add_into(out, bed, 0, p["trickle"])
    for _ in range(int(p["bubbles"])):
        start = rng.random() ** 1.5 * p["seconds"] * 0.85
        f0 = p["low"] + (p["high"] - p["low"]) * rng.random()
        m = count(0.012 + 0.03 * rng.random())
        bubble = synth.times(synth.sines(synth.phases(synth.glide(m, f0, f0 * 2.2, 1.5), m)),
                             synth.decay(m, 0.3 * m / RATE, 0.001))
        synth.add_into(out, bubble, at(start), 0.35 + 0.4 * rng.random())
    return out


@kind("blade", {
    "seconds": Number(0.35, 0.05, 2.0),
    "swish": Number(0.16, 0.02, 1.0),      # the blade through the air, s
    "from": Number(600, 100, 8000),
    "to": Number(2400, 100, 8000),
    "stab": Number(0.8, 0.0, 2.0),         # into flesh at the end of the swish
    "scrape": Number(0.0, 0.0, 2.0),       # steel drawn: a bright ring
}, "a knife: a swish, a stab into flesh, a steel scrape")
def blade(p, rng):
    n = count(p["seconds"])
    m = min(n, count(p["swish"]))
    swish = synth.times(synth.biquad(synth.noise(rng, m), "band",
                                     synth.glide(m, p["from"], p["to"], 0.8), 2.5, block=16),
                        synth.bell(m, 0.65))
    out = [0.0] * n
    synth.add_into(out, swish, 0, 1.4)
    hit = at(p["swish"] * 0.85)
    if p["stab"] > 0 and hit < n:
        stab = [a + 0.8 * b for a, b in zip(thud(rng, n - hit, 500, 120, 0.03),
                                            squelch(rng, n - hit, 0.07))]
        synth.add_into(out, stab, hit, p["stab"])
    if p["scrape"] > 0:
        shing = synth.times(synth.biquad(synth.noise(rng, n), "band", synth.glide(n, 3000, 5200), 6.0),
                            synth.bell(n, 0.3))
        synth.add_into(out, shing, 0, p["scrape"])
        synth.add_into(out, metal_clack(rng, 3100, 0.08), 0, 0.3 * p["scrape"])
    return out


# --- voices --------------------------------------------------------------

# Formants of a man's vowels: (F1..F4 Hz). Bandwidths and levels are shared.
VOWELS = {
    "a": (730, 1090, 2440, 3400),
    "e": (530, 1840, 2480, 3500),
    "i": (270, 2290, 3010, 3600),
    "o": (570, 840, 2410, 3400),
    "u": (300, 870, 2240, 3300),
}
# Wide bands: a shouted voice, not a sung one, and no single harmonic rules.
FORMANT_WIDTHS = (180, 200, 260, 320)
FORMANT_GAINS = (1.0, 0.7, 0.45, 0.3)


@kind("cry", {
    "seconds": Number(0.5, 0.08, 4.0),
    "f0": Number(150, 40, 900),            # the voice's pitch at the start, Hz
    "to": Number(120, 40, 900),            # ...and at the end
    "bend": Number(0.15, 0.0, 1.0),        # the jump up just after the start
    "vowel": Choice("a", tuple(VOWELS)),
    "vowel2": Choice("", ("",) + tuple(VOWELS)),   # glides to it (default: same)
    "rough": Number(0.2, 0.0, 1.0),        # jitter, shimmer, growl
    "breath": Number(0.15, 0.0, 1.0),      # aspiration noise
    "attack": Number(0.03, 0.002, 0.5),
    "fade": Number(0.4, 0.05, 1.0),        # share of the length fading out
    "tremble": Number(0.0, 0.0, 1.0),      # vibrato depth
    "hit": Number(0.0, 0.0, 2.0),          # a blow landing as the cry starts
}, "a voiced cry through vowel formants: pain, death, a grunt, a growl")
def cry(p, rng):
    n = count(p["seconds"])
    peak = max(1, round(0.15 * n))
    contour = synth.glide(peak, p["f0"], p["f0"] * (1 + p["bend"]), 0.5) + \
        synth.glide(n - peak, p["f0"] * (1 + p["bend"]), p["to"], 0.8)
    jitter = synth.smooth_noise(rng, n, 30)
    vibrato = synth.sines(synth.phases(5.5, n))
    freq = [f * (1 + 0.04 * p["rough"] * j + 0.03 * p["tremble"] * v)
            for f, j, v in zip(contour, jitter, vibrato)]
    phase = synth.phases(freq, n)
    voiced = synth.pulse_train(phase)
    if p["rough"] > 0:
        # Period doubling: the rasp of a strained or growling voice.
        half = synth.pulse_train([x * 0.5 for x in phase])
        voiced = [v + 0.35 * p["rough"] * h for v, h in zip(voiced, half)]
        shimmer = synth.smooth_noise(rng, n, 45)
        voiced = [v * (1 + 0.3 * p["rough"] * s) for v, s in zip(voiced, shimmer)]
    level = math.sqrt(sum(v * v for v in voiced) / n) or 1.0
    air = synth.highpass(synth.noise(rng, n), 400)
    excitation = [v / level + 1.5 * p["breath"] * a for v, a in zip(voiced, air)]

    second = p["vowel2"] or p["vowel"]
    bank = []
    for k in range(4):
        track = synth.glide(n, VOWELS[p["vowel"]][k], VOWELS[second][k], 1.0)
        bank.append((track, FORMANT_WIDTHS[k], FORMANT_GAINS[k]))
    out = synth.resonators(excitation, bank)
    # The chest: some of the voice's own low fundamental, past the mouth.
    chest = synth.lowpass(synth.lowpass(voiced, 2 * p["f0"]), 2 * p["f0"])
    loudest_chest = max(abs(v) for v in chest) or 1.0
    loudest_out = max(abs(v) for v in out) or 1.0
    out = [o / loudest_out + 0.35 * c / loudest_chest for o, c in zip(out, chest)]

    attack = min(n // 2, count(p["attack"]))
    fade = min(n - attack, max(1, round(p["fade"] * n)))
    for i in range(n):
        if i < attack:
            out[i] *= i / attack
        elif i >= n - fade:
            out[i] *= math.cos(0.5 * math.pi * (i - (n - fade)) / fade) ** 1.5
    if p["hit"] > 0:
        blow = thud(rng, n, 500, 100, 0.03)
        out = synth.normalise(out, 1.0)
        synth.add_into(out, blow, 0, 0.5 * p["hit"])
    return out


# --- machines ----------------------------------------------------------------

@kind("mech", {
    "seconds": Number(0.3, 0.02, 4.0),
    "hits": Pairs((), ":"),                 # time:gain of each clack (required)
    "ring": Number(2600, 200, 9000),       # the metal's pitch, Hz
    "ringdecay": Number(0.015, 0.001, 0.5),
    "weight": Number(0.3, 0.0, 2.0),       # a heavy part's knock in each clack
    "slides": Pairs((), "-"),              # from-to, s, of metal sliding on metal
    "slide": Number(0.3, 0.0, 2.0),
}, "a mechanism: clacks of metal and sliding parts (reloads, clicks, locks)")
def mech(p, rng):
    if not p["hits"]:
        raise ParamError("mech needs hits=<time:gain>,...")
    n = count(p["seconds"])
    out = [0.0] * n
    for start, end in p["slides"]:
        a, b = at(min(start, end)), at(max(start, end))
        m = max(1, min(n, b) - a)
        if a >= n:
            continue
        rub = synth.times(synth.biquad(synth.noise(rng, m), "band",
                                       synth.glide(m, 2500, 3800), 1.5, block=16),
                          synth.bell(m, 0.5))
        synth.add_into(out, rub, a, p["slide"])
    for time, gain in p["hits"]:
        ring = p["ring"] * (0.92 + 0.16 * rng.random())
        synth.add_into(out, metal_clack(rng, ring, p["ringdecay"], p["weight"]), at(time), gain)
    return out


@kind("slide", {
    "seconds": Number(0.7, 0.1, 6.0),
    "motor": Number(140, 0, 2000),         # the drive's whir, Hz (0: none)
    "sweep": Number(1.3, 0.2, 5.0),        # its pitch at the end, times motor
    "rumble": Number(0.8, 0.0, 2.0),       # the panel running on its rails
    "hiss": Number(0.4, 0.0, 2.0),         # a pneumatic release at the start
    "start": Number(0.5, 0.0, 2.0),        # a clunk as it starts moving
    "end": Number(0.8, 0.0, 2.0),          # the thud as it stops
    "travel": Number(0.8, 0.05, 1.0),      # share of the length it moves
}, "a sliding door or panel: clunk, hiss, motor and rails, end thud")
def slide(p, rng):
    n = count(p["seconds"])
    m = max(1, round(p["travel"] * n))
    out = [0.0] * n
    rails = synth.times(band_noise(rng, m, "low", 700), synth.bell(m, 0.35))
    synth.add_into(out, rails, 0, 0.6 * p["rumble"])
    if p["motor"] > 0:
        track = synth.glide(m, p["motor"], p["motor"] * p["sweep"], 0.7)
        whir = synth.lowpass(synth.saw(synth.phases(track, m), track), 900)
        synth.add_into(out, synth.times(whir, synth.bell(m, 0.4)), 0, 0.35)
    if p["hiss"] > 0:
        air = synth.times(synth.highpass(synth.noise(rng, n), 2500), synth.decay(n, 0.08, 0.004))
        synth.add_into(out, air, 0, 0.7 * p["hiss"])
    if p["start"] > 0:
        synth.add_into(out, metal_clack(rng, 900, 0.02, 1.0), 0, p["start"])
    if p["end"] > 0:
        stop = m - count(0.01)
        knock = [a + 0.5 * b for a, b in zip(thud(rng, n - stop, 300, 70, 0.05),
                                            metal_clack(rng, 700, 0.03, 1.2) + [0.0] * n)]
        synth.add_into(out, knock, stop, p["end"])
    return out


BELL_RATIOS = (1.0, 2.76, 5.40, 8.93)
HARMONIC_RATIOS = (1.0, 2.0, 3.0, 4.0)


@kind("chime", {
    "notes": Notes(()),                     # required
    "step": Number(0.08, 0.0, 2.0),         # from one note to the next, s
    "decay": Number(0.25, 0.01, 4.0),
    "bell": Number(0.3, 0.0, 1.0),          # 0 harmonic, 1 bell-like partials
    "clack": Number(0.0, 0.0, 2.0),         # a mechanical clack first
    "seconds": Number(0.6, 0.05, 8.0),
}, "struck notes with decaying partials: interface bips, a till's ring")
def chime(p, rng):
    if not p["notes"]:
        raise ParamError("chime needs notes=<note>,...")
    n = count(p["seconds"])
    out = [0.0] * n
    start = at(0.03) if p["clack"] > 0 else 0
    if p["clack"] > 0:
        synth.add_into(out, metal_clack(rng, 1500, 0.02, 0.8), 0, p["clack"])
    for index, freq in enumerate(p["notes"]):
        first = start + at(index * p["step"])
        m = n - first
        if m <= 0:
            break
        note = [0.0] * m
        for k, gain in enumerate((1.0, 0.5, 0.28, 0.15)):
            ratio = HARMONIC_RATIOS[k] * (1 - p["bell"]) + BELL_RATIOS[k] * p["bell"]
            if freq * ratio >= RATE * 0.45:
                continue
            partial = synth.sines(synth.phases(freq * ratio, m, rng.random()))
            synth.add_into(note, synth.times(partial, synth.decay(m, p["decay"] / ratio ** 0.6, 0.002)),
                           gain=gain)
        synth.add_into(out, note, first)
    return out


@kind("hum", {
    "seconds": Number(2.0, 0.1, 20.0),
    "base": Number(80, 20, 2000),          # Hz at the start...
    "sweep": Number(1.0, 0.1, 10.0),       # ...times this at the end
    "voices": Number(3, 1, 8),             # detuned layers
    "detune": Number(0.006, 0.0, 0.1),
    "warble": Number(6.0, 0.0, 40.0),      # throb, Hz
    "shimmer": Number(0.3, 0.0, 2.0),      # high sparkle
    "rise": Number(0.3, 0.0, 20.0),        # s to full level
    "release": Number(0.5, 0.0, 20.0),     # s of fading at the end
}, "an energy hum: detuned layers rising in pitch, throb and sparkle (transporters)")
def hum(p, rng):
    n = count(p["seconds"])
    track = synth.glide(n, p["base"], p["base"] * p["sweep"], 1.5)
    out = [0.0] * n
    voices = int(p["voices"])
    for k in range(voices):
        spread = (k - (voices - 1) / 2) * p["detune"]
        f = [v * (1 + spread) for v in track]
        layer = synth.saw(synth.phases(f, n, rng.random()), f)
        synth.add_into(out, layer, 0, 1.0 / voices)
    out = synth.biquad(out, "low", [v * 6 for v in track], 0.9)
    sub = synth.sines(synth.phases([v * 0.5 for v in track], n))
    throb = synth.sines(synth.phases(p["warble"], n)) if p["warble"] > 0 else [0.0] * n
    sparkle = synth.times(synth.biquad(synth.noise(rng, n), "band", [min(7000, 40 * v) for v in track], 4.0),
                          synth.smooth_noise(rng, n, 20))
    rise, release = count(p["rise"]), count(p["release"])
    mix = []
    for i in range(n):
        env = min(1.0, (i + 1) / rise if rise else 1.0, (n - i) / release if release else 1.0)
        mix.append(env * ((out[i] + 0.2 * sub[i]) * (1 - 0.3 * (0.5 + 0.5 * throb[i]))
                          + p["shimmer"] * sparkle[i] * (i / n)))
    return mix


SIREN_PARTIALS = ((1, 1.0), (2, 0.5), (3, 0.45), (4, 0.25), (5, 0.25), (6, 0.12), (7, 0.12), (8, 0.06))


@kind("siren", {
    "seconds": Number(2.0, 0.3, 10.0),     # one rise and fall
    "low": Number(500, 80, 4000),
    "high": Number(1100, 80, 1300),        # its eighth partial stays in the band
}, "a wailing alarm siren, one rise and fall per loop", loop=True)
def siren(p, rng):
    def make(total):
        wail = [p["low"] + (p["high"] - p["low"]) * math.sin(math.pi * (i / RATE) / p["seconds"]) ** 2
                for i in range(total)]
        # Whole cycles per period, so the next period starts in phase.
        cycles = sum(wail[:count(p["seconds"])]) / RATE
        scale = max(1, round(cycles)) / cycles
        wail = [f * scale for f in wail]
        # Partials written out rather than a sawtooth: at these pitches a
        # sawtooth's upper harmonics would fold back below the top of the band.
        raw = synth.sines(synth.phases(wail, total), SIREN_PARTIALS)
        horn = synth.biquad(raw, "band", 1400, 0.8)
        return [0.6 * r + h for r, h in zip(raw, horn)]
    return render_loop(p["seconds"], make)


@kind("engine", {
    "seconds": Number(3.0, 0.5, 10.0),
    "base": Number(55, 20, 400),           # the drone, Hz
    "chop": Number(9, 0, 40),              # rotor blades passing, Hz (0: none)
    "depth": Number(0.7, 0.0, 1.0),        # how deep the chop cuts
    "whine": Number(1400, 0, 6000),        # turbine, Hz (0: none)
    "roar": Number(0.6, 0.0, 2.0),         # the exhaust's noise
}, "an engine or rotor: drone, blade chop, turbine whine, roar", loop=True)
def engine(p, rng):
    seconds = p["seconds"]

    def make(total):
        base = synth.whole_cycles(p["base"], seconds)
        drone = synth.lowpass(synth.saw(synth.phases(base, total), base), 400)
        sub = synth.sines(synth.phases(base / 2, total))
        chop_rate = synth.whole_cycles(p["chop"], seconds)
        beat = synth.sines(synth.phases(chop_rate, total)) if chop_rate else [1.0] * total
        chop = [(1 - p["depth"]) + p["depth"] * ((0.5 + 0.5 * b) ** 3) for b in beat]
        rotor = synth.times(synth.biquad(synth.noise(rng, total), "low", 700, 0.8), chop)
        roar = synth.biquad(synth.noise(rng, total), "band", 1200, 0.7)
        out = [0.7 * d + 0.2 * s + 2.5 * r + p["roar"] * o for d, s, r, o in zip(drone, sub, rotor, roar)]
        if p["whine"] > 0:
            whine = synth.whole_cycles(p["whine"], seconds)
            wail = synth.sines(synth.phases(whine, total), ((1, 0.12), (2.0, 0.04)))
            out = [o + w * (0.8 + 0.2 * b) for o, w, b in zip(out, wail, beat)]
        return out
    return render_loop(seconds, make)


@kind("buzz", {
    "seconds": Number(1.0, 0.05, 10.0),
    "base": Number(200, 30, 2000),         # Hz
    "voices": Number(1, 1, 8),             # buzzing things at once
    "wobble": Number(0.0, 0.0, 0.3),       # pitch wander, a share of base
    "rasp": Number(0.1, 0.0, 1.0),         # noise in the buzz
    "drive": Number(1.0, 0.0, 6.0),        # harshness
    "loop": Number(0, 0, 1),               # 1: one seamless period
}, "a buzz: insects (wobbling, looped) or an electric buzzer (steady, harsh)")
def buzz(p, rng):
    seconds = p["seconds"]
    loop = p["loop"] >= 0.5
    voices = int(p["voices"])
    # Each voice's pitch, drift and swell; whole cycles when it loops.
    specs = []
    for _ in range(voices):
        f = p["base"] * (1 + (0.16 * rng.random() - 0.08 if voices > 1 else 0))
        drift = 2.5 + 5 * rng.random()
        swell = 0.3 + 0.9 * rng.random()
        if loop:
            f, drift, swell = (synth.whole_cycles(v, seconds) for v in (f, drift, swell))
        specs.append((f, drift, swell, rng.random(), rng.random()))

    def make(total):
        out = [0.0] * total
        for f, drift, swell, phase_a, phase_b in specs:
            wander = synth.sines(synth.phases(drift, total, phase_a))
            freq = [f * (1 + p["wobble"] * w) for w in wander]
            tone = synth.saw(synth.phases(freq, total, phase_b), freq)
            level = synth.sines(synth.phases(swell, total, phase_b)) if voices > 1 else [1.0] * total
            for i in range(total):
                out[i] += tone[i] * (0.65 + 0.35 * level[i]) / voices
        out = synth.soft_clip(out, p["drive"])
        # A resonance well above the pitch: the nasal edge of wings or a
        # buzzer's membrane.
        edge = synth.biquad(out, "band", min(4000, 8 * p["base"]), 1.5)
        out = [o + 1.5 * e for o, e in zip(out, edge)]
        rasp = synth.highpass(synth.noise(rng, total), 1500)
        out = [o * (1 + p["rasp"] * r) for o, r in zip(out, rasp)]
        return synth.lowpass(out, 4000)
    if loop:
        return render_loop(seconds, make)
    return make(count(seconds))
