"""Shared pieces of the demo-data builder: the asset record, the catalogue,
the archive writer and the checks the engine's file system needs."""

import io
import os
import posixpath
import zipfile
from dataclasses import dataclass
from typing import Optional

# Where an asset ends up in the game folder.
ARCHIVE = "archive"   # inside data.bin
DISK = "disk"         # a plain file beside the program (sounds, entity files)
PLACES = (ARCHIVE, DISK)

ARCHIVE_NAME = "data.bin"

# Fixed stamp for every archive entry so the same inputs give the same bytes.
ZIP_DATE_TIME = (2000, 1, 1, 0, 0, 0)


class BuildError(Exception):
    """A problem with the inputs that must stop the build."""


@dataclass(frozen=True)
class Asset:
    """One produced file, or with data None a directory that must exist."""
    place: str
    path: str
    data: Optional[bytes]

    @property
    def is_dir(self):
        return self.data is None


def archive_file(path, data):
    return Asset(ARCHIVE, check_relative_path(path), bytes(data))


def disk_file(path, data):
    return Asset(DISK, check_relative_path(path), bytes(data))


def disk_dir(path):
    return Asset(DISK, check_relative_path(path), None)


def check_relative_path(path):
    """Asset paths are relative, '/'-separated and never climb out."""
    if not path or path.startswith("/") or "\\" in path:
        raise BuildError(f"bad asset path {path!r}")
    parts = path.split("/")
    if any(part in ("", ".", "..") for part in parts):
        raise BuildError(f"bad asset path {path!r}")
    return path


# --- catalogue -------------------------------------------------------------

@dataclass(frozen=True)
class CatalogueEntry:
    place: str
    path: str
    line: int
    source: str = "catalogue"

    @property
    def where(self):
        """The catalogue line, as a build error names it."""
        return f"{self.source}:{self.line}: {self.place} {self.path}"


def parse_catalogue(text, source="catalogue"):
    """Lines are '<archive|disk> <path>'; '#' starts a comment."""
    entries = []
    seen = {}
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if len(words) != 2 or words[0] not in PLACES:
            raise BuildError(
                f"{source}:{number}: expected '<archive|disk> <path>', got {raw.strip()!r}")
        place, path = words
        try:
            check_relative_path(path)
        except BuildError as error:
            raise BuildError(f"{source}:{number}: {error}") from None
        key = (place, path)
        if key in seen:
            raise BuildError(
                f"{source}:{number}: {place} {path} already listed on line {seen[key]}")
        seen[key] = number
        entries.append(CatalogueEntry(place, path, number, source))
    return entries


def read_catalogue(filename):
    """One catalogue file, or a folder of them (every *.txt, in name order)
    so that each part of the game keeps its own list."""
    if os.path.isdir(filename):
        entries = []
        seen = {}
        for name in sorted(os.listdir(filename)):
            if not name.endswith(".txt"):
                continue
            source = os.path.join(filename, name)
            for entry in read_catalogue(source):
                key = (entry.place, entry.path)
                if key in seen:
                    raise BuildError(f"{source}:{entry.line}: {entry.place} {entry.path} "
                                     f"already listed in {seen[key]}")
                seen[key] = f"{source}:{entry.line}"
                entries.append(entry)
        return entries
    with open(filename, encoding="utf-8") as handle:
        return parse_catalogue(handle.read(), source=filename)


def missing_from_catalogue(entries, assets):
    """Catalogued paths that the build did not produce."""
    produced = {(a.place, a.path) for a in assets if not a.is_dir}
    return [e for e in entries if (e.place, e.path) not in produced]


# --- consistency of the produced set ---------------------------------------

def check_unique_paths(assets):
    seen = set()
    for asset in assets:
        key = (asset.place, asset.path)
        if key in seen:
            raise BuildError(f"{asset.place} {asset.path} is produced twice")
        seen.add(key)


def base_name_collisions(paths):
    """Groups of archive paths the engine cannot tell apart.

    The game mounts data.bin ignoring case and directories, so every entry
    is known by its lower-cased base name alone."""
    groups = {}
    for path in paths:
        groups.setdefault(posixpath.basename(path).lower(), []).append(path)
    return sorted(sorted(group) for group in groups.values() if len(group) > 1)


def check_base_names(assets):
    collisions = base_name_collisions(
        a.path for a in assets if a.place == ARCHIVE and not a.is_dir)
    if collisions:
        lines = ", ".join(" and ".join(group) for group in collisions)
        raise BuildError(
            "archive entries share a base name (the engine ignores case and "
            f"directories, so only one would be found): {lines}")


# --- archive ---------------------------------------------------------------

def pack_archive(assets):
    """data.bin as bytes: deflated entries, sorted, with fixed stamps.

    Written to a seekable buffer so zipfile never sets the data-descriptor
    bit; the engine walks the local headers and relies on their sizes."""
    buffer = io.BytesIO()
    files = sorted((a for a in assets if a.place == ARCHIVE and not a.is_dir),
                   key=lambda a: a.path)
    with zipfile.ZipFile(buffer, "w") as archive:
        for asset in files:
            info = zipfile.ZipInfo(asset.path, date_time=ZIP_DATE_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o644 << 16
            archive.writestr(info, asset.data, compresslevel=9)
    return buffer.getvalue()


# --- writing the game folder -----------------------------------------------

def write_if_changed(filename, data):
    """Leave an identical file alone so its time stamp stays put."""
    try:
        with open(filename, "rb") as handle:
            if handle.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(filename) or ".", exist_ok=True)
    temporary = filename + ".tmp"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, filename)
    return True
