"""What every answer-row riddle shares: props that pop in, the presenter whose show
brings the answers, one tap on the answer row to win.

A kind turns one plain table row into the objects under its stage, says when its
answers come and when its scene is settled, lists the rectangles its pictures take, and
checks what only it knows (a count, the thing out of place). Subclass it in a module of
its own and register an instance in kinds/__init__.py.
"""

import presenters
import screen

POP_TIME = 0.45  # Stages/Prop.json: the pop-in tween


class Prop:
    def __init__(self, picture, x, y, size, delay, order=2):
        self.picture, self.x, self.y, self.size, self.delay, self.order = picture, x, y, size, delay, order

    def rect(self, x=None, y=None):
        x = self.x if x is None else x
        y = self.y if y is None else y
        h = self.size / 2
        return (x - h, y - h, x + h, y + h)

    @property
    def shown_at(self):
        return self.delay + POP_TIME


def expand_props(items):
    """Props from the table: [picture, x, y, size, delay(, order)] each, or a centred row
    {"row": [pictures], "y", "size", "spread", "delay", "step", "x"} popping in one by one."""
    out = []
    for item in items:
        if isinstance(item, dict):
            pics = item["row"]
            spread = item.get("spread", 2.5)
            x0 = item.get("x", 0.0) - spread * (len(pics) - 1) / 2
            delay, step = item.get("delay", 0.1), item.get("step", 0.1)
            out += [Prop(p, x0 + i * spread, item["y"], item["size"], delay + i * step) for i, p in enumerate(pics)]
        else:
            out.append(Prop(*item))
    return out


def scale(size):
    s = round(size / screen.PICTURE_UNITS, 3)
    return [s, s, 1]


def sprite(picture):
    return {"sprite": f"Art/Pictures/{picture}.svg"}


class Kind:
    name = ""
    label = ""
    # The stage is won on the answer row (answers, right, ad); a kind played in the scene
    # says False and checks its own right thing in `check`.
    answer_row = True

    def __init__(self, name="", label=""):
        self.name = name or self.name
        self.label = label or self.label

    # --- what the stage is made of
    def stage(self, sid, row):
        """The stage's own entry: the riddle frame with its question, answers and presenter."""
        result = [{"target": {"component": [f"{sid}/result", "ZK_GameEvent::CustomCallbackEvent"]},
                   "method": "In_Raise"}]
        answers = [{"IsCorrectAnswer": i == row["right"], "IsRewardVideo": i == row.get("ad"),
                    "Icon": sprite(pic), "Response": result} for i, pic in enumerate(row["answers"], 1)]
        params = {"question": row["question"], "answers": answers}
        params.update(presenters.riddle_params(row["presenter"]))
        return {"id": sid, "name": sid.capitalize(), "parent": "level", "active": False,
                "include": "Stages/Riddle.json", "params": params}

    def props(self, row):
        return expand_props(row.get("props", []))

    def pictures(self, row):
        """Every picture the stage shows."""
        return {p.picture for p in self.props(row)} | set(row.get("answers", []))

    def prop_entry(self, sid, n, prop):
        entry = {"id": f"{sid}_{n}", "name": prop.picture.capitalize(), "parent": sid, "include": "Stages/Prop.json",
                 "transform": {"localPosition": [round(prop.x, 3), round(prop.y, 3), 0]},
                 "params": {"sprite": sprite(prop.picture), "size": scale(prop.size), "delay": round(prop.delay, 3)}}
        if prop.order != 2:
            entry["params"]["order"] = prop.order
        return entry

    def objects(self, row, sid):
        return [self.prop_entry(sid, n, p) for n, p in enumerate(self.props(row), 1)]

    # --- when things happen (seconds from the stage's start)
    def answers_at(self, row, content):
        return presenters.answers_at(content, row["presenter"])

    def settled_at(self, row):
        """Everything the question is about is on screen, and stays."""
        return max([p.shown_at for p in self.props(row)] or [0])

    # --- where things are: (what, rect) pairs once settled, and where they pass before
    def rects(self, row):
        return [(p.picture, p.rect()) for p in self.props(row)]

    def passing_rects(self, row):
        return []

    def places(self, row):
        """For a kind played in the scene: how many things the right one is chosen among."""
        return None

    # --- what only this kind knows
    def check(self, row, content):
        return []

    # --- how a player script wins it
    def play(self, row):
        lines = [f"answer {row['right']}"]
        # Tapping an ad face plays its rewarded video before the answer counts: a stage
        # won by its ad face waits for the video and closes it.
        if row.get("ad") == row["right"]:
            lines.append("close-ad")
        return lines

    def shot_at(self, row, content):
        """When a picture of this kind shows it best: the answers are up."""
        return self.answers_at(row, content) + 0.6


def right_picture(row):
    return row["answers"][row["right"] - 1]


def digit_value(picture):
    return int(picture[5:]) if picture.startswith("digit") and picture[5:].isdigit() else None

