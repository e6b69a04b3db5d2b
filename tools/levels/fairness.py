"""The fairness report over the level table and the levels written from it.

Hard rules (any one broken fails the run): each stage has exactly one right answer, 3 to
`pool` answers, none twice, and a question of at most two lines; the right answer's
position is spread (no position over 40 % of the stages with the same answer count);
counting answers are mostly not centred on the right number; everything the question is
about is on screen and settled before the answers come; each kind's own rules (a count
that matches, one thing out of place, nothing of the presenter's art asked about); an ad
face is right in at most half the stages that carry one; every prop inside the play
area, clear of the presenter, of the game screen's tools row and of the other props;
each stage rated 1 to 5; the last ten levels harder on average than the first ten; from
level 10 on at least a quarter of the stages tricks. Stages played in the scene have one
right thing each, and its place among the things is spread as the row's is.
"""

import json
import os
from collections import Counter, defaultdict

import presenters
import screen
from kinds import KINDS
from kinds.counting import centred

MAX_POSITION_SHARE = 0.40
# The question line (Stages/Riddle.json) holds two lines of about this many letters.
QUESTION_LINE_LETTERS = 31
QUESTION_LINES = 2
MIN_TRICK_SHARE = 0.25
TRICKS_FROM_LEVEL = 10


def pool_size(content):
    with open(os.path.join(content, "Scenes", "Game.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for obj in scene["objects"]:
        for comp in obj.get("components", []):
            if comp["type"] == "ButtonsAnswerContainer":
                return comp["fields"].get("_amountButtonPool", 3)
    return 3


def stages(levels):
    for li, level in enumerate(levels, 1):
        for si, row in enumerate(level, 1):
            yield li, si, row


def check(levels, content, written=None):
    """(report lines, problems). `written`: the level files' JSON, in order, to count
    their right answers as the game will see them."""
    problems = []
    report = []
    pool = pool_size(content)
    area = screen.play_area()
    controls = screen.not_free()

    def bad(li, si, text):
        problems.append(f"level {li} stage {si}: {text}")

    by_count = defaultdict(Counter)
    in_scene = defaultdict(Counter)  # stages played in the scene: the right thing's place
    counting = []
    ads = []
    for li, si, row in stages(levels):
        kind = KINDS.get(row.get("kind"))
        if kind is None:
            bad(li, si, f"unknown kind {row.get('kind')!r}")
            continue
        if row.get("presenter") not in presenters.PRESENTERS:
            bad(li, si, f"unknown presenter {row.get('presenter')!r}")
            continue
        d = row.get("difficulty")
        if not isinstance(d, int) or not 1 <= d <= 5:
            bad(li, si, f"difficulty must be 1 to 5, not {d!r}")
        lines = wrapped_lines(row.get("question", ""), QUESTION_LINE_LETTERS)
        if lines > QUESTION_LINES:
            bad(li, si, f"the question takes {lines} lines, {QUESTION_LINES} fit")
        answers = row.get("answers", [])
        if kind.answer_row:
            if not 3 <= len(answers) <= pool:
                bad(li, si, f"{len(answers)} answers: 3 to {pool} (the answer pool) fit")
            if len(set(answers)) != len(answers):
                bad(li, si, f"an answer shows twice: {answers}")
            right = row.get("right")
            if not isinstance(right, int) or not 1 <= right <= len(answers):
                bad(li, si, f"right must name one answer, 1 to {len(answers)}, not {right!r}")
                continue
            by_count[len(answers)][right] += 1
            if "ad" in row:
                ads.append((li, si, row["ad"] == right))
        elif kind.places(row):
            right = row.get("right")
            if isinstance(right, int) and 1 <= right <= kind.places(row):
                in_scene[kind.places(row)][right] += 1
        if kind.name == "counting":
            counting.append(centred(row))
        for picture in sorted(kind.pictures(row)):
            if not os.path.exists(os.path.join(content, "Art", "Pictures", picture + ".svg")):
                bad(li, si, f"no picture Art/Pictures/{picture}.svg")
        answers_at, settled = kind.answers_at(row, content), kind.settled_at(row)
        if settled > answers_at + 1e-6:
            bad(li, si, f"the answers come at {answers_at:.2f} s, before the scene is settled at {settled:.2f} s")
        presenter = presenters.bounds(content, row["presenter"])
        for what, rect in kind.rects(row) + kind.passing_rects(row):
            if not screen.inside(rect, area):
                bad(li, si, f"the {what} ({_r(rect)}) leaves the play area ({_r(area)})")
            elif screen.overlaps(rect, presenter):
                bad(li, si, f"the {what} ({_r(rect)}) covers the presenter ({_r(presenter)})")
            else:
                for control, taken in controls:
                    if screen.overlaps(rect, taken):
                        bad(li, si, f"the {what} ({_r(rect)}) covers the {control} ({_r(taken)})")
                        break
        settled = kind.rects(row)
        allowed = {frozenset(pair) for pair in row.get("overlaps", [])}
        for i, (a, ra) in enumerate(settled):
            for b, rb in settled[i + 1:]:
                if screen.overlaps(screen.core(ra), screen.core(rb)) and frozenset((a, b)) not in allowed:
                    bad(li, si, f"the {a} and the {b} overlap (list the pair in overlaps if they should)")
        for text in kind.check(row, content):
            bad(li, si, text)

    if written is not None:
        for li, (level, rows) in enumerate(zip(written, levels), 1):
            by_id = {o["id"]: o for o in level["objects"]}
            for si, row in enumerate(rows, 1):
                obj = by_id.get(f"stage{si}", {})
                if not KINDS[row["kind"]].answer_row or obj.get("include") != "Stages/Riddle.json":
                    continue
                n = sum(1 for a in obj["params"]["answers"] if a["IsCorrectAnswer"])
                if n != 1:
                    problems.append(f"Level{li:02d}.json {obj['id']}: {n} right answers, exactly one must be")

    # Position balance.
    spread(report, problems, by_count, "Right answer's position, by answer count:", "answers")
    spread(report, problems, in_scene, "Right thing's place in the scene, by things to choose among:", "things")
    n_centred = sum(counting)
    report.append(f"Counting stages centred on the right number: {n_centred} of {len(counting)}")
    if counting and n_centred * 2 > len(counting):
        problems.append(f"{n_centred} of {len(counting)} counting stages are centred on the right number "
                        "(at most half may be)")
    n_ads_right = sum(1 for _, _, r in ads if r)
    report.append(f"Ad faces: {len(ads)} stages carry one, right in {n_ads_right}")
    if n_ads_right * 2 > len(ads):
        problems.append(f"the ad face is the right answer in {n_ads_right} of the {len(ads)} stages that carry one "
                        "(at most half)")

    # Kinds, difficulty and tricks.
    kinds = Counter(row.get("kind") for _, _, row in stages(levels))
    report.append(f"{len(levels)} levels, {sum(kinds.values())} stages, {len(kinds)} kinds:")
    for name, n in sorted(kinds.items(), key=lambda kv: (-kv[1], str(kv[0]))):
        label = KINDS[name].label if name in KINDS else name
        report.append(f"  {label:22s} {n}")
    report.append("Difficulty (average) and tricks, by ten levels:")
    averages = []
    for start in range(0, len(levels), 10):
        rows = [row for level in levels[start:start + 10] for row in level]
        ds = [row["difficulty"] for row in rows if isinstance(row.get("difficulty"), int)]
        avg = sum(ds) / len(ds) if ds else 0
        averages.append(avg)
        tricks = sum(1 for row in rows if row.get("trick"))
        report.append(f"  levels {start + 1}-{min(start + 10, len(levels))}: {avg:.2f}, "
                      f"{tricks} tricks of {len(rows)} stages")
    if len(levels) > 10:
        first, last = (_average(levels[:10]), _average(levels[-10:]))
        if not last > first:
            problems.append(f"the last ten levels ({last:.2f}) are not harder than the first ten ({first:.2f})")
    late = [row for _, _, row in stages(levels[TRICKS_FROM_LEVEL - 1:])]
    if late:
        share = sum(1 for row in late if row.get("trick")) / len(late)
        report.append(f"Tricks from level {TRICKS_FROM_LEVEL} on: {share:.0%} of {len(late)} stages")
        if share < MIN_TRICK_SHARE:
            problems.append(f"only {share:.0%} of the stages from level {TRICKS_FROM_LEVEL} on are tricks "
                            f"(at least {MIN_TRICK_SHARE:.0%})")
    return report, problems


def spread(report, problems, by_count, title, what):
    """No place holds more than its share of the right answers of the stages with as many to choose among."""
    report.append(title)
    for count in sorted(by_count):
        total = sum(by_count[count].values())
        shares = "  ".join(f"{p}: {by_count[count][p]}" for p in range(1, count + 1))
        report.append(f"  {count} {what}, {total} stages: {shares}")
        for p in range(1, count + 1):
            if by_count[count][p] > MAX_POSITION_SHARE * total:
                problems.append(f"position {p} holds {by_count[count][p]} of the {total} right answers of "
                                f"{count}-{what[:-1]} stages (at most {MAX_POSITION_SHARE:.0%})")


def wrapped_lines(text, width):
    lines, line = 0, ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            lines, line = lines + 1, word
        else:
            line = f"{line} {word}" if line else word
    return lines + (1 if line else 0)


def _average(levels):
    ds = [row["difficulty"] for level in levels for row in level if isinstance(row.get("difficulty"), int)]
    return sum(ds) / len(ds) if ds else 0


def _r(rect):
    return ", ".join(f"{v:.2f}" for v in rect)
