"""The entity and dialog files, copied from data/scripts/ to scripts/ on
disk, where the game reads them. Placeholder '.keep' files only hold empty
folders in the source tree: the folders are made, the files are not copied.
A dialog file whose answers would show without their question stops the
build (see dialogcheck.py)."""

import os

import dialogcheck
from buildlib import BuildError, disk_dir, disk_file

PLACEHOLDER = ".keep"


def generate(context):
    source = os.path.join(context.data_dir, "scripts")
    if not os.path.isdir(source):
        raise BuildError(f"{source} is missing")
    assets = []
    errors = []
    for root, dirs, files in os.walk(source):
        dirs.sort()
        relative = os.path.relpath(root, context.data_dir).replace(os.sep, "/")
        assets.append(disk_dir(relative))
        for name in sorted(files):
            if name == PLACEHOLDER:
                continue
            with open(os.path.join(root, name), "rb") as handle:
                data = handle.read()
            if name.endswith(".dlg"):
                errors += dialogcheck.check_text(data.decode(dialogcheck.ENCODING),
                                                 f"{relative}/{name}")
            assets.append(disk_file(f"{relative}/{name}", data))
    if errors:
        raise BuildError("answers shown without their question:\n" + "\n".join(errors))
    return assets
