#!/usr/bin/env python3
"""Writes content/Levels/LevelNN.json, LevelsContainer.json and the level-select pictures
(content/Lists/LevelPictures.json) from the table below.

A stage is the shared riddle frame (content/Stages/Riddle.json: question line, the
presenter whose animation event brings the answers, the right and wrong reactions) plus
its props (content/Stages/Prop.json: a picture that pops in). Each stage here is one
row: question, presenter, props (picture, x, y, size, delay), answers (picture, right?,
ad face?). Edit the table, re-run, commit the output.

    tools/levels/make_levels.py [CONTENT_DIR]     (default: content)
"""

import json
import os
import sys

# Props sit this much lower than the table says, clear of the question line.
PROP_LIFT = -0.5

CAT = {"skeleton": "Skeletons/Cat.json", "idle": "idle", "show": "think", "showAt": 1.0, "cheer": "cheer"}
GIFT = {"skeleton": "Skeletons/Gift.json", "idle": "shake", "show": "open", "showAt": 0.5, "cheer": "shake"}
OWL = {"skeleton": "Skeletons/Owl.json", "idle": "idle", "show": "think", "showAt": 1.0, "cheer": "cheer"}
# The fruits land at 1.0 s of the 1.4 s toss: that is when the answers come.
BASKET = {"skeleton": "Skeletons/Basket.json", "idle": "wobble", "show": "toss", "showAt": 0.72, "cheer": "bounce"}


def row(pictures, y=3.0, size=1.0, spread=2.2, delay=0.15, step=0.15):
    """Props in a centred row, popping in one after another."""
    n = len(pictures)
    x0 = -spread * (n - 1) / 2
    return [(p, x0 + i * spread, y, size, delay + i * step) for i, p in enumerate(pictures)]


def stage(question, presenter, props, answers):
    return {"question": question, "presenter": presenter, "props": props, "answers": answers}


def a(picture, right=False, ad=False):
    return (picture, right, ad)


LEVELS = [
    # 1
    [stage("Which one is different?", CAT, row(["apple", "apple", "pear", "apple"]),
           [a("apple"), a("pear", True), a("banana")]),
     stage("How many stars are there?", GIFT,
           [("star", -3.0, 4.5, 0.8, 0.2), ("star", 1.5, 5.2, 0.7, 0.4), ("star", -0.8, 2.0, 0.9, 0.6),
            ("star", 3.2, 1.5, 0.8, 0.8), ("cloud", 0.5, 4.0, 1.2, 0.1)],
           [a("digit3"), a("digit4", True), a("digit5")])],
    # 2
    [stage("Which one is the heaviest?", CAT, row(["feather", "balloon", "anvil"], size=1.2, spread=3.2),
           [a("feather"), a("balloon"), a("anvil", True)]),
     stage("What comes next?", OWL, row(["circle", "square", "circle", "square", "question"], size=0.7, spread=2.0),
           [a("circle", True), a("triangle"), a("square")])],
    # 3
    [stage("What is wrong in the picture?", GIFT,
           [("tree", 0.0, 2.6, 2.0, 0.1), ("fish", 0.6, 4.6, 0.6, 0.5), ("bird", 2.8, -0.6, 0.7, 0.7),
            ("sun", -3.3, 5.0, 0.8, 0.3)],
           [a("fish", True, ad=True), a("tree"), a("bird")]),
     stage("1 kg of feathers or 1 kg of rocks: which is heavier?", OWL,
           [("feather", -2.4, 3.0, 1.3, 0.2), ("rock", 2.4, 3.0, 1.3, 0.4)],
           [a("feather"), a("rock"), a("equal", True)])],
    # 4
    [stage("How many cats are hiding?", GIFT,
           [("cat", -3.5, 1.4, 0.5, 0.1, 1), ("tree", -2.4, 2.4, 1.3, 0.2, 2),
            ("cat", 3.4, 4.9, 0.45, 0.3, 1), ("tree", 2.4, 3.9, 1.3, 0.4, 2),
            ("house", 0.0, 0.6, 1.1, 0.5, 2), ("cat", 0.9, 2.2, 0.4, 0.6, 3)],
           [a("digit2"), a("digit3", True), a("digit4")]),
     stage("Which one can fly?", CAT, row(["elephant", "dog", "bird", "fish"]),
           [a("dog"), a("bird", True), a("fish")])],
    # 5
    [stage("Which one is different?", OWL, row(["cat", "dog", "car", "rabbit"]),
           [a("cat"), a("rabbit"), a("car", True), a("dog")]),
     stage("Which one is the fastest?", GIFT, row(["snail", "mouse", "car"], size=1.2, spread=3.2),
           [a("snail"), a("mouse"), a("car", True)])],
    # 6
    [stage("1, 3, 5, 7 ... what comes next?", CAT, row(["digit1", "digit3", "digit5", "digit7", "question"],
                                                        size=0.7, spread=2.0),
           [a("digit6"), a("digit9", True, ad=True), a("digit8")]),
     stage("Which one keeps you dry?", GIFT, row(["cloud", "umbrella", "fish"], size=1.1, spread=3.2),
           [a("fish"), a("cloud"), a("umbrella", True)])],
    # 7
    [stage("Which is the biggest animal?", CAT,
           [("mouse", -2.3, 3.6, 1.45, 0.2), ("elephant", 0.4, 4.6, 0.5, 0.4), ("cat", 2.8, 2.2, 1.2, 0.6)],
           [a("mouse"), a("elephant", True), a("cat")]),
     stage("How many apples are there?", BASKET,
           [("apple", -3.2, 4.8, 0.6, 0.1), ("cherry", -1.2, 5.1, 0.6, 0.2), ("apple", 1.0, 4.6, 0.6, 0.3),
            ("apple", 3.3, 5.0, 0.6, 0.4), ("cherry", -2.4, 2.6, 0.6, 0.5), ("apple", 0.0, 2.4, 0.6, 0.6),
            ("strawberry", 2.4, 2.5, 0.6, 0.7), ("apple", 3.6, 0.8, 0.6, 0.8)],
           [a("digit4"), a("digit5", True), a("digit6")]),
     stage("2, 4, 6 ... what comes next?", CAT, row(["digit2", "digit4", "digit6", "question"], size=0.8, spread=2.3),
           [a("digit7"), a("digit8", True), a("digit9")])],
    # 8
    [stage("What is wrong in the picture?", CAT,
           [("sun", -2.8, 5.2, 0.9, 0.1), ("moon", 2.8, 5.2, 0.8, 0.3), ("house", 0.0, 2.0, 1.5, 0.2),
            ("clock", 0.0, 5.3, 0.5, 0.5)],
           [a("moon", True), a("house"), a("clock")]),
     stage("Which one does not belong?", BASKET, row(["apple", "banana", "key", "grapes"]),
           [a("grapes"), a("key", True), a("banana")]),
     stage("Which one is heavier?", CAT, [("balloon", -2.0, 3.4, 1.5, 0.2), ("book", 2.4, 2.4, 0.7, 0.4)],
           [a("balloon"), a("book", True)])],
    # 9
    [stage("How many triangles are there?", GIFT,
           [("triangle", -3.0, 4.8, 0.6, 0.1), ("square", -0.8, 5.0, 0.6, 0.2), ("triangle", 1.4, 4.4, 0.6, 0.3),
            ("circle", 3.4, 5.0, 0.6, 0.4), ("square", -2.4, 2.4, 0.6, 0.5), ("triangle", 0.6, 2.0, 0.6, 0.6),
            ("circle", 3.0, 2.6, 0.6, 0.7)],
           [a("digit2"), a("digit3", True, ad=True), a("digit4")]),
     stage("Which number is the odd one out?", CAT, row(["digit2", "digit4", "digit7", "digit8"]),
           [a("digit2"), a("digit4"), a("digit7", True), a("digit8")]),
     stage("What comes next?", OWL, row(["sun", "moon", "sun", "moon", "question"], size=0.7, spread=2.0),
           [a("moon"), a("sun", True), a("star")])],
    # 10
    [stage("Which one is not alive?", OWL, row(["cat", "fish", "umbrella", "bird"]),
           [a("fish"), a("umbrella", True), a("bird")]),
     stage("How many fish are there?", GIFT,
           [("fish", -3.2, 5.0, 0.55, 0.1), ("fish", -1.0, 4.4, 0.55, 0.2), ("fish", 1.2, 5.2, 0.55, 0.3),
            ("fish", 3.4, 4.6, 0.55, 0.4), ("bird", -2.2, 2.4, 0.55, 0.5), ("fish", 0.2, 2.2, 0.55, 0.6),
            ("fish", 2.6, 2.6, 0.55, 0.7)],
           [a("digit5"), a("digit6", True), a("digit7")]),
     stage("Which one is the lightest?", CAT, row(["elephant", "feather", "anvil"], size=1.1, spread=3.2),
           [a("anvil"), a("elephant"), a("feather", True)])],
    # 11
    [stage("Which one is different?", BASKET, row(["strawberry", "cherry", "banana", "apple"]),
           [a("strawberry"), a("cherry"), a("apple"), a("banana", True)]),
     stage("9, 7, 5, 3 ... what comes next?", GIFT, row(["digit9", "digit7", "digit5", "digit3", "question"],
                                                         size=0.7, spread=2.0),
           [a("digit1", True), a("digit2"), a("digit0")]),
     stage("What is wrong in the picture?", CAT,
           [("cloud", -2.6, 5.2, 1.0, 0.1), ("car", 1.8, 4.6, 0.8, 0.3), ("bird", -0.4, 3.6, 0.6, 0.5),
            ("house", 0.4, 1.2, 1.3, 0.2)],
           [a("bird"), a("car", True), a("house")]),
     stage("How many stars and hearts altogether?", GIFT,
           [("star", -3.0, 4.8, 0.6, 0.1), ("heart", -0.6, 5.0, 0.6, 0.2), ("star", 2.0, 4.6, 0.6, 0.3),
            ("heart", -2.0, 2.4, 0.6, 0.4), ("star", 1.0, 2.2, 0.6, 0.5), ("moon", 3.5, 2.4, 0.6, 0.6)],
           [a("digit4"), a("digit5", True), a("digit6")])],
    # 12
    [stage("Which one does not shine?", CAT, row(["sun", "star", "rock", "lightbulb"]),
           [a("rock", True), a("sun"), a("lightbulb")]),
     stage("Which one is the heaviest?", GIFT,
           [("mouse", -2.3, 3.4, 1.45, 0.2), ("elephant", 0.8, 4.6, 0.5, 0.4), ("feather", 3.0, 2.4, 1.0, 0.6)],
           [a("mouse"), a("feather"), a("elephant", True, ad=True)]),
     stage("What comes next?", OWL, row(["circle", "triangle", "square", "circle", "triangle", "question"],
                                         size=0.6, spread=1.75),
           [a("circle"), a("square", True), a("triangle")]),
     stage("Which one opens a door?", CAT, row(["book", "key", "cup"], size=1.1, spread=3.2),
           [a("cup"), a("book"), a("key", True)])],
]


def callback(target, method):
    return {"target": {"component": target}, "method": method}


def level_file(index, stages):
    objects = [{
        "id": "level",
        "name": f"Level{index:02d}",
        "components": [
            {"type": "LevelComponent", "fields": {
                "_levelIndex": index,
                "_onButtonAnswerClickedEvent": {"asset": "Events/AnswerClicked.json"},
                "_onSecondChanceClickedEvent": {"asset": "Events/SecondChanceClicked.json"},
                "_curStageIndex": {"asset": "Values/CurStageIndex.json"},
                "_arrStages": [{"component": [f"stage{s + 1}", "StageComponent"]} for s in range(len(stages))]}},
            {"type": "ZK_GameEvent::GameEventSOListener", "fields": {
                "onGameEvent": {"asset": "Events/AnswerCorrect.json"}, "delayedRaise": 0.6,
                "response": [callback(["level", "LevelComponent"], "_Inspector_NextStage")]}},
            {"type": "ZK_GameEvent::GameEventSOListener", "fields": {
                "onGameEvent": {"asset": "Events/AnswerWrong.json"}, "delayedRaise": 0.3,
                "response": [callback(["level", "LevelComponent"], "_Inspector_GameOver")]}},
        ]}]
    for s, st in enumerate(stages):
        sid = f"stage{s + 1}"
        result = [callback([f"{sid}/result", "ZK_GameEvent::CustomCallbackEvent"], "In_Raise")]
        answers = [{"IsCorrectAnswer": right, "IsRewardVideo": ad, "Icon": {"sprite": f"Art/Pictures/{pic}.svg"},
                    "Response": result} for pic, right, ad in st["answers"]]
        assert sum(1 for _, right, _ in st["answers"] if right) == 1, (index, s)
        params = {"question": st["question"], "answers": answers}
        params.update({k: ({"skeleton": v} if k == "skeleton" else v) for k, v in st["presenter"].items()})
        objects.append({"id": sid, "name": f"Stage{s + 1}", "parent": "level", "active": False,
                        "include": "Stages/Riddle.json", "params": params})
        for p, prop in enumerate(st["props"]):
            pic, x, y, size, delay = prop[:5]
            entry = {"id": f"{sid}_{p + 1}", "name": pic.capitalize(), "parent": sid, "include": "Stages/Prop.json",
                     "transform": {"localPosition": [round(x, 3), round(y + PROP_LIFT, 3), 0]},
                     "params": {"sprite": {"sprite": f"Art/Pictures/{pic}.svg"}, "size": [round(size * 1.15, 3), round(size * 1.15, 3), 1],
                                "delay": round(delay, 3)}}
            if len(prop) > 5:
                entry["params"]["order"] = prop[5]
            objects.append(entry)
    return {"objects": objects}


def dump(value, indent=0):
    """JSON with one line per prop, answer and callback, so a level reads as a table."""
    pad = " " * indent
    if isinstance(value, dict) and (indent >= 6 or "IsCorrectAnswer" in value or "Prop" in value.get("include", "")):
        return pad + json.dumps(value)
    if isinstance(value, dict):
        items = [f'{pad} {json.dumps(k)}: {dump(v, indent + 1).lstrip()}' for k, v in value.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
        return pad + "[\n" + ",\n".join(dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return pad + json.dumps(value)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "content"
    levels = os.path.join(root, "Levels")
    for i, stages in enumerate(LEVELS, 1):
        with open(os.path.join(levels, f"Level{i:02d}.json"), "w") as f:
            f.write(dump(level_file(i, stages)) + "\n")
    container = {"type": "LevelsContainerSO",
                 "fields": {"_levels": [{"template": f"Levels/Level{i:02d}.json"} for i in range(1, len(LEVELS) + 1)]}}
    with open(os.path.join(levels, "LevelsContainer.json"), "w") as f:
        f.write(json.dumps(container, indent=1) + "\n")
    # Level select shows each level by the right answer of its first stage.
    pictures = {"type": "SpriteDataContainerSO", "fields": {
        "description": "Level select: one picture per level, in level order (tools/levels/make_levels.py)",
        "container": [{"name": f"Level {i}", "image": {"sprite": f"Art/Pictures/{first_right(stages)}.svg"}}
                      for i, stages in enumerate(LEVELS, 1)]}}
    with open(os.path.join(root, "Lists", "LevelPictures.json"), "w") as f:
        f.write(json.dumps(pictures, indent=1) + "\n")


def first_right(stages):
    return next(pic for pic, right, _ in stages[0]["answers"] if right)


if __name__ == "__main__":
    main()
