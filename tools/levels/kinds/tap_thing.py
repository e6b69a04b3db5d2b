"""Tap the right thing in the scene: "Tap the one that can fly!" Each of `things` is a
picture that takes a tap (Stages/TapThing.json, its tap area the picture's square);
`right` is the one that answers the question."""

from kinds.base import scale
from kinds.scene import SceneKind, thing_params


class TapThing(SceneKind):
    name = "tap_thing"
    label = "Tap the thing"

    def thing_entries(self, row, sid, n, thing, right):
        params = thing_params(thing, sid, right)
        params.update(size=scale(thing.size), hit=[round(thing.size, 3), round(thing.size, 3)])
        return [{"id": f"{sid}_t{n}", "name": thing.picture.capitalize(), "parent": sid,
                 "include": "Stages/TapThing.json", "transform": {"localPosition": [round(thing.x, 3),
                                                                                   round(thing.y, 3), 0]},
                 "params": params}]

    def hint_hands(self, row):
        thing = self.things(row)[row["right"] - 1]
        return [f"{thing.picture.capitalize()}/Hit/Hand"]
