"""What is wrong in the picture? `oddities` names every prop that is out of place; the
answers hold exactly one of them, the right one."""

from kinds.base import Kind, right_picture


class WhatIsWrong(Kind):
    name = "what_is_wrong"
    label = "What is wrong"

    def check(self, row, content):
        odd = set(row["oddities"])
        problems = []
        pictures = {p.picture for p in self.props(row)}
        if not odd <= pictures:
            problems.append(f"oddities {sorted(odd - pictures)} are not in the picture")
        among = [a for a in row["answers"] if a in odd]
        if among != [right_picture(row)]:
            problems.append(f"the answers hold {among or 'none'} of the oddities {sorted(odd)}: exactly one, "
                            "the right answer, must be")
        return problems
