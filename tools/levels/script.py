"""Writes tests/scenarios/win_all_levels.play from the table, so the whole-game run
always wins the levels the table holds, in order, with each stage's right answer."""

import presenters
from kinds import KINDS

# After a tap: 0.3 s to the result, 0.6 s to the next stage (Levels/*.json), then the
# presenter's show; the margin covers the answer row's own pop-in.
SETTLE = 1.3

HEAD = """\
# Written by tools/levels/make_levels.py from its table: do not edit, re-run it.
# Win every level in order, choosing each stage's right answer by its place in the row:
# "levels_done" shows once, after the last "level_completed".
start-scene Scenes/Home.json
wait 0.1
expect text Canvas/Home/LevelText "Level 1"
tap Canvas/Home/PlayButton
expect active Canvas/Home false
"""

LAST = """\
# The last win: "levels_done" 0.3 s after "level_completed".
wait-until popup levels_done 1
# The bar names no level past the last one: the finish mark stands in its place.
expect text Canvas/SafeArea/Progress/NextLevel ""
expect active Canvas/SafeArea/Progress/Finish true
# The back key closes only the top popup; "level_completed" refuses the back key.
back
expect popup level_completed
back
expect popup level_completed
# No level follows the last one: the button says so, and opens level select instead of
# playing level {n} again.
expect text Popups/LevelCompletedPopup(Clone)/Panel/Next/Label "Choose a level"
tap Popups/LevelCompletedPopup(Clone)/Panel/Next
wait 0.5
expect popup level_select
expect active MoreGamesAndLevels(Clone)/SafeArea/LevelsButton true
# Winning a level again does not show "levels_done" a second time, and the bar names
# the next level again.
tap-item Popups/LevelSelectPopup(Clone)/Panel/List 1
expect popup none
"""

TAIL = """\
wait 2
expect popup level_completed
expect text Popups/LevelCompletedPopup(Clone)/Panel/Next/Label "Next level"
tap Popups/LevelCompletedPopup(Clone)/Panel/Next
dismiss-ad
expect popup none
wait 2.5
expect text Canvas/SafeArea/Progress/StartLevel "2"
"""


# Between levels an interstitial may come (when is the ad cooldown's business, which
# tests/scenarios/interstitial_cooldown.play checks): close it as a player would.
NEXT_LEVEL = ["tap Popups/LevelCompletedPopup(Clone)/Panel/Next", "dismiss-ad", "expect popup none"]


def play_level(level, content, number, shots=False):
    out = []
    for si, row in enumerate(level):
        out.append(f"wait {round(presenters.answers_at(content, row['presenter']) + SETTLE, 2)}")
        if si == 0:
            out.append(f'expect text Canvas/SafeArea/Progress/StartLevel "{number}"')
        if shots:
            out.append(f"screenshot level{number:02d}-stage{si + 1}-{row['kind'].replace('_', '-')}")
        out += KINDS[row["kind"]].play(row)
    out.append("wait-until popup level_completed 3")
    return out


def win_all_levels(levels, content):
    lines = [HEAD.rstrip("\n")]
    n = len(levels)
    for li, level in enumerate(levels, 1):
        if li > 1:
            lines += NEXT_LEVEL
        lines += play_level(level, content, li)
        lines.append(f'expect log "FBE Send Event : level_{li:02d}_{len(level)}"')
    lines.append(LAST.format(n=n).rstrip("\n"))
    first = play_level(levels[0], content, 1)
    lines += first[:2] + ['expect text Canvas/SafeArea/Progress/NextLevel "2"',
                          "expect active Canvas/SafeArea/Progress/Finish false"] + first[2:]
    lines.append(TAIL.rstrip("\n"))
    return "\n".join(lines) + "\n"


def walk(levels, content):
    """Wins every level and takes a screenshot of each stage as its answers show:
    riddlestage --headless --scene Scenes/Home.json --script FILE --screenshots DIR."""
    lines = ["# Every stage of every level, as its answers show (tools/levels/make_levels.py --walk).",
             "wait 0.1", "tap Canvas/Home/PlayButton"]
    for li, level in enumerate(levels, 1):
        if li > 1:
            lines += NEXT_LEVEL
        lines += play_level(level, content, li, shots=True)
    return "\n".join(lines) + "\n"


def kind_shots(levels, content):
    """One picture per kind, of its first stage in the table: docs/screenshots/levels-KIND.png
    (tools/levels/make_screenshots)."""
    lines = ["# One stage of each kind (tools/levels/make_levels.py --shots): the first of its kind in the table."]
    seen = set()
    for li, level in enumerate(levels, 1):
        for si, row in enumerate(level):
            if row["kind"] in seen:
                continue
            seen.add(row["kind"])
            lines += ["restart", "wait 0.2", f"set Values/CurLevelIndex.json {li - 1}", "tap Canvas/Home/PlayButton"]
            for earlier in level[:si]:
                lines.append(f"wait {round(presenters.answers_at(content, earlier['presenter']) + SETTLE, 2)}")
                lines += KINDS[earlier["kind"]].play(earlier)
            kind = KINDS[row["kind"]]
            lines.append(f"wait {round((SETTLE - 0.4 if si else 0.5) + kind.shot_at(row, content), 2)}")
            lines.append(f"screenshot levels-{row['kind'].replace('_', '-')}")
    return "\n".join(lines) + "\n"


def second_chances(levels, content):
    """Loses the first memory and the first hidden-objects stage that open a level, takes
    the second chance through its video, and wins the level: the scene plays again and the
    answers come again on the presenter's time."""
    lines = ["# Written by tools/levels/make_levels.py from its table: do not edit, re-run it.",
             "# A second chance in a stage whose scene changes (memory, hidden objects) plays the",
             "# scene again; the answers come again, and the right one wins the level.",
             "start-scene Scenes/Home.json"]
    for name in ("memory", "hidden"):
        found = next(((li, level) for li, level in enumerate(levels, 1) if level[0]["kind"] == name), None)
        if found is None:
            continue
        li, level = found
        first = round(presenters.answers_at(content, level[0]["presenter"]) + SETTLE, 2)
        lines += [f"# Level {li} opens with {KINDS[name].label.lower()}.", "restart", "wait 0.2",
                  f"set Values/CurLevelIndex.json {li - 1}", "tap Canvas/Home/PlayButton", f"wait {first}",
                  f'expect text Canvas/SafeArea/Progress/StartLevel "{li}"', "answer wrong",
                  "wait-until popup wrong 3", "tap Popups/WrongPopup(Clone)/Panel/Continue",
                  "expect popup second_chance", "tap Popups/SecondChancePopup(Clone)/Panel/Watch", "close-ad",
                  "expect popup none", f"wait {round(first - 0.5, 2)}"]
        lines += KINDS[name].play(level[0])
        for row in level[1:]:
            lines.append(f"wait {round(presenters.answers_at(content, row['presenter']) + SETTLE, 2)}")
            lines += KINDS[row["kind"]].play(row)
        lines += ["wait-until popup level_completed 3", f"expect events level_{li:02d}_{len(level)} 1"]
    return "\n".join(lines) + "\n"


# From the last right answer to "level_completed" on top: the win's 0.6 s, then 0.5 s.
WIN_TO_POPUP = 1.2
# A rewarded video an ad-face answer plays, until its close button is tapped.
VIDEO = 5.1


def seconds(lines):
    """About how long a run of script lines plays: its waits, two frames a tap, a video."""
    t = 0.0
    for line in lines:
        word = line.split()[0] if line.strip() else ""
        if word == "wait":
            t += float(line.split()[1])
        elif word in ("tap", "tap-at", "answer", "drag"):
            t += 2 / 60
        elif word == "close-ad":
            t += VIDEO
        elif word == "wait-until":
            t += WIN_TO_POPUP
    return t


# The ad cooldown steps the interstitial scenario walks through, one a level: at that
# level's "Next", the seconds since the last interstitial closed (None: as the level
# plays), whether one shows, and a note. The table on Prefab/AdvertisementsManager gives
# 60 s up to progress 2, 45 s up to 6, 30 s from 7, chosen when an ad closes.
COOLDOWN_STEPS = [
    (None, True, "Level 1 reached 1: the first interstitial, at once. Closing it starts 60 s."),
    (52, False, "Some 52 s on: within the 60 s (more than 45)."),
    ("stage", True, "A minute spent in a stage shows nothing there; the next \"Next\" does (progress 3: 45 s)."),
    (36, False, "Some 36 s on: within the 45 s (more than 30)."),
    (52, True, "Some 52 s on: past the 45 s (less than 60). Progress 5: 45 s again."),
    (None, False, "A level on: well within the 45 s."),
    (52, True, "Some 52 s on: past the 45 s. Progress 7: 30 s from now."),
    (20, False, "Some 20 s on: within the 30 s."),
    (37, True, "Some 37 s on: past the 30 s (less than 45)."),
]


def interstitial_cooldown(levels, content):
    """Plays the first levels so that each "Next" falls where the cooldown table puts an
    interstitial or none; the waits that space them are worked out from each level's length."""
    lines = ["# Written by tools/levels/make_levels.py from its table: do not edit, re-run it.",
             "# Interstitials come between levels, on \"Next\", spaced by the ad manager's cooldown table",
             "# for the player's progress: 60 s for 0..2, 45 s for 3..6, 30 s from 7. The first one of a",
             "# launch shows at once. None ever shows while a stage is played, however long it takes.",
             "start-scene Scenes/Home.json", "tap Canvas/Home/PlayButton"]
    since_close = 0.0
    for li, (at, shows, note) in enumerate(COOLDOWN_STEPS, 1):
        played = play_level(levels[li - 1], content, li)
        lines.append(f"# {note}")
        pad = 0.0
        if at == "stage":
            pad = 60.0
        elif at is not None:
            pad = round(at - since_close - seconds(played), 2)
            if pad < 0:
                raise SystemExit(f"level {li} plays longer than its cooldown step ({at} s): reorder the table")
        if pad:
            # Answers are up: the player takes their time over the first stage.
            played[2:2] = [f"wait {pad}", "expect ad none"]
        lines += played
        since_close += seconds(played)
        lines.append("tap Popups/LevelCompletedPopup(Clone)/Panel/Next")
        if shows:
            lines += ["expect ad INTER", "close-ad 2", "expect ad none"]
            since_close = 0.0
        else:
            lines += ["wait 0.2", "expect ad none"]
            since_close += 0.2
    n = len(COOLDOWN_STEPS) + 1
    lines += ["wait 2.5", f'expect text Canvas/SafeArea/Progress/StartLevel "{n}"', 'expect log "Ad Format: INTER"']
    return "\n".join(lines) + "\n"


def scene_helpers(levels, content):
    """On the first stage of each kind played in the scene: the hint (a video, then the
    hand on the right thing, once a stage), then the skip (a video, then the right answer
    given for the player, counted as the stage passed)."""
    lines = ["# Written by tools/levels/make_levels.py from its table: do not edit, re-run it.",
             "# Hint and skip on the stages played in the scene: offered while a thing holds the right",
             "# answer; the hint's hand shows in the scene, the skip passes the stage.",
             "start-scene Scenes/Home.json"]
    seen = set()
    for li, level in enumerate(levels, 1):
        for si, row in enumerate(level):
            kind = KINDS[row["kind"]]
            if kind.answer_row or kind.name in seen:
                continue
            seen.add(kind.name)
            lines += [f"# Level {li} stage {si + 1}: {kind.label.lower()}.", "restart", "wait 0.2",
                      f"set Values/CurLevelIndex.json {li - 1}", "tap Canvas/Home/PlayButton"]
            for earlier in level[:si]:
                lines.append(f"wait {round(presenters.answers_at(content, earlier['presenter']) + SETTLE, 2)}")
                lines += KINDS[earlier["kind"]].play(earlier)
            stage = f"Level{li:02d}(Clone)/Stage{si + 1}"
            lines += [f"wait {round(presenters.answers_at(content, row['presenter']) + SETTLE, 2)}",
                      "expect answers 0",
                      "expect active Canvas/SafeArea/StageHelpers/HintButton true",
                      "expect active Canvas/SafeArea/StageHelpers/SkipButton true"]
            hands = [f"{stage}/{h}" for h in kind.hint_hands(row)]
            lines += [f"expect active {h} false" for h in hands]
            lines += ["tap Canvas/SafeArea/StageHelpers/HintButton", "close-ad 10", "wait 0.2"]
            lines += [f"expect active {h} true" for h in hands]
            lines += ["expect active Canvas/SafeArea/StageHelpers/HintButton false",
                      f"expect events level_{li:02d}_{si + 1} 0",
                      # the next video loads once the hint's has closed
                      "wait 1", "tap Canvas/SafeArea/StageHelpers/SkipButton", "close-ad 10", "wait 0.2",
                      f"expect events level_{li:02d}_{si + 1} 1",
                      "expect active Canvas/SafeArea/StageHelpers/SkipButton false"]
            lines += [f"expect active {h} false" for h in hands]
            lines.append("expect popup none")
    return "\n".join(lines) + "\n"
