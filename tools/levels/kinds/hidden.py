"""Hidden objects: props hide behind covers (a bush, a box) that slide aside and show
them. `covers`: [picture, x, y, size, delay, dx, dy, at] each; the cover pops in,
then at `at` seconds slides by (dx, dy). `counts` (optional) names the hidden pictures a
"how many were hiding" question counts: each must start fully covered, and every
uncovered one of the same picture in plain view is the trick, not the answer."""

import screen
from kinds.base import Kind, Prop, digit_value, right_picture, scale, sprite

SLIDE_TIME = 0.4  # seconds a cover takes to slide aside (Stages/SlideProp.json's slideTime)


class Cover(Prop):
    def __init__(self, picture, x, y, size, delay, dx, dy, at):
        super().__init__(picture, x, y, size, delay, order=4)
        self.dx, self.dy, self.at = dx, dy, at

    def final_rect(self):
        return self.rect(self.x + self.dx, self.y + self.dy)


class Hidden(Kind):
    name = "hidden"
    label = "Hidden objects"

    def covers(self, row):
        return [Cover(*c) for c in row["covers"]]

    def pictures(self, row):
        return super().pictures(row) | {c.picture for c in self.covers(row)}

    def objects(self, row, sid):
        out = super().objects(row, sid)
        for n, c in enumerate(self.covers(row), 1):
            cid = f"{sid}_c{n}"
            # Where the cover goes, and where a second chance puts it back to slide again.
            out.append({"id": f"{cid}_to", "name": "CoverAside", "parent": sid,
                        "transform": {"localPosition": [round(c.x + c.dx, 3), round(c.y + c.dy, 3), 0]}})
            out.append({"id": f"{cid}_home", "name": "CoverHome", "parent": sid,
                        "transform": {"localPosition": [round(c.x, 3), round(c.y, 3), 0]}})
            out.append({"id": cid, "name": c.picture.capitalize(), "parent": sid, "include": "Stages/SlideProp.json",
                        "transform": {"localPosition": [round(c.x, 3), round(c.y, 3), 0]},
                        "params": {"sprite": sprite(c.picture), "size": scale(c.size), "delay": round(c.delay, 3),
                                   "to": {"object": f"{cid}_to"}, "home": {"object": f"{cid}_home"},
                                   "slideAt": c.at, "slideTime": SLIDE_TIME}})
        return out

    def settled_at(self, row):
        return max([super().settled_at(row)] + [max(c.at, c.shown_at) + SLIDE_TIME for c in self.covers(row)])

    def rects(self, row):
        return super().rects(row) + [(c.picture, c.final_rect()) for c in self.covers(row)]

    def passing_rects(self, row):
        return [(c.picture + " before it slides", c.rect()) for c in self.covers(row)]

    def check(self, row, content):
        problems = []
        covers = self.covers(row)
        for c in covers:
            if c.at < c.shown_at:
                problems.append(f"the {c.picture} slides at {c.at} s, before it has popped in")
        counted = row.get("counts", [])
        hidden = 0
        for p in self.props(row):
            core = screen.core(p.rect())
            # Once the covers have moved, everything the question may be about is in sight.
            still = [c for c in covers if screen.overlaps(c.final_rect(), core)]
            if still:
                problems.append(f"the {p.picture} at ({p.x}, {p.y}) is covered by the {still[0].picture} "
                                "when the answers come")
            if p.picture in counted and any(screen.inside(core, c.rect()) for c in covers):
                hidden += 1
        if counted:
            if digit_value(right_picture(row)) != hidden:
                problems.append(f"{hidden} counted props start hidden, but the right answer is {right_picture(row)}")
        return problems

