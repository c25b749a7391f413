#!/usr/bin/python3
"""Builds the demo content into a game folder.

    /usr/bin/python3 tools/build_data.py --data data --out build/game

Writes data.bin (the archive the game mounts), sounds/*.wav and scripts/.
Every generator runs each time (it takes about a second); files whose bytes
did not change are left untouched, and files an earlier build wrote but this
one no longer produces are removed. Nothing is written unless every check
passes, including that each path in catalogue.txt was produced."""

import argparse
import os
import sys
from dataclasses import dataclass

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

import buildlib                      # noqa: E402
from buildlib import BuildError      # noqa: E402
import gen_base50                    # noqa: E402
import gen_creatures                 # noqa: E402
import gen_effects                   # noqa: E402
import gen_fonts                     # noqa: E402
import gen_hud                       # noqa: E402
import gen_images                    # noqa: E402
import gen_lesna                     # noqa: E402
import gen_levels                    # noqa: E402
import gen_menus                     # noqa: E402
import gen_models                    # noqa: E402
import gen_placeholders              # noqa: E402
import gen_scripts                   # noqa: E402
import gen_shaders                   # noqa: E402
import gen_props                     # noqa: E402
import gen_shops                     # noqa: E402
import gen_skies                     # noqa: E402
import gen_skins                     # noqa: E402
import gen_sounds                    # noqa: E402
import gen_teira                     # noqa: E402
import gen_weapons                   # noqa: E402
import gen_xe8                       # noqa: E402

# Each generator module has generate(context) -> list of buildlib.Asset.
GENERATORS = (gen_fonts, gen_images, gen_sounds, gen_scripts, gen_levels, gen_shaders,
              gen_models, gen_creatures, gen_menus, gen_hud, gen_shops, gen_weapons, gen_effects,
              gen_skies, gen_props, gen_skins, gen_teira, gen_lesna, gen_base50, gen_xe8)

DEFAULT_CATALOGUE = os.path.join(TOOLS_DIR, "catalogue")

# What this builder wrote last time, so it can remove what it no longer makes.
MANIFEST = ".demodata-files"


@dataclass(frozen=True)
class Context:
    data_dir: str


@dataclass
class Result:
    archive_entries: int
    disk_files: int
    changed: list
    removed: list


def produce(data_dir, catalogue_file=DEFAULT_CATALOGUE, generators=GENERATORS,
            placeholders=True):
    """Runs the generators and every check; returns (assets, data.bin bytes).

    A catalogued path that no generator made stops the build with its
    catalogue line, unless gen_placeholders.py allows it a stand-in (files
    never shown or played); without placeholders not even those."""
    if not os.path.isdir(data_dir):
        raise BuildError(f"data folder {data_dir} does not exist")
    catalogue = buildlib.read_catalogue(catalogue_file)
    context = Context(data_dir)
    assets = []
    for generator in generators:
        assets.extend(generator.generate(context))
    if placeholders:
        assets.extend(gen_placeholders.fill(catalogue, assets))
    buildlib.check_unique_paths(assets)
    buildlib.check_base_names(assets)
    missing = buildlib.missing_from_catalogue(catalogue, assets)
    if missing:
        lines = "\n".join(f"  {e.where}" for e in missing)
        raise BuildError("no generator makes these catalogued assets, and what a player "
                         f"sees or hears may not be a stand-in:\n{lines}")
    return assets, buildlib.pack_archive(assets)


def read_manifest(out_dir):
    try:
        with open(os.path.join(out_dir, MANIFEST), encoding="utf-8") as handle:
            return [line.strip() for line in handle if line.strip()]
    except FileNotFoundError:
        return []


def remove_stale(out_dir, previous, current):
    removed = []
    for path in sorted(set(previous) - set(current)):
        # Only ever relative paths that this builder wrote itself.
        try:
            buildlib.check_relative_path(path)
        except BuildError:
            continue
        try:
            os.remove(os.path.join(out_dir, path))
            removed.append(path)
        except FileNotFoundError:
            pass
    return removed


def build(data_dir, out_dir, catalogue_file=DEFAULT_CATALOGUE, generators=GENERATORS,
          placeholders=True):
    assets, archive = produce(data_dir, catalogue_file, generators, placeholders)
    files = {buildlib.ARCHIVE_NAME: archive}
    dirs = []
    for asset in assets:
        if asset.place == buildlib.DISK:
            if asset.is_dir:
                dirs.append(asset.path)
            else:
                files[asset.path] = asset.data

    os.makedirs(out_dir, exist_ok=True)
    previous = read_manifest(out_dir)
    for path in dirs:
        os.makedirs(os.path.join(out_dir, path), exist_ok=True)
    changed = [path for path in sorted(files)
               if buildlib.write_if_changed(os.path.join(out_dir, path), files[path])]
    removed = remove_stale(out_dir, previous, files)
    manifest = "".join(path + "\n" for path in sorted(files)).encode("utf-8")
    buildlib.write_if_changed(os.path.join(out_dir, MANIFEST), manifest)
    archive_entries = sum(1 for a in assets if a.place == buildlib.ARCHIVE)
    return Result(archive_entries, len(files) - 1, changed, removed)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the demo data into a game folder.")
    parser.add_argument("--data", required=True, help="the content sources (the repository's data/)")
    parser.add_argument("--out", required=True, help="the game folder to fill")
    parser.add_argument("--catalogue", default=DEFAULT_CATALOGUE,
                        help="the list of assets the game needs (default: %(default)s)")
    args = parser.parse_args(argv)
    try:
        result = build(args.data, args.out, args.catalogue)
    except (BuildError, OSError) as error:
        print(f"build_data: error: {error}", file=sys.stderr)
        return 1
    print(f"build_data: {result.archive_entries} archive entries, {result.disk_files} "
          f"files on disk in {args.out}; {len(result.changed)} written, "
          f"{len(result.removed)} removed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
