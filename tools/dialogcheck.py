"""The dialog files' pages as the game reads them, and the check that every
question is readable.

A page with answers shows only its answers in the dialog box, never its own
text; so the question those answers reply to must stand on the page just
before it, a page without answers whose Next leads to the answer page, and
no other way may lead into the answer page (an answer, a Next, or the
dialog's start at page 0), or the player would meet the answers without the
question.

The pages of a dialog are numbered in the order the game adds them, and
that order depends on the conditions of the file (quests, items, points,
chance, characters alive). The reader here follows the game's: a condition
that holds adds the pages up to its end tag or its `else`; one that fails
passes over them up to its `else` or its own end tag (nesting is not
counted). Every dialog is read once for each combination of what its
conditions test, and every one of those readings must pass."""

import itertools
import re
from collections import namedtuple

ANSWERS = 5
CONDITIONS = ("ifquest", "ifitem", "ifpoints", "ifrandom", "ifalive")
ENCODING = "iso-8859-1"

# A node of the file as the game's reader reports it: an element start
# (a self-closed element is reported as a start only), an element end, or a
# comment (its text stands for its name).
Node = namedtuple("Node", "kind name attrs empty line")

TOKEN = re.compile(
    r"<!--(?P<comment>.*?)-->"
    r"|<\?.*?\?>"
    r"|<(?P<close>/?)(?P<name>[A-Za-z_][\w.-]*)(?P<attrs>(?:\s+[\w.-]+\s*=\s*(?:\"[^\"]*\"|'[^']*'))*)"
    r"\s*(?P<empty>/?)>",
    re.S)
ATTRIBUTE = re.compile(r"([\w.-]+)\s*=\s*(?:\"([^\"]*)\"|'([^']*)')")
ENTITIES = (("&lt;", "<"), ("&gt;", ">"), ("&quot;", '"'), ("&apos;", "'"), ("&amp;", "&"))


def unescape(value):
    for entity, char in ENTITIES:
        value = value.replace(entity, char)
    return value


def nodes_of(text):
    nodes = []
    for match in TOKEN.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        if match.group("comment") is not None:
            nodes.append(Node("comment", match.group("comment"), {}, True, line))
        elif match.group("name"):
            attrs = {k: unescape(a if a is not None else b)
                     for k, a, b in ATTRIBUTE.findall(match.group("attrs"))}
            kind = "end" if match.group("close") else "start"
            nodes.append(Node(kind, match.group("name"), attrs, bool(match.group("empty")), line))
    return nodes


def number(attrs, key):
    """An attribute read as a whole number as the game reads it; 0 when
    missing or not a number."""
    match = re.match(r"\s*[-+]?\d+", attrs.get(key, ""))
    return int(match.group()) if match else 0


def statuses(attrs):
    """The numbers an ifquest's status lists, up to ten, as the game scans
    them: up to the first piece that is not a number."""
    values = []
    for piece in attrs.get("status", "").split()[:10]:
        if not re.fullmatch(r"[-+]?\d+", piece):
            break
        values.append(int(piece))
    return values


def read_pages(nodes, start, holds):
    """The pages (nodes) of the dialog whose start node is nodes[start], in
    the game's order, with `holds(node)` telling each condition's outcome;
    None when the file ends inside the dialog."""
    if nodes[start].empty:
        return []
    pages = []
    in_true_branch = False
    i = start + 1

    def skip_through(stop):
        nonlocal i
        while i < len(nodes):
            node = nodes[i]
            i += 1
            if stop(node):
                return True
        return False

    while i < len(nodes):
        node = nodes[i]
        i += 1
        if node.kind == "end" and node.name == "dialog":
            return pages
        if in_true_branch:
            if node.kind == "end" and "if" in node.name:
                in_true_branch = False
                continue
            if node.kind == "start" and node.name == "else":
                in_true_branch = False
                if not skip_through(lambda n: "if" in n.name or n.kind == "end"):
                    return None
                continue
        if node.kind != "start":
            continue
        if node.name == "page":
            pages.append(node)
        elif node.name in CONDITIONS:
            if holds(node):
                in_true_branch = True
            elif not node.empty:
                own = node.name
                if not skip_through(lambda n: n.name == "else" or (n.kind == "end" and n.name == own)):
                    return None
    return None


def dialog_block_end(nodes, start):
    """The index of the node that ends the dialog started at nodes[start]."""
    if nodes[start].empty:
        return start
    for i in range(start + 1, len(nodes)):
        if nodes[i].kind == "end" and nodes[i].name == "dialog":
            return i
    return len(nodes) - 1


def has_else(nodes, i):
    """Whether the condition at nodes[i] has an else before its end tag."""
    if nodes[i].empty:
        return False
    for node in nodes[i + 1:]:
        if node.kind == "end" and node.name == nodes[i].name:
            return False
        if node.kind == "start" and node.name == "else":
            return True
    return False


def condition_key(node, index):
    """What a condition tests: conditions with the same key read the same
    state of the game (a chance is drawn anew at each condition)."""
    a = node.attrs
    if node.name == "ifquest":
        return ("quest", number(a, "id"), number(a, "var") if "var" in a else None)
    if node.name in ("ifitem", "ifalive"):
        return (node.name, a.get("id", ""))
    if node.name == "ifpoints":
        return ("points",)
    return ("random", index)


def readings(nodes, start):
    """Every distinct page list the dialog at nodes[start] can give, as a
    list of page nodes per reading."""
    end = dialog_block_end(nodes, start)
    conditions = [(i, nodes[i]) for i in range(start, end + 1)
                  if nodes[i].kind == "start" and nodes[i].name in CONDITIONS]
    # A quest's status may stand outside what the dialog lists (a quest not
    # begun, or past it). A quest's variable is set by the game's scripts
    # to the values its dialogs are written for, unless a condition on it
    # has an else for the others.
    open_ended = {condition_key(node, i) for i, node in conditions
                  if node.name == "ifquest" and has_else(nodes, i)}
    values = {}
    for i, node in conditions:
        key = condition_key(node, i)
        if key[0] == "quest":
            start_values = {None} if key[2] is None or key in open_ended else set()
            values.setdefault(key, start_values).update(statuses(node.attrs))
        elif key[0] == "points":
            values.setdefault(key, {None}).add(number(node.attrs, "amount"))
        else:
            values.setdefault(key, {True, False})
    keys = sorted(values, key=repr)
    choices = [sorted(values[k], key=repr) for k in keys]

    def outcome(state, i, node):
        value = state[condition_key(node, i)]
        if node.name == "ifquest":
            return value is not None and value in statuses(node.attrs)
        if node.name == "ifpoints":
            # None stands for a score below every amount.
            return value is not None and number(node.attrs, "amount") <= value
        return value

    index_of = {id(node): i for i, node in conditions}
    seen = {}
    for combination in itertools.product(*choices):
        state = dict(zip(keys, combination))
        pages = read_pages(nodes, start,
                           lambda node: outcome(state, index_of[id(node)], node))
        if pages is None:
            continue
        seen.setdefault(tuple(id(p) for p in pages), pages)
    return list(seen.values())


def dialog_starts(nodes):
    return [i for i, n in enumerate(nodes) if n.kind == "start" and n.name == "dialog"]


def has_answers(page):
    return "qt0" in page.attrs


def next_of(page, index):
    """Where the page's Next leads: None for an end page."""
    if number(page.attrs, "end") != 0:
        return None
    if "nextpage" in page.attrs:
        return number(page.attrs, "nextpage")
    return index + 1


def leads_to(page, index):
    """Every page index the page leads to, by Next or by an answer."""
    if has_answers(page):
        return [number(page.attrs, f"qj{k}") for k in range(ANSWERS) if f"qt{k}" in page.attrs]
    target = next_of(page, index)
    return [] if target is None else [target]


def question_faults(pages):
    """What keeps a reading's answer pages from showing their question:
    (line of the answer page, what is wrong) pairs."""
    faults = []
    for a, page in enumerate(pages):
        if not has_answers(page):
            continue
        if a == 0:
            faults.append((page.line, "the dialog starts on an answer page: its question "
                                      "needs a page of its own before it"))
            continue
        before = pages[a - 1]
        question = page.attrs.get("text")
        if has_answers(before) or next_of(before, a - 1) != a or not before.attrs.get("text"):
            faults.append((page.line, f"page {a} shows answers, and page {a - 1} before it "
                                      f"(line {before.line}) is not a page of text that leads "
                                      "to it"))
        elif question and before.attrs["text"] != question:
            faults.append((page.line, f"the question of answer page {a} is not shown: page "
                                      f"{a - 1} before it (line {before.line}) must have the "
                                      "same text, or the answer page none"))
        for p, other in enumerate(pages):
            if p != a - 1 and a in leads_to(other, p):
                faults.append((page.line, f"page {p} (line {other.line}) leads to the answer "
                                          f"page {a}, not to its question, page {a - 1}"))
    return faults


def check_text(text, source):
    """Every fault of the file's dialogs, as 'source : line N : ...' lines."""
    nodes = nodes_of(text)
    errors = []
    for start in dialog_starts(nodes):
        for pages in readings(nodes, start):
            for line, what in question_faults(pages):
                error = f"{source} : line {line} : {what}"
                if error not in errors:
                    errors.append(error)
    return errors


def check_file(path, source=None):
    with open(path, "rb") as handle:
        return check_text(handle.read().decode(ENCODING), source or path)
