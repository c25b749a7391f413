"""The GLSL programs, copied from data/shaders/ into the archive as
shaders/<name>, where the game asks for them by that path."""

import os

from buildlib import BuildError, archive_file

SHADERS_DIR = "shaders"
EXTENSIONS = (".vert", ".frag")


def generate(context):
    source = os.path.join(context.data_dir, SHADERS_DIR)
    if not os.path.isdir(source):
        raise BuildError(f"{source} is missing")
    assets = []
    for name in sorted(os.listdir(source)):
        if not name.endswith(EXTENSIONS):
            continue
        with open(os.path.join(source, name), "rb") as handle:
            assets.append(archive_file(f"{SHADERS_DIR}/{name}", handle.read()))
    return assets
