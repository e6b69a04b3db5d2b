"""Memory: a scene pops in, stays for a look, then every prop shrinks away; only then do
the answers come. `hideAt` is when the props go; `asks` is "missing" (the right answer
was not in the scene, the others were) or "shown" (the other way round)."""

from kinds.base import Kind, right_picture, scale, sprite

HIDE_TIME = 0.3  # Stages/MemoryProp.json: the shrink tween
LOOK_TIME = 1.2  # the least time the whole scene stands still to be learnt


class Memory(Kind):
    name = "memory"
    label = "Memory"

    def prop_entry(self, sid, n, prop):
        return {"id": f"{sid}_{n}", "name": prop.picture.capitalize(), "parent": sid,
                "include": "Stages/MemoryProp.json",
                "transform": {"localPosition": [round(prop.x, 3), round(prop.y, 3), 0]},
                "params": {"sprite": sprite(prop.picture), "size": scale(prop.size), "delay": round(prop.delay, 3),
                           "hideAt": self._row["hideAt"]}}

    def objects(self, row, sid):
        self._row = row
        return super().objects(row, sid)

    def shot_at(self, row, content):
        return row["hideAt"] - 0.2  # the scene still there to be learnt

    def settled_at(self, row):
        return row["hideAt"] + HIDE_TIME

    def check(self, row, content):
        problems = []
        shown = max(p.shown_at for p in self.props(row))
        if row["hideAt"] - shown < LOOK_TIME:
            problems.append(f"the whole scene stands only {row['hideAt'] - shown:.2f} s before it goes "
                            f"(at least {LOOK_TIME})")
        pictures = {p.picture for p in self.props(row)}
        right = right_picture(row)
        others = [a for i, a in enumerate(row["answers"], 1) if i != row["right"]]
        if row["asks"] == "missing":
            if right in pictures or any(a not in pictures for a in others):
                problems.append("asks for the missing one: the right answer must be the only one not in the scene")
        elif row["asks"] == "shown":
            if right not in pictures or any(a in pictures for a in others):
                problems.append("asks for the one shown: the right answer must be the only one in the scene")
        else:
            problems.append(f"asks must be \"missing\" or \"shown\", not {row['asks']!r}")
        return problems
