"""Drag a thing aside to find what is under it: "The mouse is under the red box. Find
it!" Each of `things` is [cover, x, y, size, delay, hidden]: the cover
(Stages/DragAside.json) sits over the hidden picture, and dragging it far enough shows
what is under it and answers with it. `right` is the cover over the right thing; the
question tells which one (by its colour, its size...), so nothing is left to a guess. A
cover given up by the player (or by a skip) goes up by 1.2 times the reveal distance:
that place must be free too."""

from kinds.base import Prop, scale, sprite
from kinds.scene import SceneKind, thing_params

REVEAL = 1.6  # Stages/DragAside.json's reveal distance, world units
# The hidden picture is this much of the cover's size: a box or a bush draws only its
# middle, and nothing may peek out.
HIDDEN_SHARE = 0.45


class Cover(Prop):
    def __init__(self, picture, x, y, size, delay, hidden):
        super().__init__(picture, x, y, size, delay, order=6)
        self.hidden = hidden


class DragAside(SceneKind):
    name = "drag_aside"
    label = "Drag aside"

    def things(self, row):
        return [Cover(*t) for t in row.get("things", [])]

    def hidden(self, row):
        return [Prop(c.hidden, c.x, c.y, c.size * HIDDEN_SHARE, c.delay, order=3) for c in self.things(row)]

    def pictures(self, row):
        return super().pictures(row) | {h.picture for h in self.hidden(row)}

    def thing_entries(self, row, sid, n, cover, right):
        params = thing_params(cover, sid, right, drawn=False)
        params.update(cover=sprite(cover.picture),
                      hidden=sprite(cover.hidden), coverSize=scale(cover.size),
                      hiddenSize=scale(cover.size * HIDDEN_SHARE), hit=[round(cover.size, 3), round(cover.size, 3)],
                      reveal=REVEAL)
        return [{"id": f"{sid}_t{n}", "name": f"{cover.picture.capitalize()}{n}", "parent": sid,
                 "include": "Stages/DragAside.json",
                 "transform": {"localPosition": [round(cover.x, 3), round(cover.y, 3), 0]}, "params": params}]

    def rects(self, row):
        # The hidden pictures lie under their covers: only the covers count as apart.
        return [(c.picture, c.rect()) for c in self.scenery(row) + self.things(row)]

    def passing_rects(self, row):
        lift = REVEAL * 1.2
        return [(f"{c.picture} lifted off the {c.hidden}", c.rect(c.x, c.y + lift)) for c in self.things(row)]

    twice = "two covers hide the same picture"

    def choices(self, row):
        # The covers may look alike; what is under them must differ.
        return [c.hidden for c in self.things(row)]

    def hint_hands(self, row):
        n = row["right"]
        return [f"{self.things(row)[n - 1].picture.capitalize()}{n}/Cover/Hand"]
