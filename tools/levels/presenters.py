"""The presenters a stage can have: the skeleton, its animations, when in its show the
answers come, and what its own art shows (a riddle must not ask about those).

The answers come at `showAt` of the `show` animation; the time is read from the
skeleton file itself, so a re-timed animation moves the check with it.
"""

import json
import os

PRESENTERS = {
    "cat": {"skeleton": "Skeletons/Cat.json", "idle": "idle", "show": "think", "showAt": 1.0, "cheer": "cheer",
            "shows": ["cat"]},
    # The box is open at the end of its animation: the answers come then, not half-way.
    "gift": {"skeleton": "Skeletons/Gift.json", "idle": "shake", "show": "open", "showAt": 1.0, "cheer": "shake",
             "shows": ["star"]},
    "owl": {"skeleton": "Skeletons/Owl.json", "idle": "idle", "show": "think", "showAt": 1.0, "cheer": "cheer",
            "shows": ["bird", "lightbulb"]},
    # The fruits land at 1.0 s of the 1.4 s toss: that is when the answers come.
    "basket": {"skeleton": "Skeletons/Basket.json", "idle": "wobble", "show": "toss", "showAt": 0.72,
               "cheer": "bounce", "shows": ["apple", "banana", "pear"]},
    # A long look: the cat keeps still while covers slide aside (hidden objects).
    "cat_slow": {"skeleton": "Skeletons/Cat.json", "idle": "idle", "show": "idle", "showAt": 1.0, "cheer": "cheer",
                 "shows": ["cat"]},
    # The owl looks about for a while: a memory scene is learnt, goes, then the answers come.
    "owl_slow": {"skeleton": "Skeletons/Owl.json", "idle": "idle", "show": "watch", "showAt": 1.0, "cheer": "cheer",
                 "shows": ["bird", "lightbulb"]},
}

# Where the presenter stands (Stages/Riddle.json) and how it is drawn.
PRESENTER_AT = (-2.5, -3.1)
PRESENTER_SCALE = 1.2 * 0.01  # the object's scale times the skeleton's world units per pixel


def _last_key(value):
    if isinstance(value, dict):
        own = value.get("time", 0)
        return max([own if isinstance(own, (int, float)) else 0] + [_last_key(v) for v in value.values()])
    if isinstance(value, list):
        return max([0] + [_last_key(v) for v in value])
    return 0


_skeletons = {}


def skeleton(content, path):
    if path not in _skeletons:
        with open(os.path.join(content, path), encoding="utf-8") as f:
            _skeletons[path] = json.load(f)
    return _skeletons[path]


def answers_at(content, name):
    """Seconds from the stage's start to the answers."""
    p = PRESENTERS[name]
    animation = skeleton(content, p["skeleton"])["animations"][p["show"]]
    return round(_last_key(animation) * p["showAt"], 3)


def bounds(content, name):
    """The presenter's rectangle in the world: (left, bottom, right, top)."""
    s = skeleton(content, PRESENTERS[name]["skeleton"])["skeleton"]
    x, y = PRESENTER_AT
    return (x + s["x"] * PRESENTER_SCALE, y + s["y"] * PRESENTER_SCALE, x + (s["x"] + s["width"]) * PRESENTER_SCALE,
            y + (s["y"] + s["height"]) * PRESENTER_SCALE)


def riddle_params(name):
    p = PRESENTERS[name]
    return {"skeleton": {"skeleton": p["skeleton"]}, "idle": p["idle"], "show": p["show"], "showAt": p["showAt"],
            "cheer": p["cheer"]}
