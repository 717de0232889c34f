#!/usr/bin/env python3
"""Makes sure the content checker rejects the mistakes it is there to catch.

Run: python3 tools/puzzles/test_check_questions.py
"""
import contextlib
import io
import json
import shutil
import sys
import tempfile
import unittest
from fractions import Fraction
from pathlib import Path

HERE = Path(__file__).resolve().parent
QUESTIONS = HERE.parent.parent / "assets" / "Questions"
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, str(HERE))
import check_questions as cq  # noqa: E402  (needs the path above)


def run_checker(folder, drawn=None):
    out, err = io.StringIO(), io.StringIO()
    args = ["check_questions.py", str(folder)] + ([str(drawn)] if drawn else [])
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        rc = cq.main(args)
    return rc, err.getvalue()


def first(kind):
    for path in sorted(QUESTIONS.glob("*.json"), key=lambda p: int(p.stem)):
        if json.loads(path.read_text(encoding="utf-8"))["kind"] == kind:
            return path.name
    raise AssertionError(f"no {kind} in {QUESTIONS}")


def edit(name, change):
    def apply(folder):
        path = folder / name
        q = json.loads(path.read_text(encoding="utf-8"))
        change(q)
        path.write_text(json.dumps(q, ensure_ascii=False), encoding="utf-8")
    return apply


def wrong_marked(q):
    q["rightAnswerNo"] = q["rightAnswerNo"] % 3 + 1


def duplicate_by_value(q):
    # "5" and "5.0" are the same number: the player would see two right answers.
    right = q["answers"][q["rightAnswerNo"] - 1]
    other = q["rightAnswerNo"] % 3
    q["answers"][other] = right + ".0" if "." not in right else right + "0"


MATH = first("MathQuestion")
IMAGE = first("ImageQuestion")

MUTATIONS = [
    ("marked answer is not the value", edit(MATH, wrong_marked), "rightAnswerNo"),
    ("two answers equal as numbers", edit(MATH, duplicate_by_value), "not three different"),
    ("expression changed, text not", edit(MATH, lambda q: q.update(expression="999+1")), "do not appear in order"),
    ("expression with a stray letter", edit(MATH, lambda q: q.update(expression="2x3")), "characters"),
    ("unbalanced bracket", edit(MATH, lambda q: q.update(expression="(1+2")), "expected )"),
    ("inexact square root", edit(MATH, lambda q: q.update(expression="sqrt(2)")), "not exact"),
    ("division by zero", edit(MATH, lambda q: q.update(expression="1/0")), "division by zero"),
    ("text too long for the panel", edit(MATH, lambda q: q.update(question="1" * 29)), "characters, at most"),
    ("answer with a unit", edit(MATH, lambda q: q["answers"].__setitem__(0, "12 cm")), "plain numbers"),
    ("only two answers", edit(MATH, lambda q: q["answers"].pop()), "three answers"),
    ("right answer out of range", edit(MATH, lambda q: q.update(rightAnswerNo=4)), "must be 1, 2 or 3"),
    ("unknown level", edit(MATH, lambda q: q.update(level="Insane")), "level"),
    ("unknown kind", edit(MATH, lambda q: q.update(kind="Riddle")), "unknown kind"),
    ("extra key", edit(MATH, lambda q: q.update(hint="x")), "keys should be"),
    ("same answer picture twice",
     edit(IMAGE, lambda q: q["answerImages"].__setitem__(0, q["answerImages"][1])), "not all different"),
    ("picture outside Puzzles/",
     edit(IMAGE, lambda q: q["questionImages"].__setitem__(0, "apples_1")), "should look like"),
    ("one question picture", edit(IMAGE, lambda q: q["questionImages"].pop()), "two question pictures"),
    ("a gap in the numbering", lambda folder: (folder / "2.json").unlink(), "numbers missing"),
    ("a file not named by number", lambda folder: (folder / "2.json").rename(folder / "two.json"),
     "named by number"),
    ("broken JSON", lambda folder: (folder / "1.json").write_text("{", encoding="utf-8"), "not valid"),
]


class CheckerCatchesMistakes(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp())
        self.folder = self.tmp / "Questions"
        shutil.copytree(QUESTIONS, self.folder)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_shipped_questions_pass(self):
        rc, err = run_checker(self.folder)
        self.assertEqual((rc, err), (0, ""))

    def test_each_mistake_is_reported(self):
        for what, mutate, message in MUTATIONS:
            with self.subTest(what):
                shutil.rmtree(self.folder)
                shutil.copytree(QUESTIONS, self.folder)
                mutate(self.folder)
                rc, err = run_checker(self.folder)
                self.assertEqual(rc, 1, err)
                self.assertIn(message, err)

    def test_missing_drawn_picture_is_reported(self):
        drawn = self.tmp / "assets"
        rc, err = run_checker(self.folder, drawn)
        self.assertEqual(rc, 1)
        self.assertIn("was not drawn", err)


class Evaluator(unittest.TestCase):
    def test_values(self):
        cases = [
            ("3+4*2", 11),
            ("(6+4)*3", 30),
            ("10-2-3", 5),
            ("48/6/2", 4),
            ("2^3^2", 512),  # powers group to the right
            ("-2^2", -4),  # and bind tighter than a leading minus
            ("0.5*0.4", Fraction(1, 5)),
            ("3/4*96", 72),
            ("sqrt(144+25)", 13),
            ("sqrt(0.25)", Fraction(1, 2)),
            (" 7 + 5 ", 12),
        ]
        for expr, value in cases:
            with self.subTest(expr):
                self.assertEqual(cq.evaluate(expr), value)

    def test_rejects(self):
        for expr in ["", "2+", "2 3", "sqrt 4", "sqrt(-4)", "2^0.5", "1..2", "(1))"]:
            with self.subTest(expr):
                with self.assertRaises(cq.ExprError):
                    cq.evaluate(expr)


if __name__ == "__main__":
    unittest.main()
