#!/usr/bin/env python3
"""Checks the question assets before they ship.

Usage: check_questions.py QUESTIONS_DIR [ASSETS_OUT]

Evaluates every maths expression with exact fractions (so 0.5*0.4 is 0.2, not
0.20000000000000004), checks that exactly the marked answer is right, that the
shown text uses the same numbers as the expression, and that the set of files is
1..N with no gaps. With ASSETS_OUT it also checks that every picture a puzzle
names was drawn. Prints one line per problem and exits 1 if there are any.
"""
import json
import re
import sys
from collections import Counter
from fractions import Fraction
from math import isqrt
from pathlib import Path

LEVELS = ["Trol", "Easy", "Medium", "Hard", "Ultra"]
MAX_QUESTION_CHARS = 28
MATH_KEYS = {"kind", "level", "question", "expression", "answers", "rightAnswerNo"}
IMAGE_KEYS = {"kind", "level", "questionImages", "answerImages", "rightAnswerNo"}
NUMBER = re.compile(r"-?\d+(\.\d+)?\Z")


class ExprError(ValueError):
    pass


def exact_sqrt(value):
    if value < 0:
        raise ExprError("square root of a negative number")
    num, den = value.numerator, value.denominator
    rn, rd = isqrt(num), isqrt(den)
    if rn * rn != num or rd * rd != den:
        raise ExprError(f"sqrt({value}) is not exact")
    return Fraction(rn, rd)


def evaluate(text):
    """Recursive descent over + - * / ^ ( ) sqrt(), with unary minus and a right-associative ^."""
    tokens = re.findall(r"\d+\.\d+|\d+|sqrt|[-+*/^()]|\S", text)
    if "".join(tokens) != text.replace(" ", ""):
        raise ExprError("unexpected characters")
    pos = 0

    def peek():
        return tokens[pos] if pos < len(tokens) else None

    def take(expected=None):
        nonlocal pos
        tok = peek()
        if tok is None or (expected is not None and tok != expected):
            raise ExprError(f"expected {expected or 'more'} at token {pos}")
        pos += 1
        return tok

    def sum_():
        value = product()
        while peek() in ("+", "-"):
            value = value + product() if take() == "+" else value - product()
        return value

    def product():
        value = unary()
        while peek() in ("*", "/"):
            if take() == "*":
                value *= unary()
            else:
                divisor = unary()
                if divisor == 0:
                    raise ExprError("division by zero")
                value /= divisor
        return value

    def unary():
        if peek() == "-":
            take()
            return -unary()
        return power()

    def power():
        base = atom()
        if peek() == "^":
            take()
            exponent = unary()
            if exponent.denominator != 1:
                raise ExprError("only whole powers are allowed")
            return base ** int(exponent)
        return base

    def atom():
        tok = take()
        if tok == "(":
            value = sum_()
            take(")")
            return value
        if tok == "sqrt":
            take("(")
            value = sum_()
            take(")")
            return exact_sqrt(value)
        if re.fullmatch(r"\d+(\.\d+)?", tok):
            return Fraction(tok)
        raise ExprError(f"unexpected {tok!r}")

    value = sum_()
    if peek() is not None:
        raise ExprError(f"unexpected {peek()!r} after the end")
    return value


def numbers_in(text):
    # The shown text writes squares as ², which the expression writes as ^2.
    return re.findall(r"\d+(?:\.\d+)?", text.replace("²", "^2"))


def is_subsequence(needle, haystack):
    it = iter(haystack)
    return all(any(n == h for h in it) for n in needle)


def check_math(q, say):
    if set(q) != MATH_KEYS:
        say(f"keys should be {sorted(MATH_KEYS)}, got {sorted(q)}")
        return
    text, expr, answers = q["question"], q["expression"], q["answers"]
    if len(text) > MAX_QUESTION_CHARS:
        say(f"question text is {len(text)} characters, at most {MAX_QUESTION_CHARS} fit")
    if not isinstance(expr, str) or not re.fullmatch(r"[0-9.+\-*/^() sqrt]+", expr):
        say(f"expression {expr!r} uses characters the checker does not allow")
        return
    try:
        value = evaluate(expr)
    except ExprError as err:
        say(f"expression {expr!r}: {err}")
        return
    # Catches a question edited without its expression (or the other way round).
    if not is_subsequence(numbers_in(text), numbers_in(expr)):
        say(f"shown numbers {numbers_in(text)} do not appear in order in {expr!r}")
    if not (isinstance(answers, list) and len(answers) == 3):
        say("needs exactly three answers")
        return
    bad = [a for a in answers if not (isinstance(a, str) and NUMBER.match(a))]
    if bad:
        say(f"answers must be plain numbers as text, not {bad}")
        return
    values = [Fraction(a) for a in answers]
    if len(set(values)) != 3:
        say(f"answers {answers} are not three different numbers")
    right = [i + 1 for i, v in enumerate(values) if v == value]
    if right != [q["rightAnswerNo"]]:
        say(f"{expr} = {value}, which is answer {right or 'none'}, but rightAnswerNo is {q['rightAnswerNo']}")


def check_image(q, say, drawn):
    if set(q) != IMAGE_KEYS:
        say(f"keys should be {sorted(IMAGE_KEYS)}, got {sorted(q)}")
        return
    shown, answers = q["questionImages"], q["answerImages"]
    if not (isinstance(shown, list) and len(shown) == 2):
        say("needs exactly two question pictures")
    if not (isinstance(answers, list) and len(answers) == 3):
        say("needs exactly three answer pictures")
        return
    if len(set(answers)) != 3:
        say(f"answer pictures {answers} are not all different")
    for name in list(shown) + list(answers):
        if not (isinstance(name, str) and re.fullmatch(r"Puzzles/[a-z0-9_]+", name)):
            say(f"picture name {name!r} should look like Puzzles/lower_case_name")
        elif drawn is not None and not (drawn / f"{name}.png").is_file():
            say(f"picture {name} was not drawn into {drawn}")


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 1
    folder = Path(argv[1])
    drawn = Path(argv[2]) if len(argv) == 3 else None
    problems = []
    files = {}
    for path in folder.glob("*.json"):
        if not re.fullmatch(r"[1-9]\d*", path.stem):
            problems.append(f"{path.name}: question files are named by number")
            continue
        files[int(path.stem)] = path
    if not files:
        problems.append(f"{folder}: no question files")
    missing = sorted(set(range(1, max(files, default=0) + 1)) - set(files))
    if missing:
        problems.append(f"numbers missing from {folder}: {missing}")

    table = Counter()
    for number in sorted(files):
        path = files[number]

        def say(msg, name=path.name):
            problems.append(f"{name}: {msg}")

        try:
            q = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as err:
            say(f"not valid UTF-8 JSON: {err}")
            continue
        if not isinstance(q, dict):
            say("top level must be an object")
            continue
        if q.get("level") not in LEVELS:
            say(f"level {q.get('level')!r} is not one of {LEVELS}")
        if q.get("rightAnswerNo") not in (1, 2, 3) or isinstance(q.get("rightAnswerNo"), bool):
            say(f"rightAnswerNo {q.get('rightAnswerNo')!r} must be 1, 2 or 3")
            continue
        if q.get("kind") == "MathQuestion":
            check_math(q, say)
        elif q.get("kind") == "ImageQuestion":
            check_image(q, say, drawn)
        else:
            say(f"unknown kind {q.get('kind')!r}")
            continue
        table[(q["kind"], q.get("level"))] += 1
        table[("right", q["rightAnswerNo"])] += 1

    kinds = ["MathQuestion", "ImageQuestion"]
    print(f"{'':14}" + "".join(f"{lv:>8}" for lv in LEVELS) + f"{'total':>8}")
    for kind in kinds:
        row = [table[(kind, lv)] for lv in LEVELS]
        print(f"{kind:14}" + "".join(f"{n:>8}" for n in row) + f"{sum(row):>8}")
    cols = [sum(table[(k, lv)] for k in kinds) for lv in LEVELS]
    print(f"{'all':14}" + "".join(f"{n:>8}" for n in cols) + f"{sum(cols):>8}")
    print("right answer no: " + ", ".join(f"{n}: {table[('right', n)]}" for n in (1, 2, 3)))

    for p in problems:
        print(p, file=sys.stderr)
    failed = {name for name in (p.split(":")[0] for p in problems) if name in {f.name for f in files.values()}}
    print(f"{len(files) - len(failed)} passed, {len(failed)} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
