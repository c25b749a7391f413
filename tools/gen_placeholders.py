"""Stand-ins: the only catalogued files the build may make from their path
alone. Everything else a player sees or hears has a generator of its own,
and build_data.py refuses a catalogued asset that none made, naming its
catalogue line.

One exception, listed here: NEVER_SHOWN, files the game loads but never
shows or plays. They only have to exist (a missing sound ends a run), so an
empty file of their format stands in; each entry says why it is never seen
or heard."""

import io
import posixpath

from PIL import Image

from buildlib import Asset, BuildError, check_relative_path
import gen_sounds
import gen_weapons

# Files loaded but never shown or played: path -> why. None today: every
# catalogued file is seen or heard somewhere (the guards' starting weapon
# model, replaced at once by their own weapon's, is a real pistol anyway,
# and the empty weapon's model is made to show nothing).
NEVER_SHOWN = {}

IMAGE_FORMATS = {".png": "PNG", ".jpg": "JPEG", ".jpeg": "JPEG", ".bmp": "BMP", ".tga": "TGA"}


def _empty_image(path):
    buffer = io.BytesIO()
    Image.new("RGB", (4, 4), (128, 128, 128)).save(
        buffer, IMAGE_FORMATS[posixpath.splitext(path)[1].lower()])
    return buffer.getvalue()


def _empty_model(path):
    return gen_weapons.empty_model()


def _silence(path):
    return gen_sounds.wav_bytes([[0] * 441])


EMPTY_FILES = dict({ext: _empty_image for ext in IMAGE_FORMATS}, **{".b3d": _empty_model,
                                                                     ".wav": _silence})


def placeholder(place, path):
    """The stand-in Asset for one catalogue entry, or None when the entry
    must have a generator of its own."""
    check_relative_path(path)
    extension = posixpath.splitext(path)[1].lower()
    if path in NEVER_SHOWN:
        if extension not in EMPTY_FILES:
            raise BuildError(f"{place} {path} is listed as never shown, but a "
                             f"'{extension}' file cannot be a stand-in")
        return Asset(place, path, EMPTY_FILES[extension](path))
    return None


def fill(catalogue, assets):
    """Stand-ins for the catalogued paths the generators did not produce
    and that may have one; the others are left for the build to refuse."""
    produced = {(a.place, a.path) for a in assets if not a.is_dir}
    made = (placeholder(e.place, e.path) for e in catalogue
            if (e.place, e.path) not in produced)
    return [asset for asset in made if asset is not None]


__all__ = ["NEVER_SHOWN", "fill", "placeholder"]
