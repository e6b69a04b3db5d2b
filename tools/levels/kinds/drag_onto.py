"""Drag a thing onto another: "Who eats fish? Give it to them!" `item` is the picture
the player drags ([picture, x, y, size, delay], Stages/DragOnto.json); `things` are the
places it may be dropped on (Stages/DropTarget.json), `right` the one that answers."""

from kinds.base import Prop, scale, sprite
from kinds.scene import SceneKind, thing_params


class DragOnto(SceneKind):
    name = "drag_onto"
    label = "Drag onto"

    def item(self, row):
        return Prop(*row["item"][:5], order=7)

    def props(self, row):
        return super().props(row) + [self.item(row)]

    def objects(self, row, sid):
        out = super().objects(row, sid)
        item = self.item(row)
        targets = [{"component": [f"{sid}_t{n}/area", "ButtonAnswer"]} for n in range(1, len(self.things(row)) + 1)]
        out.append({"id": f"{sid}_item", "name": item.picture.capitalize(), "parent": sid,
                    "include": "Stages/DragOnto.json",
                    "transform": {"localPosition": [round(item.x, 3), round(item.y, 3), 0]},
                    "params": {"sprite": sprite(item.picture), "size": scale(item.size),
                               "delay": round(item.delay, 3), "hit": [round(item.size, 3), round(item.size, 3)],
                               "targets": targets}})
        return out

    def thing_entries(self, row, sid, n, target, right):
        params = thing_params(target, sid, right)
        params.update(size=scale(target.size), area=[round(target.size, 3), round(target.size, 3)])
        return [{"id": f"{sid}_t{n}", "name": target.picture.capitalize(), "parent": sid,
                 "include": "Stages/DropTarget.json",
                 "transform": {"localPosition": [round(target.x, 3), round(target.y, 3), 0]}, "params": params}]

    def check(self, row, content):
        problems = super().check(row, content)
        if self.item(row).picture in {t.picture for t in self.things(row)}:
            problems.append(f"the {self.item(row).picture} dragged is also a place to drop it on")
        return problems

    def hint_hands(self, row):
        # The hand on the thing to drag, and the right place's own.
        target = self.things(row)[row["right"] - 1]
        return [f"{self.item(row).picture.capitalize()}/Item/Hand", f"{target.picture.capitalize()}/Area/Hand"]
