#!/usr/bin/env python3
"""Writes content/Levels/LevelNN.json and LevelsContainer.json from the level table
(table.py), writes the whole-game scenario that wins them all
(tests/scenarios/win_all_levels.play) and the one that takes a second chance in the
changing scenes (second_chance_scenes.play), the interstitials' cooldown steps
(interstitial_cooldown.play), the hint and skip on stages played in the scene
(hint_skip_scene.play), and prints the fairness report (fairness.py).

A stage is the shared riddle frame (content/Stages/Riddle.json: question line, the
presenter whose show brings the answers, the right and wrong reactions) plus what its
kind puts in the scene (kinds/). Edit the table, re-run, commit the output.

    tools/levels/make_levels.py [--check] [--walk FILE] [--shots FILE] [CONTENT_DIR]   (default: content)

--check writes nothing: it fails (exit 1) when a fairness rule is broken or when a file
on disk is not what the table writes. --walk FILE also writes a player script that wins
every level and takes a screenshot of each stage as its answers show (run it with
--screenshots DIR to look at every stage); --shots FILE one that pictures one stage of
each kind (tools/levels/make_screenshots runs it).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fairness  # noqa: E402
import script  # noqa: E402
from kinds import KINDS  # noqa: E402
from table import LEVELS  # noqa: E402


def callback(target, method):
    return {"target": {"component": target}, "method": method}


def level_file(index, rows):
    objects = [{
        "id": "level",
        "name": f"Level{index:02d}",
        "components": [
            {"type": "LevelComponent", "fields": {
                "_levelIndex": index,
                "_onButtonAnswerClickedEvent": {"asset": "Events/AnswerClicked.json"},
                "_onSecondChanceClickedEvent": {"asset": "Events/SecondChanceClicked.json"},
                "_curStageIndex": {"asset": "Values/CurStageIndex.json"},
                "_arrStages": [{"component": [f"stage{s + 1}", "StageComponent"]} for s in range(len(rows))]}},
            {"type": "ZK_GameEvent::GameEventSOListener", "fields": {
                "onGameEvent": {"asset": "Events/AnswerCorrect.json"}, "delayedRaise": 0.6,
                "response": [callback(["level", "LevelComponent"], "_Inspector_NextStage")]}},
            {"type": "ZK_GameEvent::GameEventSOListener", "fields": {
                "onGameEvent": {"asset": "Events/AnswerWrong.json"}, "delayedRaise": 0.3,
                "response": [callback(["level", "LevelComponent"], "_Inspector_GameOver")]}},
        ]}]
    for s, row in enumerate(rows, 1):
        sid = f"stage{s}"
        kind = KINDS[row["kind"]]
        objects.append(kind.stage(sid, row))
        objects += kind.objects(row, sid)
    return {"objects": objects}


# The scene's things, one line each as the props are.
ONE_LINE = {"Stages/Prop.json", "Stages/SlideProp.json", "Stages/MemoryProp.json", "Stages/TapThing.json",
            "Stages/DragAside.json", "Stages/DragOnto.json", "Stages/DropTarget.json"}


def dump(value, indent=0):
    """JSON with one line per prop, answer and callback, so a level reads as a table."""
    pad = " " * indent
    if isinstance(value, dict) and (indent >= 6 or "IsCorrectAnswer" in value or value.get("include", "") in ONE_LINE
                                    or value.get("name") in ("CoverAside", "CoverHome")):
        return pad + json.dumps(value)
    if isinstance(value, dict):
        items = [f'{pad} {json.dumps(k)}: {dump(v, indent + 1).lstrip()}' for k, v in value.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
        return pad + "[\n" + ",\n".join(dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return pad + json.dumps(value)


TILES = 6  # tools/art/make_ui_pictures.py draws Art/Levels/tile1..6.svg


def level_pictures(count):
    """Level select: one neutral tile per level, so no picture gives an answer away."""
    container = [{"name": f"Level {i}", "image": {"sprite": f"Art/Levels/tile{(i - 1) % TILES + 1}.svg"}}
                 for i in range(1, count + 1)]
    doc = {"type": "SpriteDataContainerSO",
           "fields": {"description": "Level select: one picture per level, in level order; neutral tiles that give no "
                                     "answer away (written by tools/levels/make_levels.py)",
                      "container": container}}
    return json.dumps(doc, indent=1) + "\n"


def outputs(content, repo):
    """Every file the table writes: path -> text."""
    files = {}
    levels = []
    for i, rows in enumerate(LEVELS, 1):
        level = level_file(i, rows)
        levels.append(level)
        files[os.path.join(content, "Levels", f"Level{i:02d}.json")] = dump(level) + "\n"
    container = {"type": "LevelsContainerSO",
                 "fields": {"_levels": [{"template": f"Levels/Level{i:02d}.json"} for i in range(1, len(LEVELS) + 1)]}}
    files[os.path.join(content, "Levels", "LevelsContainer.json")] = json.dumps(container, indent=1) + "\n"
    files[os.path.join(content, "Lists", "LevelPictures.json")] = level_pictures(len(LEVELS))
    scenarios = os.path.join(repo, "tests", "scenarios")
    files[os.path.join(scenarios, "win_all_levels.play")] = script.win_all_levels(LEVELS, content)
    files[os.path.join(scenarios, "second_chance_scenes.play")] = script.second_chances(LEVELS, content)
    files[os.path.join(scenarios, "interstitial_cooldown.play")] = script.interstitial_cooldown(LEVELS, content)
    files[os.path.join(scenarios, "hint_skip_scene.play")] = script.scene_helpers(LEVELS, content)
    return files, levels


USAGE = "usage: tools/levels/make_levels.py [--check] [--walk FILE] [--shots FILE] [CONTENT_DIR]"


def main(argv):
    args = list(argv)
    checking = "--check" in args
    args = [a for a in args if a != "--check"]
    extra_scripts = {}
    for option in ("--walk", "--shots"):
        if option in args:
            at = args.index(option)
            if at + 1 >= len(args):
                print(USAGE, file=sys.stderr)
                return 2
            extra_scripts[option] = args[at + 1]
            del args[at:at + 2]
    if any(a.startswith("-") for a in args) or len(args) > 1:
        print(USAGE, file=sys.stderr)
        return 2
    content = args[0] if args else "content"
    repo = os.path.dirname(os.path.abspath(content))
    if not os.path.isdir(content):
        print(f"{content}: no such content folder", file=sys.stderr)
        return 2
    files, levels = outputs(content, repo)
    for option, path in extra_scripts.items():
        with open(path, "w", encoding="utf-8") as f:
            f.write(script.walk(LEVELS, content) if option == "--walk" else script.kind_shots(LEVELS, content))
    report, problems = fairness.check(LEVELS, content, levels)
    print("\n".join(report))
    stale = []
    for path, text in files.items():
        if checking:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for path in stale:
        problems.append(f"{os.path.relpath(path)}: not what the table writes (run tools/levels/make_levels.py)")
    extra = sorted(f for f in os.listdir(os.path.join(content, "Levels"))
                   if f.startswith("Level") and f[5:7].isdigit() and os.path.join(content, "Levels", f) not in files)
    for f in extra:
        problems.append(f"Levels/{f}: no row of the table writes it (remove it)")
    if problems:
        print(f"\n{len(problems)} unfair or out of date:")
        print("\n".join("  " + p for p in problems))
        return 1
    print("\nFair: every rule holds." if checking else f"\nFair: every rule holds; wrote {len(files)} files.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
