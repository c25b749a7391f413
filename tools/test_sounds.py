"""Checks that every generated sound is what it says it is, by its length
and its spectrum, one class of sound at a time; and that the table of
sounds is read strictly.

    /usr/bin/python3 -m unittest discover -s tools -p 'test_sounds.py'
"""

import os
import sys
import unittest

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS_DIR)

import build_data        # noqa: E402
import buildlib          # noqa: E402
import gen_placeholders  # noqa: E402
import gen_sounds        # noqa: E402
import sound_kinds       # noqa: E402
import soundcheck as sc  # noqa: E402
from buildlib import BuildError  # noqa: E402

DATA_DIR = os.path.join(os.path.dirname(TOOLS_DIR), "data")
SOUNDS_DIR = os.path.join(DATA_DIR, "sounds")
TABLE = os.path.join(SOUNDS_DIR, "sounds.txt")
RATE = gen_sounds.RATE

# Plain tones on purpose: the fixtures of the sound tests, never played.
FIXTURES = {"test_tone.wav", "test_stereo.wav"}

# Sounds the game plays in a loop (play(true, CSOUND_LOOP) or a repeating
# sound emitter): the music, the camp's siren and ship, the flies.
LOOPED = {"main_theme.wav", "sgb.wav", "intro_n_building.wav", "siren.wav",
          "escape.wav", "vengeance.wav", "legion_theme.wav",
          "oc1_engine.wav", "fly.wav", "mistery.wav",
          "machine_hum.wav", "maze_drone.wav", "gate_grind.wav", "legionintro.wav", "soul_eyeattack.wav",
          "legionfight.wav", "les_surface.wav", "les_underground.wav", "lyria01intro.wav",
          "lyria01fight.wav", "les_mistery.wav", "les_machine.wav", "tra_zap.wav",
          "xe89.wav"}

# Replayed every 250 ms while the hero runs (player_states.cpp).
STEP_REPLAY = 0.25


def table():
    with open(TABLE, encoding="utf-8") as handle:
        return gen_sounds.parse_table(handle.read(), TABLE)


def loudest_window(samples, seconds):
    """The `seconds` long stretch with the most energy."""
    n = round(seconds * RATE)
    if len(samples) <= n:
        return samples
    hop = n // 4
    best = max(range(0, len(samples) - n, hop),
               key=lambda i: sum(v * v for v in samples[i:i + n:4]))
    return samples[best:best + n]


def rms(samples):
    return (sum(v * v for v in samples) / len(samples)) ** 0.5


class Sound:
    """One built sound with the figures the checks use, measured once."""

    def __init__(self, line, data):
        self.line = line
        self.samples, self.rate = sc.read_wav(data)
        self.seconds = len(self.samples) / self.rate
        self.audible = sc.audible_seconds(self.samples, self.rate)
        self.peak_at = sc.peak_time(self.samples, self.rate)
        self.power = sc.power_spectrum(self.samples)
        self.line_share = sc.line_share(self.power)

    def head(self, seconds):
        return self.samples[:round(seconds * self.rate)]


class GeneratedSounds(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.sounds = {}
        for line in table():
            data = gen_sounds.make_sound(line, SOUNDS_DIR, f"{TABLE}:{line.line}")
            cls.sounds[line.name] = Sound(line, data)

    def of_kind(self, *kinds, preset=None):
        found = [s for s in self.sounds.values() if s.line.kind in kinds
                 and (preset is None or s.line.params.get("calibre") == preset)]
        self.assertTrue(found, f"no sound of kind {kinds}")
        return found

    # --- each class by its length and spectrum ------------------------------

    def test_each_class_of_sound_by_length_and_spectrum(self):
        def shot(s):
            burst = sc.power_spectrum(s.head(0.1))
            return (sc.band_share(burst, RATE, 0, 1000) >= 0.2
                    and sc.band_share(burst, RATE, 3000, RATE) >= 0.05
                    and sc.flatness(burst, RATE) >= 0.15, "not a broadband burst")

        def low(limit, share):
            return lambda s: (sc.centroid(s.power, RATE) < limit
                              and sc.band_share(s.power, RATE, 0, 1000) >= share,
                              f"not low (centroid under {limit} Hz, {share:.0%} under 1 kHz)")

        def noisy(s):
            return sc.flatness(s.power, RATE) >= 0.05, "no noise in it"

        def bright(s):
            return sc.centroid(s.power, RATE) >= 1000, "no metal in it"

        def clacks(s):
            # Sharp separate knocks: the peak stands far above the level.
            sound = s.samples[:round(s.audible * RATE)]
            return max(abs(v) for v in sound) >= 4 * rms(sound), "no sharp clack in it"

        loud_shots = [s for s in self.of_kind("shot") if s.line.params["calibre"] != "silenced"]
        # class: (sounds, audible from..to s, loudest by s, check of the spectrum)
        cases = {
            "shot": (loud_shots, (0.15, 1.6), 0.015, shot),
            "silenced shot": (self.of_kind("shot", preset="silenced"), (0.05, 0.3), 0.015, shot),
            "footstep": (self.of_kind("step"), (0.03, STEP_REPLAY), 0.05, low(800, 0.85)),
            "blow, fall or hit": (self.of_kind("impact"), (0.05, 1.0), 0.03, low(2000, 0.5)),
            "explosion": (self.of_kind("blast"), (1.0, 3.0), 0.05, low(1500, 0.6)),
            "knife": (self.of_kind("blade"), (0.1, 0.6), 0.3, noisy),
            "gore": (self.of_kind("liquid"), (0.1, 1.5), 0.5, low(1500, 0.7)),
            "mechanism": (self.of_kind("mech"), (0.01, 1.2), 1.2, clacks),
            "ricochet": (self.of_kind("ricochet"), (0.2, 0.6), 0.03, bright),
            "door": (self.of_kind("slide"), (0.4, 1.0), 1.0, low(1500, 0.6)),
        }
        for name, (sounds, (shortest, longest), peak_by, check) in cases.items():
            for s in sounds:
                with self.subTest(sound_class=name, sound=s.line.name):
                    self.assertGreaterEqual(s.audible, shortest)
                    self.assertLessEqual(s.audible, longest)
                    self.assertLessEqual(s.peak_at, peak_by)
                    ok, why = check(s)
                    self.assertTrue(ok, why)

    def test_a_footstep_is_over_before_the_next_one(self):
        for s in self.of_kind("step"):
            with self.subTest(sound=s.line.name):
                self.assertLessEqual(s.seconds, STEP_REPLAY)

    def test_a_cry_is_voiced_with_harmonics(self):
        for s in self.of_kind("cry"):
            with self.subTest(sound=s.line.name):
                voiced = loudest_window(s.samples, 0.06)
                f0, clarity = sc.fundamental(voiced, RATE, 60, 500)
                self.assertTrue(80 <= f0 <= 400, f"fundamental {f0:.0f} Hz")
                self.assertGreaterEqual(clarity, 0.5)
                power = sc.power_spectrum(voiced, frame=2048)
                self.assertGreaterEqual(sc.harmonics(power, RATE, f0), 5)
                self.assertLess(sc.line_share(power), 0.6)

    def test_shots_by_calibre(self):
        def level(name):
            return rms(self.sounds[name].head(0.05))

        def audible(name):
            return self.sounds[name].audible
        # A suppressed shot is softer than the open one of the same gun.
        self.assertLess(level("silenced_gun.wav"), 0.5 * level("lock91_shot.wav"))
        self.assertLess(level("nebula_silenced.wav"), 0.5 * level("nebula_shot.wav"))
        # Heavier rounds ring out longer.
        self.assertLess(audible("aze10_shot.wav"), audible("lock91_shot.wav"))
        self.assertLess(audible("lock91_shot.wav"), audible("shot21_shot.wav"))
        self.assertLess(audible("csg16_shot.wav"), audible("sniper_shot.wav"))

    def test_a_loop_ends_where_it_starts(self):
        for name in sorted(LOOPED):
            s = self.sounds[name]
            with self.subTest(sound=name):
                kind = sound_kinds.KINDS.get(s.line.kind)
                self.assertTrue(s.line.kind == "melody" or kind.loop
                                or s.line.params.get("loop") == "1", "not made as a loop")
                self.assertLessEqual(sc.seam_jump(s.samples), 1.0)
                head, tail = sc.edge_levels(s.samples, RATE)
                if s.line.kind != "melody":
                    # No swell or dip at the seam either.
                    self.assertLess(max(head, tail) / max(min(head, tail), 1e-6), 2.0)

    def test_the_hums_and_the_siren_move_in_pitch(self):
        # The transporter's hum rises; the siren wails between its two pitches.
        for name in ("transsound.wav", "teleportsound.wav"):
            s = self.sounds[name]
            with self.subTest(sound=name):
                first = sc.centroid(sc.power_spectrum(s.samples[:len(s.samples) // 3]), RATE)
                last = sc.centroid(sc.power_spectrum(s.samples[-len(s.samples) // 3:]), RATE)
                self.assertGreater(last, 1.3 * first)
        siren = self.sounds["siren.wav"].samples
        quarter = len(siren) // 4
        low_f, _ = sc.fundamental(siren[:1024], RATE, 300, 1500)
        high_f, _ = sc.fundamental(siren[2 * quarter - 512:2 * quarter + 512], RATE, 300, 1500)
        self.assertGreater(high_f, 1.6 * low_f)

    def test_only_the_fixtures_are_plain_tones(self):
        for name, s in self.sounds.items():
            with self.subTest(sound=name):
                if name in FIXTURES:
                    self.assertGreater(s.line_share, 0.9)
                else:
                    self.assertLess(s.line_share, 0.75)

    def test_sounds_are_mono_and_short_enough_to_stay_small(self):
        for name, s in self.sounds.items():
            with self.subTest(sound=name):
                if s.line.kind != "melody":
                    self.assertLessEqual(s.seconds, 8.0)
                if name not in FIXTURES:
                    self.assertEqual(s.line.params.get("channels", "1"), "1")

    # --- what the game loads ------------------------------------------------

    def test_every_catalogued_sound_has_a_generator_of_its_own(self):
        assets = []
        for generator in build_data.GENERATORS:
            assets.extend(generator.generate(build_data.Context(DATA_DIR)))
        catalogue = buildlib.read_catalogue(build_data.DEFAULT_CATALOGUE)
        stand_ins = [a.path for a in gen_placeholders.fill(catalogue, assets)
                     if a.path.lower().endswith(".wav")]
        self.assertEqual(stand_ins, [])
        made = {a.path for a in assets if a.path.endswith(".wav")}
        catalogued = {e.path for e in catalogue if e.path.endswith(".wav")}
        self.assertEqual(made - catalogued, set(), "made but never catalogued")


class SoundTable(unittest.TestCase):

    def make(self, text):
        line = gen_sounds.parse_table(text, "table")[0]
        return gen_sounds.make_sound(line, SOUNDS_DIR, "table:1")

    def test_bad_lines_name_the_line_and_the_key(self):
        cases = [
            ("beep.wav tone channels=1 freq=440 seconds=0.2", "only for test fixtures"),
            ("a.wav shot", "needs calibre="),
            ("a.wav shot calibre=cannon", "calibre='cannon'"),
            ("a.wav shot calibre=rifle bore=9", "unknown parameter(s) bore"),
            ("a.wav shot calibre=rifle seconds=9", "seconds=9"),
            ("a.wav step low=loud", "low=loud"),
            ("a.wav cry vowel=y", "vowel=y"),
            ("a.wav mech seconds=0.2", "needs hits="),
            ("a.wav mech hits=0.1:1,x", "hits=0.1:1,x"),
            ("a.wav chime notes=H4", "notes=H4"),
            ("a.wav buzz gain=2", "gain=2"),
        ]
        for text, message in cases:
            with self.subTest(line=text):
                with self.assertRaises(BuildError) as caught:
                    self.make(text)
                self.assertIn("table:1", str(caught.exception))
                self.assertIn(message, str(caught.exception))

    def test_a_line_is_the_same_bytes_every_time_and_seed_gives_another_take(self):
        first = self.make("a.wav impact seconds=0.1")
        self.assertEqual(first, self.make("a.wav impact seconds=0.1"))
        self.assertNotEqual(first, self.make("a.wav impact seconds=0.1 seed=2"))
        self.assertNotEqual(first, self.make("b.wav impact seconds=0.1"))

    def test_a_preset_value_can_be_overridden(self):
        long_tail = sc.read_wav(self.make("a.wav shot calibre=pistol seconds=1.0 tail=0.5"))[0]
        short_tail = sc.read_wav(self.make("a.wav shot calibre=pistol seconds=1.0"))[0]
        self.assertGreater(sc.audible_seconds(long_tail, RATE),
                           sc.audible_seconds(short_tail, RATE) + 0.2)

    def test_every_kind_builds_from_its_defaults(self):
        required = {"mech": "hits=0:1", "chime": "notes=A5", "shot": "calibre=pistol"}
        for name in sound_kinds.KINDS:
            with self.subTest(kind=name):
                samples = sc.read_wav(self.make(f"x.wav {name} {required.get(name, '')}"))[0]
                self.assertGreater(max(abs(v) for v in samples), 0.5)
                self.assertLessEqual(max(abs(v) for v in samples), gen_sounds.PEAK + 1e-4)


    def test_every_kind_and_key_is_documented(self):
        with open(os.path.join(TOOLS_DIR, "README.md"), encoding="utf-8") as handle:
            readme = handle.read()
        rows = {line.split("|")[1].strip().split()[0].strip("`"): line
                for line in readme.splitlines() if line.startswith("| `")}
        for name, kind in sound_kinds.KINDS.items():
            with self.subTest(kind=name):
                self.assertIn(name, rows)
                for key in list(kind.params) + list(kind.presets):
                    self.assertIn(key, rows[name])


class Analysis(unittest.TestCase):
    """The measures themselves, on signals whose answer is known."""

    def test_measures_of_known_signals(self):
        import math
        import random
        tone = [0.5 * math.sin(2 * math.pi * 440 * i / RATE) for i in range(RATE // 4)]
        rng = random.Random(1)
        white = [rng.random() * 2 - 1 for _ in range(RATE // 4)]
        buzz = [((110 * i / RATE) % 1.0) * 2 - 1 for i in range(RATE // 4)]
        tone_power, white_power = sc.power_spectrum(tone), sc.power_spectrum(white)
        self.assertGreater(sc.line_share(tone_power), 0.9)
        self.assertLess(sc.line_share(white_power), 0.05)
        self.assertAlmostEqual(sc.centroid(tone_power, RATE), 440, delta=30)
        self.assertGreater(sc.flatness(white_power, RATE), 0.5)
        self.assertLess(sc.flatness(tone_power, RATE), 0.01)
        f0, clarity = sc.fundamental(buzz[:2048], RATE)
        self.assertAlmostEqual(f0, 110, delta=2)
        self.assertGreater(clarity, 0.9)
        self.assertGreaterEqual(sc.harmonics(sc.power_spectrum(buzz, frame=2048), RATE, 110), 10)
        self.assertEqual(sc.harmonics(sc.power_spectrum(tone, frame=2048), RATE, 440), 1)
        self.assertLess(sc.seam_jump(tone[:round(RATE / 440 * 50)]), 1.0)
        self.assertGreater(sc.seam_jump(tone[:round(RATE / 440 * 50.25)]), 5.0)


if __name__ == "__main__":
    unittest.main()
