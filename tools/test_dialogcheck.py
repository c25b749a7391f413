"""The dialog check: a page of answers shows no text of its own, so its
question must be on the page the player reads just before it, in every
way the file's conditions can lay the pages out; the demo dialogs keep to
it, and the build stops on a file that does not."""

import glob
import os
import sys
import tempfile
import unittest
from types import SimpleNamespace

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

import dialogcheck    # noqa: E402
import gen_scripts    # noqa: E402
from buildlib import BuildError    # noqa: E402

DATA_DIR = os.path.join(os.path.dirname(TOOLS_DIR), "data")


def dialog(body):
    return ('<?xml version="1.0" encoding="ISO-8859-1"?>\n<dialogs>\n<object name="terminal">\n'
            "<dialog>\n" + body + "\n</dialog>\n</object>\n</dialogs>\n")


# The body's first line is file line 5.
QUESTION = '<page text="Open the door?"/>'
ANSWERS = '<page text="Open the door?" qt0="Open it." qj0="{yes}" qt1="Leave." qj1="{no}"/>'
AFTER = '<page text="The door opens." end="1"/>\n<page text="You leave it shut." end="1"/>'


class DialogQuestions(unittest.TestCase):
    def errors(self, body):
        return dialogcheck.check_text(dialog(body), "test.dlg")

    def test_readable_questions_pass(self):
        cases = {
            "the question on a page of its own":
                "\n".join([QUESTION, ANSWERS.format(yes=2, no=3), AFTER]),
            "an answer page without text after the page that asks":
                "\n".join(['<page text="The door is locked. Open it?"/>',
                           '<page qt0="Open it." qj0="2" qt1="Leave." qj1="3"/>', AFTER]),
            "a Next that leads to the question page by number":
                "\n".join(['<page text="A terminal." nextpage="2"/>', '<page text="Unused." end="1"/>',
                           QUESTION, ANSWERS.format(yes=4, no=0), AFTER]),
            "the question in the same branch as its answers":
                "\n".join(['<ifitem id="key">', QUESTION, ANSWERS.format(yes=2, no=3), AFTER,
                           "<else/>", '<page text="Locked." end="1"/>', "</ifitem>"]),
        }
        for name, body in cases.items():
            with self.subTest(name):
                self.assertEqual(self.errors(body), [])

    def test_hidden_questions_are_named_by_line(self):
        cases = {
            "the question only on the answer page":
                ("\n".join(['<page text="A terminal."/>', ANSWERS.format(yes=2, no=3), AFTER]),
                 "line 6 : the question of answer page 1 is not shown"),
            "a dialog that opens on its answers":
                ("\n".join([ANSWERS.format(yes=1, no=2), AFTER]),
                 "line 5 : the dialog starts on an answer page"),
            "answers straight after other answers":
                ("\n".join([QUESTION, ANSWERS.format(yes=2, no=3),
                            '<page qt0="Sure?" qj0="3" qt1="No." qj1="0"/>', AFTER]),
                 "line 7 : page 2 shows answers, and page 1 before it (line 6) is not a page"),
            "a page that leads past the question to the answers":
                ("\n".join([QUESTION, ANSWERS.format(yes=2, no=3), AFTER.split("\n")[0],
                            '<page text="Think again." nextpage="1"/>']),
                 "line 6 : page 3 (line 8) leads to the answer page 1, not to its question, page 0"),
            "a question that stands only in one branch of a condition":
                ("\n".join(['<ifquest id="5" status="1">', QUESTION, "</ifquest>",
                            ANSWERS.format(yes=2, no=3), AFTER]),
                 "line 8 : the dialog starts on an answer page"),
        }
        for name, (body, expected) in cases.items():
            with self.subTest(name):
                errors = self.errors(body)
                self.assertTrue(any(e.startswith("test.dlg : " + expected) for e in errors), errors)

    def test_pages_are_numbered_as_the_game_adds_them(self):
        # Quest 7 at 2 or 3 picks one greeting; at any other status both are
        # passed over, and the numbers of the pages after them move.
        nodes = dialogcheck.nodes_of(dialog("\n".join([
            '<ifquest id="7" status="2"><page text="Hello."/></ifquest>',
            '<ifquest id="7" status="3"><page text="Welcome back."/><else/>'
            '<page text="Who are you?"/></ifquest>',
            '<ifpoints amount="100"><page text="Rich."/></ifpoints>',
            '<page text="Bye." end="1"/>'])))
        readings = {tuple(p.attrs["text"] for p in pages)
                    for pages in dialogcheck.readings(nodes, dialogcheck.dialog_starts(nodes)[0])}
        self.assertEqual(readings, {
            ("Hello.", "Who are you?", "Bye."), ("Hello.", "Who are you?", "Rich.", "Bye."),
            ("Welcome back.", "Bye."), ("Welcome back.", "Rich.", "Bye."),
            ("Who are you?", "Bye."), ("Who are you?", "Rich.", "Bye."),
        })

    def test_every_demo_dialog_shows_its_questions(self):
        files = sorted(glob.glob(os.path.join(DATA_DIR, "scripts", "dialogs", "**", "*.dlg"),
                                 recursive=True))
        self.assertTrue(files)
        for path in files:
            with self.subTest(os.path.relpath(path, DATA_DIR)):
                self.assertEqual(dialogcheck.check_file(path), [])

    def test_the_build_stops_on_a_hidden_question(self):
        with tempfile.TemporaryDirectory() as data:
            os.makedirs(os.path.join(data, "scripts", "dialogs", "en"))
            with open(os.path.join(data, "scripts", "dialogs", "en", "room.dlg"), "wb") as f:
                f.write(dialog("\n".join(['<page text="Caf\xe9."/>', ANSWERS.format(yes=2, no=3),
                                          AFTER])).encode("latin-1"))
            with self.assertRaises(BuildError) as caught:
                gen_scripts.generate(SimpleNamespace(data_dir=data))
            self.assertIn("scripts/dialogs/en/room.dlg : line 6 :", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
