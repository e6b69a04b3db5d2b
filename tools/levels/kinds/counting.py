"""Counting: "How many stars are there?" The answers are digits; `counts` names the
pictures that count. Every counted thing is a prop (none in the presenter's own art)."""

import presenters
from kinds.base import Kind, digit_value, right_picture


class Counting(Kind):
    name = "counting"
    label = "Counting"

    def counted(self, row):
        return sum(1 for p in self.props(row) if p.picture in row["counts"])

    def check(self, row, content):
        problems = []
        if any(digit_value(a) is None for a in row["answers"]):
            problems.append("counting answers must be digits")
            return problems
        n = self.counted(row)
        if digit_value(right_picture(row)) != n:
            problems.append(f"{n} counted props, but the right answer is {right_picture(row)}")
        shown = set(row["counts"]) & set(presenters.PRESENTERS[row["presenter"]]["shows"])
        if shown:
            problems.append(f"the presenter's own art shows {sorted(shown)}: is it counted too?")
        return problems


def centred(row):
    """The answers are n-1, n, n+1 around the right number n."""
    values = [digit_value(a) for a in row["answers"]]
    if None in values or len(values) % 2 == 0:
        return False
    mid = len(values) // 2
    return row["right"] - 1 == mid and values == sorted(values) and values[-1] - values[0] == len(values) - 1
