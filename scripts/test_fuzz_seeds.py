"""The fuzz corpus is seeded with every file of the kind a target reads:
the English and French dialogs share their names, and none may replace
another."""
import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def files_below(folder):
    found = []
    for path, _, names in os.walk(folder):
        found += [os.path.join(path, n) for n in names if n != ".keep"]
    return found


class FuzzSeeds(unittest.TestCase):
    def seeds(self, target):
        out = tempfile.mkdtemp()
        subprocess.run([os.path.join(HERE, "fuzz"), "--seed", target, out], check=True)
        return sorted(os.listdir(out))

    def test_every_dialog_of_both_languages_is_a_seed(self):
        dialogs = files_below(os.path.join(ROOT, "data", "scripts", "dialogs"))
        names = {os.path.basename(d) for d in dialogs}
        self.assertLess(len(names), len(dialogs), "the languages share file names")
        self.assertEqual(len(self.seeds("dialogfile_fuzz")), len(dialogs))

    def test_every_demo_level_is_a_seed(self):
        maps = files_below(os.path.join(ROOT, "data", "scripts", "maps"))
        seeds = self.seeds("entityfile_fuzz")
        for m in maps:
            self.assertIn(os.path.basename(m), seeds)


if __name__ == "__main__":
    unittest.main()
